#pragma once
// The Sharp 410 model: its programming files and reports on each ROM version ("RCC1A" index
// 0, "RCC2A" index 2; index 1 is not offered), their classes and screens, its baud rates.
// tEcrMaintSharp410 is the model on the Maintain page.
#include "engine/ecrmaint.h"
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

// One report of the list: its class on each ROM version.
struct Sharp410Report {
    const char* name;
    const char* class1A;
    const char* class2A;
};

class tEcrSharp410 : public tEcrSharp {
public:
    static constexpr int kSecondRom = 2;

    using tEcrSharp::tEcrSharp;
    QString ClassName() const override { return QStringLiteral("tEcrSharp410"); }
    int ProgramCount() const override;
    int ReportCount() const override;
    int RomVersionCount() const override { return 3; }
    bool SupportsTcpIp() const override { return false; }
    QString ProgramName(int index) const override;
    QString ReportName(int index) const override;
    QStringList BaudRateList() const override;
    QString RomVersionName(int index) const override;
    // The class and the screen of file `index` on this ROM; empty when it has none.
    QString ProgramClassName(int index) const override;
    QString ProgramScreenName(int index) const;
    // The class of report `index` on this ROM.
    QString ReportClassName(int index) const override;

protected:
    // The model's lists: every file of both ROM versions in list order (a first-ROM list
    // leaves out the second-ROM rows), every report.
    virtual std::span<const Sharp410Program> ProgramTable() const;
    virtual std::span<const Sharp410Report> ReportTable() const;
    const Sharp410Program* program(int index) const;
};

class tEcrMaintSharp410 final : public tEcrMaint<tEcrSharp410> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintSharp410"); }
};

// The Sharp 410 as model 0 of the Sharp maker (ROM versions 0 to 2), and its classes by name.
void RegisterSharp410Family();
