#pragma once
// The register objects of the test register family and its registration. Model 0 of maker
// kTestMfg, ROM versions 0 and 1:
//   files  0 "Department" (tEcrPrgTestDept), 1 "Tax" (no class), 2 "PLU" (tEcrPrgTestPlu),
//          3 "PLU Changes Only" (send-only, not on the Maintain page);
//   report 0 "Sales" (tEcrRptTestSales).
#include "engine/ecrfamily.h"
#include "engine/ecrmaint.h"

constexpr int kTestMfg = 7;

class tEcrTestModel : public tEcr {
public:
    explicit tEcrTestModel(int romVersion) : tEcr(romVersion) {}
    QString ClassName() const override { return QStringLiteral("tEcrTestModel"); }
    int ProgramCount() const override { return 4; }
    int ReportCount() const override { return 1; }
    int RomVersionCount() const override { return 2; }
    QString ProgramName(int index) const override;
    QString ReportName(int index) const override;
    QString RomVersionName(int index) const override;
    QStringList BaudRateList() const override;
    std::unique_ptr<tEcrPrg> CreateProgram(int index) const override;
    std::unique_ptr<tEcrRpt> CreateReport(int index) const override;
};

class tEcrMaintTestModel final : public tEcrMaint<tEcrTestModel> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintTestModel"); }
};

class tEcrTestBrand : public tEcr {
public:
    explicit tEcrTestBrand(int romVersion) : tEcr(romVersion) {}
    QString ClassName() const override { return QStringLiteral("tEcrTestBrand"); }
    int ModelCount() const override { return 1; }
    QString ModelName(int index) const override;
};

// The family's traits: its maker and its reports.
class tTestFamily final : public tEcrFamily {
public:
    int MakerCode() const override { return kTestMfg; }
    QString MakerName() const override { return QStringLiteral("Norva Test"); }
    bool OwnsReport(const tEcrRpt& rpt) const override;
};

// Adds the family to the registries (again is harmless), as every family does: its traits,
// brand, model, classes and report names.
void RegisterTestFamily();
