#include "engine/ecrregistry.h"

#include "engine/ecrfamily.h"
#include "engine/machine.h"
#include "engine/testing/testecr.h"
#include "engine/testing/testprg.h"
#include "engine/testing/testrpt.h"
#include "registers/families.h"

#include <gtest/gtest.h>

namespace {

class tEcrRptTestSalesRom1 : public tEcrRptTestSales {
public:
    QString ClassName() const override { return QStringLiteral("tEcrRptTestSalesRom1"); }
};

class tEcrRptTestReturns : public tEcrRptTestSales {
public:
    QString ClassName() const override { return QStringLiteral("tEcrRptTestReturns"); }
    QString GetReportName() const override { return QStringLiteral("Returns"); }
};

// Model 2 of the test maker: "Sales" of its own class on ROM version 1, and "Returns" kept
// for stored polls only.
constexpr int kRomModel = 2;
class tEcrTestRomModel : public tEcrTestModel {
public:
    using tEcrTestModel::tEcrTestModel;
    std::unique_ptr<tEcrRpt> CreateReport(int index) const override
    {
        if (index == 0 && RomVersion == 1)
            return std::make_unique<tEcrRptTestSalesRom1>();
        return tEcrTestModel::CreateReport(index);
    }
    QStringList StoredReportClasses() const override { return {QStringLiteral("tEcrRptTestReturns")}; }
};

// The registries hold the test family alone here, whatever tests before registered; the
// families every other test expects are back afterwards.
class EcrRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        clearRegistries();
        RegisterTestFamily();
    }
    void TearDown() override
    {
        clearRegistries();
        RegisterFamilies();
        RegisterTestFamily();
    }
    static void clearRegistries()
    {
        EcrFamilies().clear();
        EcrModels().clear();
        EcrPrgClasses().clear();
        EcrRptClasses().clear();
    }
};

}  // namespace

TEST_F(EcrRegistryTest, RegisterObjectsByMakerModelAndRom)
{
    const struct {
        int mfg, model;
        bool maint;
        int rom;
        const char* className;   // nullptr: nothing
    } cases[] = {
        {kTestMfg, 0, false, 0, "tEcrTestModel"},
        {kTestMfg, 0, true, 1, "tEcrMaintTestModel"},
        {kTestMfg, 0, true, -1, "tEcrMaintTestModel"},   // -1 skips the ROM check
        {kTestMfg, 0, true, 2, nullptr},
        {kTestMfg, -1, true, 0, "tEcrTestBrand"},        // the brand, whatever `maint` says
        {kTestMfg, 1, false, 0, nullptr},
        {0, 0, false, 0, nullptr},
        {3, 0, false, 0, nullptr},                       // a maker no family registered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mfg << "," << c.model << "," << c.maint << "," << c.rom);
        const std::unique_ptr<tEcr> ecr = tMachine::CreateRegisterObject(c.mfg, c.model, c.maint, c.rom);
        if (!c.className) {
            EXPECT_EQ(ecr, nullptr);
            continue;
        }
        ASSERT_NE(ecr, nullptr);
        EXPECT_EQ(ecr->ClassName(), c.className);
        EXPECT_EQ(ecr->RomVersion, c.rom);
        EXPECT_EQ(dynamic_cast<IEcrMaint*>(ecr.get()) != nullptr, c.maint && c.model >= 0);
    }
}

// A stored poll's report is found through the model's own report list (the one
// Communications polls from), then its stored-only reports: a ROM variant's class where the
// ROM version's list names it, the exact name only.
TEST_F(EcrRegistryTest, ReportsByExactNameThroughTheModelsList)
{
    EcrRptClasses().add("tEcrRptTestReturns", [] { return std::make_unique<tEcrRptTestReturns>(); });
    EcrModels().addModel<tEcrTestRomModel, tEcrTestRomModel>(kTestMfg, kRomModel, 0, 1);
    const struct {
        int mfg, model;
        const char* name;
        int rom;
        const char* className;
    } cases[] = {
        {kTestMfg, 0, "Sales", 1, "tEcrRptTestSales"},
        {kTestMfg, 0, "Returns", 0, nullptr},
        {kTestMfg, kRomModel, "Sales", 0, "tEcrRptTestSales"},
        {kTestMfg, kRomModel, "Sales", 1, "tEcrRptTestSalesRom1"},
        {kTestMfg, kRomModel, "Sales", 2, nullptr},   // a ROM version the model does not have
        {kTestMfg, kRomModel, "Returns", 0, "tEcrRptTestReturns"},   // stored polls only
        {kTestMfg, 0, "sales", 0, nullptr},
        {kTestMfg, 1, "Sales", 0, nullptr},
        {4, 0, "PLU", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mfg << "," << c.model << "," << c.name << "," << c.rom);
        const std::unique_ptr<tEcrRpt> rpt = tMachine::CreateReportByName(c.mfg, c.model, c.name, c.rom);
        EXPECT_EQ(CurrentEcrRpt, rpt.get());
        if (c.className)
            EXPECT_EQ(rpt ? rpt->ClassName() : QString(), c.className);
        else
            EXPECT_EQ(rpt, nullptr);
    }
    EXPECT_EQ(CurrentEcrRpt, nullptr) << "a freed report leaves no dangling CurrentEcrRpt";
}

TEST_F(EcrRegistryTest, ClassesByName)
{
    const auto dept = EcrPrgClasses().create("TECRPRGTESTDEPT");
    ASSERT_NE(dept, nullptr);
    EXPECT_EQ(dept->ClassName(), "tEcrPrgTestDept");
    EXPECT_EQ(EcrPrgClasses().create("tEcrPrgSharp410Dept"), nullptr);
    const auto rpt = EcrRptClasses().create("tEcrRptTestSales");
    ASSERT_NE(rpt, nullptr);
    EXPECT_EQ(rpt->GetReportName(), "Sales");
    EXPECT_EQ(EcrRptClasses().create("nothing"), nullptr);
}
