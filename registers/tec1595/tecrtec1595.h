#pragma once
// The TEC 1595 model: its 53 programming files and 13 reports by index, menu name and class,
// its two ROM versions and baud rates, and its protocol module (TCP/IP). The indices are
// stored data (job rows, the recent screens), so the lists keep their order. A file or report
// whose class is not built gives no object: it stays off the Maintain page and out of the
// jobs. tEcrMaintTEC1595 is the model on the Maintain page.
#include "engine/ecrmaint.h"
#include "engine/ecrmodeltables.h"
#include "registers/tec/tecrtec.h"

class tEcrTEC1595 : public tEcrTabled<tEcrTEC> {
public:
    static constexpr int kPrograms = 53;
    static constexpr int kReports = 13;

    using tEcrTabled::tEcrTabled;
    QString ClassName() const override { return QStringLiteral("tEcrTEC1595"); }
    // TdmCommTec1595 whatever line the machine names: the register speaks only TCP/IP, and
    // the module refuses a session on any other line.
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;

protected:
    // ROM versions "V.001.003", "V.001.004"; the files the register lists without a class
    // (5, 7, 42) give no object.
    const EcrModelTables& Tables() const override;
};

class tEcrMaintTEC1595 final : public tEcrMaint<tEcrTEC1595> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintTEC1595"); }
    // The nine one-record option files open one screen on the miscellaneous table they share.
    std::unique_ptr<tEcrPrg> CreateScreenProgram(int index) const override;
};
