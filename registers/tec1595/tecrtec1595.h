#pragma once
// The TEC 1595 model: its 53 programming files and 13 reports by index, menu name and class,
// its two ROM versions and baud rates, and its protocol module (TCP/IP). The indices are
// stored data (job rows, the recent screens), so the lists keep their order. A file or report
// whose class is not built gives no object: it stays off the Maintain page and out of the
// jobs. tEcrMaintTEC1595 is the model on the Maintain page.
#include "engine/ecrmaint.h"
#include "registers/tec/tecrtec.h"

class tEcrTEC1595 : public tEcrTEC {
public:
    static constexpr int kPrograms = 53;
    static constexpr int kReports = 13;

    using tEcrTEC::tEcrTEC;
    QString ClassName() const override { return QStringLiteral("tEcrTEC1595"); }
    // TdmCommTec1595 whatever line the machine names: the register speaks only TCP/IP, and
    // the module refuses a session on any other line.
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;
    int ProgramCount() const override { return kPrograms; }
    int ReportCount() const override { return kReports; }
    int RomVersionCount() const override { return 2; }
    bool SupportsTcpIp() const override { return true; }
    // Past the lists: empty, which callers keep as "unchanged".
    QString ProgramName(int index) const override;
    QString ReportName(int index) const override;
    QStringList BaudRateList() const override;
    // "V.001.003", "V.001.004"; "Skip" past them.
    QString RomVersionName(int index) const override;
    // The class of file or report `index`; empty past the lists and for the files the
    // register lists without one (5, 7, 42).
    QString ProgramClassName(int index) const override;
    QString ReportClassName(int index) const override;
};

class tEcrMaintTEC1595 final : public tEcrMaint<tEcrTEC1595> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintTEC1595"); }
    // The nine one-record option files open one screen on the miscellaneous table they share.
    std::unique_ptr<tEcrPrg> CreateScreenProgram(int index) const override;
};
