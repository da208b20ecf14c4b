// The Casio 8500 model's lists, its place in machine setup, and its Maintain and Most Recent
// pages.
#include "registers/casio8500/tecrcasio8500.h"

#include "engine/ecrregistry.h"
#include "engine/machine.h"
#include "engine/recentlist.h"
#include "engine/testing/maintpagebed.h"
#include "protocols/casio/tdmcommcasio8500.h"
#include "registers/casio/casiofamily.h"

#include <QMap>

namespace tecrcasio8500test {

// Puts the Casio models into the registry on top of the page test bed, so each test can create the
// 8500 the way the program does.
class Casio8500ModelTest : public MaintPageBed {
protected:
    void SetUp() override
    {
        MaintPageBed::SetUp();
        // Has to run before maint() or CreateRegisterObject(), which find models through the
        // registry. It registers the whole family, which is why a test below can also ask for
        // model 0.
        RegisterCasioFamily();
    }
    // The base call is qualified because this function hides the base's maint(); an unqualified
    // call would find only this one, which takes no arguments, and would not compile.
    tEcr& maint() { return MaintPageBed::maint(kCasioMfg, tEcrCasio8500::kModel, 0); }
};

}  // namespace tecrcasio8500test

using namespace tecrcasio8500test;

TEST_F(Casio8500ModelTest, ListsItsFilesReportsRomAndBaudRates)
{
    // Constructed directly, so the lists are tested without the registry.
    const tEcrCasio8500 ecr(0);
    EXPECT_EQ(ecr.ProgramCount(), 53);
    EXPECT_EQ(ecr.ReportCount(), 18);
    struct Entry { int index; const char* name; const char* cls; const char* screen; };
    // Samples from across the list, plus an index on either side of it: 53 is one past the last
    // file and -1 one before the first, and both must give empty names. Indices 20 and 29 share a
    // class under two names. An empty screen name is what a null screen in the table comes out as.
    const Entry entries[] = {
        {0, "Allocation Table", "tEcrPrgCasio8500Allocations", "TfrmEcrPrgCasio8500Allocations"},
        {3, "Arrange Table 3", "tEcrPrgCasio8500ArrangeTable3", "TfrmEcrPrgCasio8500ArrangeTable"},
        {14, "Department", "tEcrPrgCasio8500Dept", "TfrmEcrPrgCasio8500Dept"},
        {20, "Free Function", "tEcrPrgCasio8500FreeFunction", ""},
        {29, "Key Table and Free Function", "tEcrPrgCasio8500FreeFunction", ""},
        {32, "PLU", "tEcrPrgCasio8500Plu", "TfrmEcrPrgCasio8500Plu"},
        {44, "Set Menu Table", "tEcrPrgCasio8500SetMenuTable", "TfrmEcrPrgCasio8500SetMenu"},
        {52, "Void Table", "tEcrPrgCasio8500VoidTable", ""},
        {53, "", "", ""},
        {-1, "", "", ""},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(ecr.ProgramName(e.index), e.name);
        EXPECT_EQ(ecr.ProgramClassName(e.index), e.cls);
        EXPECT_EQ(ecr.ProgramScreenName(e.index), e.screen);
    }
    EXPECT_EQ(ecr.ProgramName(100), "") << "an empty recent place names nothing";
    EXPECT_EQ(ecr.ReportName(2), "Department");
    EXPECT_EQ(ecr.ReportName(15), "PLU By Dept");
    EXPECT_EQ(ecr.ReportName(18), "");
    EXPECT_EQ(ecr.CreateReport(0), nullptr) << "the cashier report is not read";
    // Report 6, "Hourly Sales", stays in the list by name, but its null class reads as an empty
    // string.
    EXPECT_EQ(ecr.ReportClassName(6), "");

    EXPECT_EQ(ecr.RomVersionName(0), "ROM1");
    EXPECT_EQ(ecr.RomVersionName(1), "Skip");
    EXPECT_EQ(ecr.RomVersionName(3), "");
    EXPECT_EQ(ecr.BaudRateList(), (QStringList{"2400", "4800", "9600", "19200"}));
    EXPECT_FALSE(ecr.SupportsTcpIp());
    // The cast is needed because ecr is const and CreateCommModule is not. With a null owner, the
    // unique_ptr is what deletes the module. Passing true asks for TCP/IP, and the serial 8500
    // module must come back all the same.
    std::unique_ptr<TdmCommBase> module(const_cast<tEcrCasio8500&>(ecr).CreateCommModule(nullptr, true));
    EXPECT_NE(dynamic_cast<TdmCommCasio8500*>(module.get()), nullptr);

    // every index gives an object; the files nobody offers hide themselves, the PLU 2nd @
    // file, the scale table and the VP texts with their records' sizes all the same
    const QMap<int, int> recordSizes{{37, 43}, {39, 6}, {49, 62}};
    // Not the full set of files without a screen: 8 to 12, 15, 16, 33 and 34 have none either and
    // are not checked here.
    for (int index : {6, 7, 13, 18, 20, 22, 23, 25, 26, 28, 29, 30, 37, 39, 40, 41, 43, 45, 47, 49, 50, 51, 52}) {
        SCOPED_TRACE(index);
        const std::unique_ptr<tEcrPrg> prg = ecr.CreateProgram(index);
        // An ASSERT, since the lines after it use the object.
        ASSERT_NE(prg, nullptr);
        EXPECT_EQ(prg->GetCapabilities(), 0);
        // Only 37, 39 and 49 are in the map; for the others value() falls back to 0.
        EXPECT_EQ(prg->GetRecordSize(), recordSizes.value(index, 0));
    }
    // The object's own name differs from the name in the model's list, where 39 is "Report Header"
    // and 49 is "Terminal Connection Table".
    EXPECT_EQ(ecr.CreateProgram(39)->GetPrgName(), "Scale Table");
    EXPECT_EQ(ecr.CreateProgram(49)->GetPrgName(), "VP Text");
}

// Machine setup offers "TE 8500" under Casio with its one ROM version; the maintenance object
// is the model's own.
TEST_F(Casio8500ModelTest, MachineSetupOffersTheModel)
{
    // Without a model number the result still stands for the maker and can name its models.
    const auto brand = tMachine::CreateRegisterObject(kCasioMfg, -1, false, -1);
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->ModelName(1), "TE 8500");
    // A ROM version of -1, none chosen yet, gives the same class as version 0.
    EXPECT_EQ(tMachine::CreateRegisterObject(kCasioMfg, 1, false, -1)->ClassName(), "tEcrCasio8500");
    EXPECT_EQ(tMachine::CreateRegisterObject(kCasioMfg, 1, false, 0)->ClassName(), "tEcrCasio8500");
    EXPECT_EQ(tMachine::CreateRegisterObject(kCasioMfg, 1, true, 0)->ClassName(), "tEcrMaintCasio8500");
    EXPECT_EQ(tMachine::CreateRegisterObject(kCasioMfg, 1, false, 1), nullptr) << "no later ROM";
    const auto tk6500 = tMachine::CreateRegisterObject(kCasioMfg, 0, false, 0);
    ASSERT_NE(tk6500, nullptr);
    EXPECT_EQ(tk6500->ClassName(), "tEcrCasio6500") << "model 0 is the TK 6500, a model of its own";
}

TEST_F(Casio8500ModelTest, TheMaintainPageShowsTheFilesBuiltAndOpensThem)
{
    tEcr& ecr = maint();
    // The unfiltered page has 53 files plus the blank, so a row on the page matches the file's
    // index; hidden files are left out only in the filtered view below.
    EXPECT_EQ(items(0, false).size(), 54) << "every file keeps its place, then the blank";
    EXPECT_EQ(items(0), (QStringList{"Allocation Table", "Arrange Table 1", "Arrange Table 2", "Arrange Table 3",
                                     "Arrange Table 4", "Arrange Table 5", "Department", "Employee",
                                     "Fixed Totalizer", "General Program", "Group", "Job Code", "Order Character",
                                     "PLU", "PLU Sale", "PLU Template", "Pulldown Group", "Schedule", "Set Menu Table",
                                     "Sub Department", "Tax Table", " "}));

    // "Auto PGM": the screen goes, nothing opens, and it is still the most recent
    ecr.OpenProgramScreen(14);
    screens.calls.clear();
    ecr.OpenProgramScreen(6);
    EXPECT_EQ(screens.calls, QStringList{"close"});
    EXPECT_EQ(CurrentEcrPrg, nullptr);
    EXPECT_EQ(ecr.Recent[0], 6);

    // two arrange tables: one screen class, each its own file object
    screens.calls.clear();
    ecr.OpenProgramScreen(3);
    ecr.OpenProgramScreen(1);
    // A "close" comes before each "show", even the first, although Auto PGM left no file open.
    EXPECT_EQ(screens.calls, (QStringList{"close", "show 3 tEcrPrgCasio8500ArrangeTable3", "close",
                                          "show 1 tEcrPrgCasio8500ArrangeTable1"}));
    // The files were opened in the order 14, 6, 3, 1 and the newest stands first; four openings
    // leave the fifth place empty.
    EXPECT_EQ(ecr.Recent, (std::array<int, 5>{1, 3, 6, 14, kRecentEmpty}));
    // Auto PGM appears here although the Maintain page hides it, and the empty fifth place adds no
    // line.
    EXPECT_EQ(items(1), (QStringList{"Arrange Table 1", "Arrange Table 3", "Auto PGM", "Department"}));
}

TEST_F(Casio8500ModelTest, TheMostRecentPageComesFromTheMachinesSection)
{
    // Written before maint() creates the model, so that the list is there to be read. The empty
    // places lie between the two files on purpose.
    WriteRecentList("REG1", {14, kRecentEmpty, 19, kRecentEmpty, kRecentEmpty});
    maint();
    // Gaps are closed up and the order is kept: 14, empty, 19 shows as two lines.
    EXPECT_EQ(items(1), (QStringList{"Department", "Fixed Totalizer"}));
}
