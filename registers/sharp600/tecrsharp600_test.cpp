// The Sharp 600 and 700 models from their one table, their Maintain pages, and the tables
// their serial module reads under the job's machine.
#include "registers/sharp600/tecrsharp600.h"

#include "engine/commbase.h"
#include "engine/ecrregistry.h"
#include "engine/machine.h"
#include "engine/machinecontext.h"
#include "engine/testing/maintpagebed.h"
#include "engine/testing/testrpt.h"
#include "protocols/sharp/tdmcommsharp.h"
#include "protocols/sharp/tdmcommsharptcpip.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/programming/fileallocation.h"

// Declared here by hand, at global scope, because the fixture calls both from inside a namespace
// and the definitions live elsewhere.
void RegisterSharpFamily();
void RegisterSharp600Family();

namespace tecrsharp600test {

// Puts both models on the Maintain page bed. The tests compare the shared table with literal names
// and indices, so inserting, removing or reordering a row shows up here before it shifts the
// indices that job rows store.
class Sharp600ModelTest : public MaintPageBed {
protected:
    // The base bed is set up first, then the registrations. CreateProgram and CreateReport give an
    // object only for a registered class, so without these two calls the tests would get null
    // where they expect a file or report.
    void SetUp() override
    {
        MaintPageBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp600Family();
    }
    // Hides the base's three-argument maint, which is why the call inside has to be qualified: the
    // plain name would find only this one-argument version.
    tEcr& maint(int model) { return MaintPageBed::maint(kSharpMfg, model, 0); }
};

} // namespace tecrsharp600test

using namespace tecrsharp600test;

TEST_F(Sharp600ModelTest, BothModelsReadOneTable)
{
    const tEcrSharp600 s600(0);
    const tEcrSharp700 s700(0);
    // The counts differ by one because the Sharp 700 has no "Customer Maint DL". The last valid
    // indices are therefore 44 and 43.
    EXPECT_EQ(s600.ProgramCount(), 45);
    EXPECT_EQ(s700.ProgramCount(), 44);

    // An empty className or screen means the model has none at that index. A row can have a class
    // and still no screen, as "Department Append" does.
    struct Case {
        const tEcrSharp600* ecr;
        int index;
        const char* name;
        const char* className;
        const char* screen;
    };
    // The rows sit on both sides of the shift: index 9 is "Customer Maint DL" on the Sharp 600 but
    // "Date Time" on the Sharp 700, which the Sharp 600 has at 10. They also hold the exceptions
    // to the shared names, the Sharp 700's own Keyboard screen and its "Srv Parameters" spelling,
    // and the indices just outside the lists (45, 44 and -1), which must give empty strings.
    const Case cases[] = {
        {&s600, 0, "Auto Key", "tEcrPrgSharp600AutoKey", "TfrmEcrPrgSharp600AutoKey"},
        {&s700, 0, "Auto Key", "tEcrPrgSharp700AutoKey", "TfrmEcrPrgSharp600AutoKey"},
        {&s600, 9, "Customer Maint DL", "", ""},
        {&s700, 9, "Date Time", "tEcrPrgSharp700DateTime", "TfrmEcrPrgSharp600DateTime"},
        {&s600, 10, "Date Time", "tEcrPrgSharp600DateTime", "TfrmEcrPrgSharp600DateTime"},
        {&s600, 12, "Department Append", "tEcrPrgSharp600DeptAppend", ""},
        {&s700, 13, "Department Group", "tEcrPrgSharp700DeptGroup", "TfrmEcrPrgSharp600DeptGroup"},
        {&s700, 16, "File Allocations", "tEcrPrgSharp700FileAlloc", "TfrmEcrPrgSharp600FileAlloc"},
        {&s600, 22, "Keyboard", "tEcrPrgSharp600Keyboard", "TfrmEcrPrgSharp600Keyboard"},
        {&s700, 21, "Keyboard", "tEcrPrgSharp700Keyboard", "TfrmEcrPrgSharp700Keyboard"},
        {&s600, 37, "Scale Table", "tEcrPrgSharp600ScaleTare", "TfrmEcrPrgSharp600TareTable"},
        {&s700, 36, "Scale Table", "tEcrPrgSharp700ScaleTare", "TfrmEcrPrgSharp600TareTable"},
        {&s600, 39, "SRV Parameters", "tEcrPrgSharp600SrvParameters", "TfrmSharp600SrvParameters"},
        {&s700, 38, "Srv Parameters", "tEcrPrgSharp700SrvParameters", "TfrmSharp600SrvParameters"},
        {&s600, 44, "Z Counters", "tEcrPrgSharp600CurrentZ", "TfrmEcrPrgSharp600CurrentZ"},
        {&s700, 43, "Z Counters", "tEcrPrgSharp700CurrentZ", "TfrmEcrPrgSharp600CurrentZ"},
        {&s600, 45, "", "", ""},
        {&s700, 44, "", "", ""},
        {&s600, -1, "", "", ""},
    };
    for (const Case& c : cases) {
        // Every row runs through the same three checks, so the trace adds the model and index that
        // tell which row failed.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.ecr->ClassName()).arg(c.index).toStdString());
        EXPECT_EQ(c.ecr->ProgramName(c.index), c.name);
        EXPECT_EQ(c.ecr->ProgramClassName(c.index), c.className);
        EXPECT_EQ(c.ecr->ProgramScreenName(c.index), c.screen);
    }

    // objects only of classes that exist; none where the list has no class
    EXPECT_EQ(s600.CreateProgram(28)->ClassName(), "tEcrPrgSharp600PLU");
    EXPECT_EQ(s700.CreateProgram(27)->ClassName(), "tEcrPrgSharp700PLU");
    EXPECT_EQ(s700.CreateProgram(16)->ClassName(), "tEcrPrgSharp700FileAlloc");
    // The explicit std::pair in the first element fixes the type for the whole list. The braced
    // ones convert to it, so &s700 goes in as a pointer to its base class and still answers as a
    // Sharp 700.
    for (const auto& [ecr, index] : {std::pair{&s600, 2}, {&s600, 45}, {&s600, 9}, {&s700, 44}, {&s700, -1}})
        EXPECT_EQ(ecr->CreateProgram(index), nullptr) << index;
}

TEST_F(Sharp600ModelTest, ReportsRomAndLinesOfBothModels)
{
    const tEcrSharp600 s600(0);
    const tEcrSharp700 s700(0);
    // The cast is needed because a braced list in a range-for must deduce one element type. The
    // virtual Model() still returns 3 through the base pointer.
    for (const tEcrSharp600* ecr : {&s600, static_cast<const tEcrSharp600*>(&s700)}) {
        EXPECT_EQ(ecr->ReportCount(), 18);
        EXPECT_EQ(ecr->ReportName(0), "Customer Sales 1");
        EXPECT_EQ(ecr->ReportName(17), "Transactions");
        EXPECT_EQ(ecr->ReportName(18), "");
        // A report can have a name and no class at its position, so a filled ReportName does not
        // promise an object from CreateReport.
        EXPECT_EQ(ecr->CreateReport(0), nullptr);
        EXPECT_EQ(ecr->RomVersionCount(), 1);
        EXPECT_EQ(ecr->RomVersionName(0), "RAS1F");
        EXPECT_EQ(ecr->RomVersionName(1), "");
        EXPECT_TRUE(ecr->SupportsTcpIp());
        EXPECT_EQ(ecr->BaudRateList(), (QStringList{"4800", "9600", "19200", "38400"}));
    }
    // both models' reports by position: the Sharp 700 makes the twin of each Sharp 600 class
    const std::pair<int, const char*> reports600[] = {{2, "Daily"},  {3, "Dept"},   {4, "DeptGrp"}, {5, "DeptMarkDown"},
                                                      {6, "DynUpc"}, {10, "Hourly"}, {12, "Plu"},   {13, "PluByDept"},
                                                      {15, "Server"}, {17, "Trans"}};
    // The expected class is prefix plus suffix: index 4 on the Sharp 700 gives "tEcrRptSharp700" +
    // "DeptGrp".
    for (const auto& [ecr, prefix] : {std::pair<const tEcrSharp600*, const char*>{&s600, "tEcrRptSharp600"}, {&s700, "tEcrRptSharp700"}}) {
        for (const auto& [index, name] : reports600) {
            const QString className = QLatin1String(prefix) + QLatin1String(name);
            const std::unique_ptr<tEcrRpt> report = ecr->CreateReport(index);
            // ASSERT rather than EXPECT, since the next lines dereference the report and a null
            // must end the test first.
            ASSERT_NE(report, nullptr) << index;
            EXPECT_EQ(report->ClassName(), className);
            EXPECT_EQ(report->GetReportName(), ecr->ReportName(index));
            // Creating by name must reach the same class as creating by position.
            EXPECT_EQ(tMachine::CreateReportByName(kSharpMfg, ecr->Model(), ecr->ReportName(index), 0)->ClassName(), className);
        }
        // the other eight are made by name only (stored polls): the model offers nothing at
        // their places
        for (int index : {0, 1, 7, 8, 9, 11, 14, 16}) {
            // Together with the ten positions in reports600, these eight cover 0 to 17 once each,
            // so a report that gains or loses its class by position fails one of the two loops.
            EXPECT_EQ(ecr->CreateReport(index), nullptr) << index;
            EXPECT_NE(tMachine::CreateReportByName(kSharpMfg, ecr->Model(), ecr->ReportName(index), 0), nullptr)
                << ecr->ReportName(index).toStdString();
        }
    }
    EXPECT_EQ(s600.ReportName(14), "PLU/UPC Stock");
    EXPECT_EQ(tMachine::CreateReportByName(kSharpMfg, 2, "PLU/UPC Stock", 0)->ClassName(), "tEcrRptSharp600PluStock");
    // The Sharp 700 class is spelled "PluStck", so swapping 600 for 700 in the Sharp 600 name does
    // not produce it.
    EXPECT_EQ(tMachine::CreateReportByName(kSharpMfg, 3, "PLU/UPC Stock", 0)->ClassName(), "tEcrRptSharp700PluStck");
    EXPECT_EQ(tMachine::CreateReportByName(kSharpMfg, 2, "Dynamic UPC By Dept", 0)->ClassName(), "tEcrRptSharp600DynUpcByDept");
    // Table names are checked apart from class names because they need not match: the class at
    // index 6 ends in "DynUpc", its table in "DynUPC".
    EXPECT_EQ(s700.CreateReport(6)->GetTableName(), "tEcrRptSharp700DynUPC");
    EXPECT_EQ(s700.CreateReport(5)->GetTableName(), "tEcrRptSharp700DeptMarkDown");
    EXPECT_EQ(s700.CreateReport(3)->GetTableName(), "tEcrRptSharp700Dept.dat");
    EXPECT_EQ(tMachine::CreateReportByName(kSharpMfg, 3, "Dynamic UPC By Dept", 0)->GetTableName(), "tEcrRptSharp700DynUPCByDept");
    EXPECT_EQ(tMachine::CreateReportByName(kSharpMfg, 3, "Key Capture", 0)->GetTableName(), "tEcrRptSharp600KeyCapture");

    EXPECT_EQ(tMachine::CreateRegisterObject(kSharpMfg, 2, false, 0)->ClassName(), "tEcrSharp600");
    EXPECT_EQ(tMachine::CreateRegisterObject(kSharpMfg, 3, false, 0)->ClassName(), "tEcrSharp700");
    EXPECT_EQ(tMachine::CreateRegisterObject(kSharpMfg, 2, true, 0)->ClassName(), "tEcrMaintSharp600");
    EXPECT_EQ(tMachine::CreateRegisterObject(kSharpMfg, 3, true, 0)->ClassName(), "tEcrMaintSharp700");
    // The last argument is a ROM version index. RomVersionCount is 1, so only 0 is valid and 1
    // gives null.
    EXPECT_EQ(tMachine::CreateRegisterObject(kSharpMfg, 2, false, 1), nullptr) << "one ROM version";

    // the serial and modem module, or the TCP/IP one
    tEcrSharp600 ecr(0);
    // The module is created with no owner, so the unique_ptr is what deletes it.
    std::unique_ptr<TdmCommBase> tcp(ecr.CreateCommModule(nullptr, true));
    EXPECT_NE(dynamic_cast<TdmCommSharpTcpIp*>(tcp.get()), nullptr);
    std::unique_ptr<TdmCommBase> module(ecr.CreateCommModule(nullptr, false));
    EXPECT_NE(dynamic_cast<TdmCommSharp*>(module.get()), nullptr);
}

TEST_F(Sharp600ModelTest, TheMaintainPageOpensTheModelsOwnFiles)
{
    tEcr& ecr = maint(3);
    EXPECT_TRUE(items(0).contains("File Allocations"));
    // The comparison is case-sensitive, so this passes only with the Sharp 700's spelling, not the
    // Sharp 600's "SRV Parameters".
    EXPECT_TRUE(items(0).contains("Srv Parameters"));
    EXPECT_FALSE(items(0).contains("PLU/UPC Append")) << "send-only variants are not listed";
    EXPECT_FALSE(items(0).contains("Capture Key Preset"));

    // 16 is the file's index on the Sharp 700's list, the same number the screen log shows,
    // although files hidden from the page come before it.
    bar.clickItem(0, 16);
    EXPECT_EQ(screens.calls, (QStringList{"close", "show 16 tEcrPrgSharp700FileAlloc"}));

    // a file without a class or a send-only one: the screen closes, nothing is current, the
    // file is recent all the same
    for (int index : {2, 28}) {
        SCOPED_TRACE(index);
        // Drops the calls logged by the previous step, so the list below holds only what this one
        // opening did.
        screens.calls.clear();
        ecr.OpenProgramScreen(index);
        EXPECT_EQ(screens.calls, QStringList{"close"});
        EXPECT_EQ(CurrentEcrPrg, nullptr);
        EXPECT_EQ(ecr.Recent[0], index);
    }
    // Newest first: 28, then 2 from the loop, then 16 from the earlier click. Files missing from
    // the page's own list still appear here by name.
    EXPECT_EQ(items(1), (QStringList{"PLU/UPC Append", "Capture Key Preset", "File Allocations"}));

    // on a Sharp 600 index 9 is "Customer Maint DL": nothing opens, it is recorded
    tEcr& s600 = maint(2);
    screens.calls.clear();
    s600.OpenProgramScreen(9);
    EXPECT_EQ(screens.calls, QStringList{"close"});
    // The recent entry is the bare list index, which has meaning only together with the model: 9
    // would be "Date Time" on a Sharp 700.
    EXPECT_EQ(s600.Recent[0], 9);
}

TEST_F(Sharp600ModelTest, TheModuleReadsTheJobsMachinesTables)
{
    Sharp600ModelTables tables;
    const tMachineContext reg1("REG1", kSharpMfg, 2, 0);
    // Looking up a table that was never saved returns null, so callers must check before reading.
    EXPECT_EQ(tables.OpenFileAlloc(reg1), nullptr) << "nothing saved yet";
    EXPECT_EQ(tables.OpenSrvParameters(reg1), nullptr);
    EXPECT_EQ(tables.OpenInlineSatellites(reg1), nullptr);

    {
        // The inner block lets go of this handle before the lookup below, which then has to find
        // the posted row by opening the table itself.
        auto alloc = reg1.OpenPrgTable(tEcrPrgSharp600FileAlloc());
        ASSERT_TRUE(alloc && alloc->isOpen());
        alloc->append();
        alloc->setValue("FileNumber", 1);
        alloc->post();
    }
    const std::unique_ptr<platform::Table> found = tables.OpenFileAlloc(reg1);
    ASSERT_NE(found, nullptr);
    // Finding the row shows that the table opened is the one just written, not merely some
    // allocation table.
    EXPECT_TRUE(found->locate({"FileNumber"}, {1}));
    // This context differs from reg1 only in the model and the next only in the program id. Both
    // must miss, so each of the two is part of what selects the table.
    EXPECT_EQ(tables.OpenFileAlloc(tMachineContext("REG1", kSharpMfg, 3, 0)), nullptr) << "the Sharp 700's own table";
    EXPECT_EQ(tables.OpenFileAlloc(tMachineContext("REG2", kSharpMfg, 2, 0)), nullptr) << "another program id";
}
