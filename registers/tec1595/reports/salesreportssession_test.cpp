// The department, group, PLU group and PLU reports of a TEC 1595 polled from the simulated
// register over TCP/IP as a user asks for them on the communications selection, after saving
// the files that name their lines; then two polls consolidated and printed.
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/pollcontext.h"
#include "engine/testing/recordgolden.h"
#include "protocols/tec/testing/tectestmodel.h"
#include "registers/tec/tecfamily.h"
#include "registers/tec1595/reports/deptreports.h"
#include "registers/tec1595/reports/plureports.h"
#include "registers/tec1595/screens/tfrmecrrpttec1595sections.h"
#include "registers/tec1595/tec1595family.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/templatecatalog.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/tecdialect.h"

void RegisterTec1595Templates(TemplateCatalog& catalog);

namespace tec1595salesreportssession {

const QVariant kNoText;   // an empty text is stored as no value

class Tec1595SalesReportsSession : public TillLineTest {
protected:
    void SetUp() override
    {
        TillLineTest::SetUp();
        RegisterTecFamily();
        RegisterTec1595Family();
        RegisterTec1595ReportWindows();
        sim::Fixture fixture = sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-store.txt"));
        fixture.add(sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-reports.txt")));
        serve(std::make_unique<sim::TecDialect>(), std::move(fixture));
        EnterDirectMachine(dialogs, {"TILL 5", "T5", 5, kTecMfg, 0, 1, "Till Line"});
        SetTecTcpMachine(dataFolder(), "TILL 5", simulator->listenTcp(0), 1);
    }

    // A file of a group ("PLU") sits under the group's node.
    void save(const QString& file, const QString& group = {}) { run("Save Programs From Register", file, group, 0); }
    void poll(const QString& report, int mode = 0) { run("Poll Reports From Register", report, {}, mode); }

    void run(const QString& action, const QString& name, const QString& group, int mode)
    {
        runJob("TILL 5", action, name, group, [mode](tEcrRpt& rpt) { rpt.SetOption(ReportOption::Mode, mode); });
    }

    Rows polls()
    {
        platform::Table all(reportFolder(), "AllPolls");
        return all.exists() ? ReadRows(all, {"ReportName", "EcrRptClass", "EcrClass", "PollType", "ZCounter", "Data2"})
                            : Rows();
    }

    Rows rows(const tEcrRpt& rpt, const QStringList& columns)
    {
        platform::Table t(reportFolder(), rpt.GetTableName());
        return t.exists() ? ReadRows(t, columns) : Rows();
    }

    // `rpt`'s print of `poll` through the shipped templates, as the text of a PDF.
    QString printToPdf(tEcrRpt& rpt, const PollContext& poll)
    {
        return pollstest::printThroughShippedTemplates(rpt, poll, RegisterTec1595Templates);
    }
};

}  // namespace tec1595salesreportssession

using namespace tec1595salesreportssession;

// Each report read and then reset: every line where the register put it, named from the saved
// files as the register keeps them (blank-padded); the reset found the same totals (the
// register clears them after it).
TEST_F(Tec1595SalesReportsSession, DepartmentAndGroupReportsLandWithTheirNames)
{
    for (const char* file : {"Department", "Group Name", "Major Group Name"})
        save(file);
    save("PLU Group Name", "PLU");
    for (const char* report : {"Department", "Group", "PLU Group"}) {
        poll(report);
        poll(report, 1);
    }
    const QString log = historyLogs();
    const QString alone = QStringLiteral("Stand Alone (TM1)");
    EXPECT_EQ(polls(), (Rows{{"Department", "tEcrRptTEC1595Dept", "N/A", "X", 0, alone},
                             {"Department", "tEcrRptTEC1595Dept", "N/A", "Z", 0, alone},
                             {"Group", "tEcrRptTEC1595Group", "N/A", "X", 0, alone},
                             {"Group", "tEcrRptTEC1595Group", "N/A", "Z", 0, alone},
                             {"PLU Group", "tEcrRptTEC1595PLUGroup", "N/A", "X", 0, alone},
                             {"PLU Group", "tEcrRptTEC1595PLUGroup", "N/A", "Z", 0, alone}}))
        << log.toStdString();

    const Rows depts = rows(tEcrRptTEC1595Dept(), {"DeptId", "DeptName", "Description", "Amount", "Quantity", "Type"});
    ASSERT_EQ(depts.size(), 2 * 9);
    EXPECT_EQ(depts.mid(0, 9),
              (Rows{{1, "GROCERY     ", "GS", 12.5, 5.0, "Department"},
                    {2, "PRODUCE     ", "GS", 3.75, 3.0, "Department"},
                    {2, kNoText, "Customer Count", 0.0, 8.0, "Department"},
                    {2, kNoText, "RTN", -1.0, -1.0, "Department"},
                    {3, "Totals", "DP TOTAL", 16.25, 8.0, "Department"},
                    {3, kNoText, kNoText, 0.0, 120.0, "Department"},
                    {1, "PRODUCE     ", "(GP) GS", 3.75, 3.0, "Group"},
                    {1, "FOOD        ", "(MGP) GS", 16.25, 8.0, "Major Group"},
                    {2, "Totals", "MGP TOTAL", 16.25, 8.0, "Major Group"}}));
    EXPECT_EQ(depts.mid(9), depts.mid(0, 9)) << "the reset read the same totals";

    EXPECT_EQ(rows(tEcrRptTEC1595Group(), {"GroupId", "Type", "GroupName", "Description", "Amount"}).mid(0, 5),
              (Rows{{1, "Group", "PRODUCE     ", "GP GS", 3.75},
                    {2, "Group", "DAIRY       ", "GP GS", 9.99},
                    {3, "Group", "Totals", "GP TOTAL", 13.74},
                    {1, "Major Group", "FOOD        ", "MGP GS", 13.74},
                    {2, "Major Group", "Totals", "MGP TOTAL", 13.74}}));
    EXPECT_EQ(rows(tEcrRptTEC1595PLUGroup(), {"Number", "GroupId", "GroupName", "Amount", "Quantity"}).mid(0, 2),
              (Rows{{1, 5, "SOFT DRINKS     ", 5.0, 4.0}, {3, 7, "PLU GP07        ", 1.25, 1.0}}));

    // The read and the reset consolidated and printed: each line's totals summed.
    tEcrRptTEC1595Dept dept;
    const auto [ids, sum] = pollstest::consolidateAll(reportFolder(), dept, "TILL 5");
    ASSERT_EQ(ids.size(), 2);
    const QString printed = printToPdf(dept, PollContext{sum, false, -1, ids.last()});
    const QString grocery = pollstest::lineOf(printed, "GROCERY");
    EXPECT_TRUE(grocery.contains("$25.00") && grocery.contains("10")) << printed.toStdString();
    EXPECT_TRUE(pollstest::lineOf(printed, "DP TOTAL").contains("$32.50")) << printed.toStdString();
    // the sum's print names its polls and machines, no terminals and no Z counter
    EXPECT_EQ(pollstest::lineOf(printed, "Register Range:"), "") << printed.toStdString();
    EXPECT_EQ(pollstest::lineOf(printed, "Z Counter:"), "") << printed.toStdString();

    // One reading's print: the terminal read under "Register Range:", and a Z counter of 0 (the
    // register's own counter is not read), the reset's as the read's.
    for (const int poll : ids) {
        const QString one = printToPdf(dept, PollContext{poll, false, 0, 0});
        EXPECT_EQ(pollstest::lineOf(one, "Register Range:"), "Register Range: Stand Alone (TM1)") << one.toStdString();
        EXPECT_TRUE(pollstest::lineOf(one, "Z Counter:").endsWith("Z Counter: 0")) << one.toStdString();
        // a department's number stands on its own line only: the lines under it and the
        // total (the table already keeps the next number there) print none
        EXPECT_TRUE(pollstest::lineOf(one, "PRODUCE").startsWith("2 PRODUCE GS")) << one.toStdString();
        EXPECT_TRUE(pollstest::lineOf(one, "Customer Count").startsWith("Customer Count")) << one.toStdString();
        EXPECT_TRUE(pollstest::lineOf(one, "DP TOTAL").startsWith("Totals DP TOTAL")) << one.toStdString();
    }
    int groupPoll = 0;
    platform::Table all(reportFolder(), "AllPolls");
    for (const QVariantList& r : ReadRows(all, {"PollId", "ReportName"}))
        groupPoll = r[1] == "Group" ? r[0].toInt() : groupPoll;
    tEcrRptTEC1595Group group;
    const QString groups = printToPdf(group, PollContext{groupPoll, false, 0, 0});
    EXPECT_TRUE(pollstest::lineOf(groups, "DAIRY").startsWith("2 Group DAIRY")) << groups.toStdString();
    EXPECT_TRUE(pollstest::lineOf(groups, "GP TOTAL").startsWith("Group Totals GP TOTAL")) << groups.toStdString();
}

// The communications tree as the guide walks it: the PLU files in the "PLU" branch, the
// nine option files that share one table in "Miscellaneous", the other files beside them.
TEST_F(Tec1595SalesReportsSession, TheFileTreeHoldsThePluAndMiscellaneousBranches)
{
    TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
    const auto children = [&](const QString& action, const QString& node) {
        QStringList names;
        if (QTreeWidgetItem* item = jobItem(selection, "TILL 5", action, node))
            for (int i = 0; i < item->childCount(); ++i)
                names << item->child(i)->text(0);
        names.sort();
        return names;
    };
    const QString save = "Save Programs From Register", send = "Send Programs To Register";
    EXPECT_EQ(children(save, "PLU"), (QStringList{"PLU", "PLU Group Name", "PLU Price $ Discount/Markup"}));
    EXPECT_EQ(children(send, "PLU"), (QStringList{"PLU", "PLU Changes Only", "PLU Group Name", "PLU Preset Price Change",
                                                  "PLU Price $ Discount/Markup"}));
    const QStringList options{"Age Limit", "Canadian Exempt Tax", "Date/Time", "Drawer Warning Time", "EFT Information 1",
                              "Endorsement Message", "In-Line/LAN Socket", "Listing Capacity", "Tare/Gen. Unit Wt"};
    EXPECT_EQ(children(save, "Miscellaneous"), options);
    EXPECT_EQ(children(send, "Miscellaneous"), options);
    for (const char* beside : {"Department", "Group Name", "Link-PLU", "PLU Preset-Code Key", "Terminal Connection",
                               "System Options", "Barcode Flag"}) {
        QTreeWidgetItem* file = jobItem(selection, "TILL 5", save, QLatin1String(beside));
        ASSERT_NE(file, nullptr) << beside;
        EXPECT_EQ(file->childCount(), 0) << beside;
    }
}

// The PLU reports name the PLU file as their programming object; their lines carry the saved
// PLUs' descriptions and departments. Consolidated, each PLU prints with its price.
TEST_F(Tec1595SalesReportsSession, PluReportsLandByPluAndByDepartment)
{
    save("Department");
    save("PLU", "PLU");
    poll("PLU");
    poll("PLU By Department");
    poll("PLU", 1);
    const QString alone = QStringLiteral("Stand Alone (TM1)");
    EXPECT_EQ(polls(), (Rows{{"PLU", "tEcrRptTEC1595PLU", "tEcrPrgTEC1595PLU", "X", 0, alone},
                             {"PLU By Department", "tEcrRptTEC1595PLUByDept", "tEcrPrgTEC1595PLU", "X", 0, alone},
                             {"PLU", "tEcrRptTEC1595PLU", "tEcrPrgTEC1595PLU", "Z", 0, alone}}))
        << historyLogs().toStdString();
    const Rows sales = rows(tEcrRptTEC1595PLU(), {"PLUCode", "Number", "Description", "DeptId", "DeptName", "Amount", "Quantity"});
    ASSERT_EQ(sales.size(), 2 * 4);
    EXPECT_EQ(sales.mid(0, 4), (Rows{{1.0, 2, "BANANAS         ", 2, "PRODUCE     ", 5.9, 2.0},
                                     {1234.0, 5, "MILK            ", 3, "DAIRY       ", 4.0, 2.0},
                                     {1234.0, 6, "MILK            ", 3, "DAIRY       ", -2.0, -1.0},
                                     {55555555555555.0, 8, kNoText, 1, "GROCERY     ", 10.0, 1.0}}))
        << "the 14-digit PLU is not among the saved ones";
    EXPECT_EQ(rows(tEcrRptTEC1595PLUByDept(), {"DeptId", "PLUCode", "Number"}),
              (Rows{{1, 55555555555555.0, 8}, {2, 1.0, 2}, {3, 1234.0, 5}, {3, 1234.0, 6}}));

    tEcrRptTEC1595PLU plu;
    const auto [ids, sum] = pollstest::consolidateAll(reportFolder(), plu, "TILL 5");
    ASSERT_EQ(ids.size(), 2);
    const QString printed = printToPdf(plu, PollContext{sum, false, -1, ids.last()});
    const QString bananas = pollstest::lineOf(printed, "BANANAS");
    EXPECT_TRUE(bananas.contains("$0.59") && bananas.contains("$11.80")) << printed.toStdString();
}

// A reading over terminals 1 and 3 with the consolidation: a poll row each, named by its
// terminal, the consolidation by both.
TEST_F(Tec1595SalesReportsSession, EachTerminalsReadingIsNamedByItsTerminal)
{
    runJob("TILL 5", "Poll Reports From Register", "Group", {}, [](tEcrRpt& rpt) {
        rpt.SetOption(ReportOption::RegisterType, 1);
        rpt.SetOption(ReportOption::ConsolidateType, 1);
        rpt.SetOption(ReportOption::Floating, 1);
        for (int t : {1, 3})
            rpt.SetConsolidateFlag(t, 1);
    });
    platform::Table all(reportFolder(), "AllPolls");
    EXPECT_EQ(ReadRows(all, {"ReportName", "Data2"}),
              (Rows{{"Group", "Master"}, {"Group", "Sat3"}, {"Group", "Master, Sat3"}}))
        << historyLogs().toStdString();
    EXPECT_EQ(rows(tEcrRptTEC1595Group(), {"PollId"}).size(), 3 * 5);
}

// "Consolidate Report Only" over terminals 1 and 3: the register gathers them, and the two
// answers that open the reading hold no records. The Department report counts its first
// block of data as block 2, so its lines are numbered from 30; the PLU report reads by the
// replies' mark and counts every block, its first sales line the second of block 3.
TEST_F(Tec1595SalesReportsSession, AConsolidationOnlyReadingIsNumberedAsTheRegistersLoopsCountIt)
{
    const auto gathered = [](tEcrRpt& rpt) {
        rpt.SetOption(ReportOption::RegisterType, 1);
        rpt.SetOption(ReportOption::ConsolidateType, 2);
        rpt.SetOption(ReportOption::Floating, 1);
        for (int t : {1, 3})
            rpt.SetConsolidateFlag(t, 1);
    };
    runJob("TILL 5", "Poll Reports From Register", "Department", {}, gathered);
    runJob("TILL 5", "Poll Reports From Register", "PLU", {}, gathered);
    platform::Table all(reportFolder(), "AllPolls");
    EXPECT_EQ(ReadRows(all, {"ReportName", "Data2"}), (Rows{{"Department", "Master, Sat3"}, {"PLU", "Master, Sat3"}}))
        << historyLogs().toStdString();
    const Rows depts = rows(tEcrRptTEC1595Dept(), {"Number", "DeptId"});
    ASSERT_EQ(depts.size(), 9);
    EXPECT_EQ(depts.first(), (QVariantList{30.0, 1}));
    EXPECT_EQ(depts.last(), (QVariantList{38.0, 2}));
    EXPECT_EQ(rows(tEcrRptTEC1595PLU(), {"Number"}), (Rows{{60}, {63}, {64}, {66}}));
}

// "Consolidate Report Only" over six terminals: their names would pass the 32 characters the
// poll row keeps, so the reading names them by number, and its print names every one.
TEST_F(Tec1595SalesReportsSession, AConsolidatedReadingOfSixTerminalsPrintsThemAll)
{
    runJob("TILL 5", "Poll Reports From Register", "Department", {}, [](tEcrRpt& rpt) {
        rpt.SetOption(ReportOption::RegisterType, 1);
        rpt.SetOption(ReportOption::ConsolidateType, 2);
        rpt.SetOption(ReportOption::Floating, 1);
        for (int t : {1, 2, 3, 4, 5, 6})
            rpt.SetConsolidateFlag(t, 1);
    });
    platform::Table all(reportFolder(), "AllPolls");
    const Rows got = ReadRows(all, {"PollId", "Data2"});
    ASSERT_EQ(got.size(), 1) << historyLogs().toStdString();
    EXPECT_EQ(got[0][1], "TM 1-6");
    tEcrRptTEC1595Dept dept;
    const QString printed = printToPdf(dept, PollContext{got[0][0].toInt(), false, 0, 0});
    EXPECT_EQ(pollstest::lineOf(printed, "Register Range:"), "Register Range: TM 1-6") << printed.toStdString();
}
