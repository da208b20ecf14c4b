#pragma once
// The Casio 8500 model: its 53 programming files and 18 reports by index, name and class,
// its ROM version and baud rates. The indices are stored data (job rows, the recent list),
// so the lists keep their order. A file whose class is not built gives no object and stays
// off the Maintain page and out of the transfer lists; the files the register keeps but
// nobody offers give objects of capability 0 (hidden.h). tEcrMaintCasio8500 is the model on
// the Maintain page.
#include "engine/ecrmaint.h"
#include "engine/ecrmodeltables.h"
#include "registers/casio/tecrcasio.h"

class tEcrCasio8500 : public tEcrTabled<tEcrCasio> {
public:
    static constexpr int kModel = 1;
    static constexpr int kPrograms = 53;
    static constexpr int kReports = 18;

    using tEcrTabled::tEcrTabled;
    QString ClassName() const override { return QStringLiteral("tEcrCasio8500"); }
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;   // serial only

protected:
    // Baud rates "2400" to "19200"; ROM version "ROM1": the register's later ROMs have no
    // model here, so they are not offered ("Skip"); past them empty. Reports with a class:
    // Dept, Fixed Totalizer, Group, PLU and PLU By Department.
    const EcrModelTables& Tables() const override;
};

class tEcrMaintCasio8500 final : public tEcrMaint<tEcrCasio8500> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintCasio8500"); }
};

// The Casio 8500 as model 1 of the Casio maker (ROM version 0 only).
void RegisterCasio8500Model();
