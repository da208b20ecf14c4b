#pragma once
// The Sam4s 7000 model, also the 7040 (ROM versions "1.34 ( 7040 )" and "1.37 ( 7040 )",
// indices 2 and 4, which differ only in their keyboard and macro files): its 71 programming
// files and 33 reports by index, list name and class, its ROM versions and baud rates. A
// file or report whose class is not built gives no object, so it stays off the Maintain
// page and out of the jobs. tEcrMaintSam4s7000 is the model on the Maintain page.
#include "engine/ecrmaint.h"
#include "engine/ecrmodeltables.h"
#include "registers/sam4s/tecrsam4s.h"

class tEcrSam4s7000 : public tEcrTabled<tEcrSam4s> {
public:
    static constexpr int kPrograms = 71;
    static constexpr int kReports = 33;

    using tEcrTabled::tEcrTabled;
    QString ClassName() const override { return QStringLiteral("tEcrSam4s7000"); }
    // The class of file `index` on this ROM version: the 7040's own keyboard and macro
    // classes on ROM versions 2 and 4.
    QString ProgramClassName(int index) const override;
    // ROM versions 2 and 4.
    bool Is7040() const { return RomVersion == 2 || RomVersion == 4; }

protected:
    // ROM versions "1.24", "1.34", "1.34 ( 7040 )", "1.37", "1.37 ( 7040 )"; "Skip" past them.
    const EcrModelTables& Tables() const override;
};

class tEcrMaintSam4s7000 final : public tEcrMaint<tEcrSam4s7000> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintSam4s7000"); }
};

// The Sam4s 7000 as model 0 of the Sam4s maker (ROM versions 0 to 4), and its file classes.
void RegisterSam4s7000Family();
