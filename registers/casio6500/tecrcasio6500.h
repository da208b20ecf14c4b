#pragma once
// The Casio 6500 model (TK 6500): its 29 programming files and 18 report names by index,
// name and class, its ROM versions and baud rates. The indices are stored data (job rows,
// the recent list), so the lists keep their order. Only the PLU file travels (saved from the
// register); the other files are tables the PC keeps. No report has a class: the register
// is not polled for reports, and its polls would name no report. tEcrMaintCasio6500 is the
// model on the Maintain page.
#include "engine/ecrmaint.h"
#include "engine/ecrmodeltables.h"
#include "registers/casio/tecrcasio.h"

class tEcrCasio6500 : public tEcrTabled<tEcrCasio> {
public:
    static constexpr int kModel = 0;
    static constexpr int kPrograms = 29;
    static constexpr int kReports = 18;

    using tEcrTabled::tEcrTabled;
    QString ClassName() const override { return QStringLiteral("tEcrCasio6500"); }

protected:
    // ROM versions "ROM1" to "ROM3" (none past them); baud rates "2400" to "19200".
    const EcrModelTables& Tables() const override;
};

class tEcrMaintCasio6500 final : public tEcrMaint<tEcrCasio6500> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintCasio6500"); }
};

// The Casio 6500 as model 0 of the Casio maker (ROM versions 0 to 2).
void RegisterCasio6500Model();
