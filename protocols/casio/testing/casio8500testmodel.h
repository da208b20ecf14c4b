#pragma once
// The Casio 8500 model as far as the test beds need it, until the model class exists: maker
// 4, model 1, ROM version 0; its protocol module, its baud rates, the files built so far at
// their places in the model's file list, and report 5 the test report
// (casio8500testreport.h).
#include "engine/ecrmaint.h"

class tEcrCasio8500TestModel : public tEcr {
public:
    explicit tEcrCasio8500TestModel(int romVersion) : tEcr(romVersion) {}
    QString ClassName() const override { return QStringLiteral("tEcrCasio8500TestModel"); }
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;
    bool SupportsTcpIp() const override { return false; }
    int ProgramCount() const override { return 53; }
    int ReportCount() const override { return 18; }
    int RomVersionCount() const override { return 3; }
    QString ProgramName(int index) const override;
    QString ReportName(int index) const override;
    QString RomVersionName(int index) const override;
    QStringList BaudRateList() const override;
    std::unique_ptr<tEcrPrg> CreateProgram(int index) const override;
    std::unique_ptr<tEcrRpt> CreateReport(int index) const override;
};

class tEcrMaintCasio8500TestModel final : public tEcrMaint<tEcrCasio8500TestModel> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintCasio8500TestModel"); }
};

// Registers the model (maker 4, model 1, ROM 0). The Casio family must be registered too.
void RegisterCasio8500TestModel();
