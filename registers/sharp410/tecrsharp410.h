#pragma once
// The Sharp 410 model: its programming files and reports on each ROM version ("RCC1A" index
// 0, "RCC2A" index 2; index 1 is not offered), their classes and screens, its baud rates.
// tEcrMaintSharp410 is the model on the Maintain page.
#include "engine/ecrmaint.h"
#include "engine/ecrmodeltables.h"
#include "registers/sharp/tecrsharp.h"

#include <span>

// One file of the Sharp 410 lists. A class or screen that is null has none (yet): the file
// gives no object, or opens no screen.
struct Sharp410Program {
    const char* name;
    const char* class1A;
    const char* class2A;
    const char* screen1A;
    const char* screen2A;
    bool secondRomOnly = false;
};

// The files of ROM version `rom`, in list order (31 on the first ROM, 34 on the second).
std::span<const Sharp410Program* const> Sharp410Programs(int rom);

// One report of the list: its class on each ROM version.
struct Sharp410Report {
    const char* name;
    const char* class1A;
    const char* class2A;
};

// The tables of the first ROM version (`secondRom` false) or the second from a model's lists
// of both: the first leaves out the second-ROM rows. Made once per model and ROM.
EcrModelTables Sharp410RomTables(std::span<const Sharp410Program> programs, std::span<const Sharp410Report> reports,
                                 bool secondRom);

class tEcrSharp410 : public tEcrTabled<tEcrSharp> {
public:
    static constexpr int kSecondRom = 2;

    using tEcrTabled::tEcrTabled;
    QString ClassName() const override { return QStringLiteral("tEcrSharp410"); }

protected:
    // The lists, classes and screens of this ROM version; "Skip" for ROM version 1.
    const EcrModelTables& Tables() const override;
    const Sharp410Program* program(int index) const;
};

class tEcrMaintSharp410 final : public tEcrMaint<tEcrSharp410> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintSharp410"); }
};

// The Sharp 410 as model 0 of the Sharp maker (ROM versions 0 to 2), and its classes by name.
void RegisterSharp410Family();
