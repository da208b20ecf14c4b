// The department, cashier, hourly, PBLU, PLU and transaction reports polled from a simulated
// Sharp 410 through the queue over a pseudo-terminal, as a user asks for them on the
// communications selection, after saving the cashiers, transaction texts and preset options
// the reports name their lines by.
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/pollcontext.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/recordgolden.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/reports/plu.h"
#include "registers/sharp410/reports/sharp420.h"
#include "registers/sharp410/reports/trans.h"
#include "shell/polls/pollstestbed.h"
#include "shell/queue/tfrmcommselection.h"
#include "shell/report/templatecatalog.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTreeWidget>

void RegisterSharp410Screens();
void RegisterSharp410Templates(TemplateCatalog& catalog);

namespace sharp410salesreportstest {

// The shipped report store with the programming files of `store`.
sim::Fixture registerWith(const QString& store)
{
    sim::Fixture fixture = sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-reports.txt"));
    fixture.add(sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/") + store));
    return fixture;
}

class Sharp410SalesReportsSession : public TillLineTest {
protected:
    // TILL 4 a Sharp 410 (a Sharp 420 when `model` is 1) of `rom` holding `fixture`.
    void start(sim::Fixture fixture, const QByteArray& rom, int model = 0)
    {
        auto dialect = std::make_unique<sim::SharpDialect>();
        dialect->setModel(model == 1 ? "420" : "410", rom);
        serve(std::move(dialect), std::move(fixture));
        EnterDirectMachine(dialogs, {"TILL 4", "P4", 4, kSharpMfg, model, rom == "RCC2A" ? 2 : 0, "Till Line"});
    }

    void save(const QString& file) { run("Save Programs From Register", file, 0, 0); }
    void poll(const QString& report, int mode = 0, int area = 0) { run("Poll Reports From Register", report, mode, area); }

    void run(const QString& action, const QString& name, int mode, int area)
    {
        runJob("TILL 4", action, name, {}, [mode, area](tEcrRpt& rpt) {
            rpt.SetOption(ReportOption::Mode, mode);
            rpt.SetOption(ReportOption::AreaToPoll, area);
        });
    }

    Rows polls()
    {
        platform::Table all(reportFolder(), "AllPolls");
        return all.exists() ? ReadRows(all, {"ReportName", "EcrRptClass", "PollType", "ZCounter"}) : Rows();
    }

    Rows rows(const QString& table, const QStringList& columns)
    {
        platform::Table t(reportFolder(), table);
        return t.exists() ? ReadRows(t, columns) : Rows();
    }

    // Every stored poll of `rpt`'s class consolidated: their ids and the consolidated poll's.
    std::pair<QList<int>, int> consolidate(const tEcrRpt& rpt) { return pollstest::consolidateAll(reportFolder(), rpt, "TILL 4"); }

    struct ConsolidatedPrint {
        const char* report;
        const char* columns;   // the column titles' line
        const char* line;      // the printed line holding this, with the sums of both reads
        const char* holds;
    };
    // Each report read twice, consolidated and printed: the header says what it sums, the
    // columns and a line are as given.
    void expectConsolidatedPrints(const QList<ConsolidatedPrint>& cases)
    {
        for (const ConsolidatedPrint& c : cases) {
            SCOPED_TRACE(c.report);
            const int before = int(polls().size());
            poll(c.report);
            poll(c.report);
            ASSERT_EQ(polls().size(), before + 2) << historyLogs().toStdString();
            const QString className = polls().last().value(1).toString();
            const std::unique_ptr<tEcrRpt> rpt = EcrRptClasses().create(className);
            ASSERT_NE(rpt, nullptr) << className.toStdString();
            const auto [ids, sum] = consolidate(*rpt);
            ASSERT_EQ(ids.size(), 2) << historyLogs().toStdString();
            const QString printed = printToPdf(*rpt, PollContext{sum, false, -1, ids.last()});
            EXPECT_EQ(pollstest::consolidatedHeaderFaults(printed, "4", 2, c.columns), QStringList()) << printed.toStdString();
            if (*c.line) {
                EXPECT_TRUE(pollstest::lineOf(printed, c.line).contains(c.holds)) << c.holds << "\n" << printed.toStdString();
            }
        }
    }

    // The two PLU reads of the second ROM's fixture consolidated and printed: each item beside
    // its programmed price from the machine's PLU table, found by code and type, so the
    // UPC-E 000012 the PLUs do not hold is not priced as the PLU 12.
    void expectSecondRomPluPrint(tEcrRpt& plu)
    {
        const auto [ids, sum] = consolidate(plu);
        ASSERT_EQ(ids.size(), 2) << historyLogs().toStdString();
        const QString printed = printToPdf(plu, PollContext{sum, false, -1, ids.last()});
        EXPECT_EQ(pollstest::consolidatedHeaderFaults(printed, "4", 2, "PLU Code Description Price Amount Quantity Level 2 L2 Qty"),
                  QStringList())
            << printed.toStdString();
        const struct {
            const char* item;
            const char* line;
        } lines[] = {{"APPLES", "12 APPLES $1.99 $7.00 14 $0.00 0"},
                     {"TEA", "1234567 TEA $3.25 $2.40 6 $1.20 2"},
                     {"CAN", "12 CAN $1.00 2 $0.00 0"}};
        for (const auto& l : lines)
            EXPECT_EQ(pollstest::lineOf(printed, l.item), l.line) << printed.toStdString();
    }

    // `rpt`'s print of `poll` through the shipped templates, as the text of a PDF.
    QString printToPdf(tEcrRpt& rpt, const PollContext& poll)
    {
        RegisterSharp410Screens();
        return pollstest::printThroughShippedTemplates(rpt, poll, RegisterSharp410Templates);
    }
};

}  // namespace sharp410salesreportstest

using namespace sharp410salesreportstest;

TEST_F(Sharp410SalesReportsSession, EachReportLandsWithNamesFromTheProgrammingTables)
{
    start(registerWith("sharp410-store-rcc1a.txt"), "RCC1A");
    save("Cashier");
    save("Transaction Text");
    poll("Department");
    poll("Dept Zero Sales");
    poll("Department/Trans Z Out", 1);
    poll("Hourly");
    poll("PBLU");
    poll("Cashier", 1);
    poll("Cashier", 1);
    const QString log = historyLogs();
    EXPECT_EQ(polls(), (Rows{{"Department", "tEcrRptSharp410Dept", "X", 0},
                             {"Dept Zero Sales", "tEcrRptSharp410DeptZero", "X", 0},
                             {"Dept/Trans Z", "tEcrRptSharp410DeptTransZ", "Z", 13},
                             {"Hourly", "tEcrRptSharp410Hourly", "X", 0},
                             {"PBLU", "tEcrRptSharp410PBLU", "X", 0},
                             {"Cashier", "tEcrRptSharp410Cashier", "Z", 3},
                             {"Cashier", "tEcrRptSharp410Cashier", "Z", 4}}))
        << "GeneralZ1 12 and CashierZ 2 before the resets\n" << log.toStdString();

    EXPECT_EQ(rows("tEcrRptSharp410Dept", {"Department", "Description", "Amount", "Quantity"}),
              (Rows{{1, "BREAD           ", 12.5, 5.0}, {2, "SODA            ", 3.75, 3.0}, {12, "MILK            ", 0.0, 0.0}}));
    EXPECT_EQ(rows("tEcrRptSharp410DeptZero", {"Department"}), (Rows{{12}, {20}})) << "the departments without sales";
    EXPECT_EQ(rows("tEcrRptSharp410DeptTransZ", {"PollId"}).size(), 1);
    const Rows hours = rows("tEcrRptSharp410Hourly", {"Hour", "Description", "Amount"});
    ASSERT_EQ(hours.size(), 48);
    EXPECT_EQ(hours.last(), (QVariantList{48, "23:30 - 24:00", 48.0}));
    const Rows pblu = rows("tEcrRptSharp410PBLU", {"PBLU", "Number", "CashierName"});
    ASSERT_EQ(pblu.size(), 3 * 41) << "three entries over two blocks";
    EXPECT_EQ(pblu[82], (QVariantList{3, 0, "JOE     "})) << "the name as the register keeps it, blank-padded";

    // Cashier 1 is the first row of the cashier table (5 JOE), 2 the second (6 ANN); each
    // line's text is the transaction text of its code.
    const Rows lines = rows("tEcrRptSharp410Cashier", {"Cashier", "CashierName", "Label", "Description", "Amount"});
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], (QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}))
        << "the second reset found the report empty: its poll keeps the header's row only";
    auto texts = tMachineContext::Of("TILL 4").OpenPrgTable(*EcrPrgClasses().create("tEcrPrgSharp410TransText"));
    ASSERT_TRUE(texts->locate({"Label"}, {QString::number(0x3001)}));
    const QString net = texts->value("Description").toString();
    EXPECT_FALSE(net.isEmpty());
    EXPECT_EQ(lines[0], (QVariantList{1, "JOE     ", 0x3001, net, 100.0}));
    EXPECT_EQ(lines[1].mid(0, 3), (QVariantList{1, "JOE     ", 0x1201}));
    EXPECT_EQ(lines[2], (QVariantList{2, "ANN     ", 0x3001, net, 50.0}));
}

TEST_F(Sharp410SalesReportsSession, TheSecondRomsHourlyTakesItsClockFromItsOwnPresetOptions)
{
    start(registerWith("sharp410-options-rcc2a.txt"), "RCC2A");
    save("Preset Options");
    poll("Hourly");
    EXPECT_EQ(polls(), (Rows{{"Hourly", "tEcrRptSharp410Hourly2A", "X", 0}})) << historyLogs().toStdString();
    const Rows hours = rows("tEcrRptSharp410Hourly2A", {"Hour", "Description"});
    ASSERT_EQ(hours.size(), 48);
    EXPECT_EQ(hours[0], (QVariantList{1, "12:00 - 12:30 AM"}));
    EXPECT_EQ(hours[25], (QVariantList{26, "12:30 - 1:00 PM"}));
}

// The PLU reports of a first-ROM register after its PLUs were saved: each lands in its own
// table, By Department under the saved PLUs' departments, and a PLU reset stamps PluZ + 1.
TEST_F(Sharp410SalesReportsSession, ThePluReportsLandEachInItsTable)
{
    start(registerWith("sharp410-plu-rcc1a.txt"), "RCC1A");
    save("PLU");
    poll("PLU");
    poll("PLU Stock");
    poll("PLU Zero Sales");
    poll("PLU By Dept");
    poll("PLU", 1);
    EXPECT_EQ(polls(), (Rows{{"PLU", "tEcrRptSharp410PLU", "X", 0},
                             {"PLU Stock", "tEcrRptSharp410PLUStock", "X", 0},
                             {"PLU Zero Sales", "tEcrRptSharp410PLUZero", "X", 0},
                             {"PLU By Department", "tEcrRptSharp410PLUByDept", "X", 0},
                             {"PLU", "tEcrRptSharp410PLU", "Z", 8}}))
        << "PluZ 7 before the reset\n" << historyLogs().toStdString();
    const Rows sales = rows("tEcrRptSharp410PLU", {"PLUCode", "Description", "Amount", "Quantity", "L2Amount", "L2Quantity"});
    ASSERT_EQ(sales.size(), 4) << "the read and the reset poll";
    EXPECT_EQ(sales.mid(0, 2), (Rows{{101.0, "COLA            ", 12.0, 5.0, 2.5, 1.0},
                                     {102.0, "CHIPS           ", 0.0, 0.0, 4.0, 2.0}}));
    EXPECT_EQ(rows("tEcrRptSharp410PLUStock", {"PLUCode", "Stock"}), (Rows{{101.0, 24.0}, {102.0, 10.0}, {103.0, -2.0}}));
    EXPECT_EQ(rows("tEcrRptSharp410PLUZero", {"PLUCode", "Amount"}), (Rows{{103.0, 0.0}}));
    EXPECT_EQ(rows("tEcrRptSharp410PLUByDept", {"DeptNumber", "PLUCode"}), (Rows{{1, 101.0}, {2, 102.0}}))
        << historyLogs().toStdString();

    // The read and the reset consolidated and printed: the sales summed, each item priced
    // from the saved PLUs.
    tEcrRptSharp410PLU plu;
    const auto [ids, sum] = consolidate(plu);
    ASSERT_EQ(ids.size(), 2);
    const QString printed = printToPdf(plu, PollContext{sum, false, -1, ids.last()});
    const QString cola = pollstest::lineOf(printed, "COLA");
    EXPECT_TRUE(cola.contains("$1.25") && cola.contains("$24.00")) << printed.toStdString();
    EXPECT_EQ(pollstest::consolidatedHeaderFaults(printed, "4", 2, "PLU Code Description Price Amount Quantity Level 2 L2 Qty"),
              QStringList())
        << printed.toStdString();
}

// Every report read twice, consolidated and printed: the header says what was summed (two
// polls of machine 4, their dates, no Z counter), the columns are the layout's, the lines
// carry the sums (a cashier's line once, with both reads' amounts).
TEST_F(Sharp410SalesReportsSession, EveryReportConsolidatesAndPrintsWhatItSums)
{
    start(registerWith("sharp410-store-rcc1a.txt"), "RCC1A");
    save("Cashier");
    save("Transaction Text");
    expectConsolidatedPrints({
        {"Department", "Dept Description Amount Quantity", "BREAD", "1 BREAD $25.00 10"},
        {"Dept Zero Sales", "Dept Description Amount Quantity", "MILK", "12 MILK $0.00 0"},
        {"Hourly", "Descriptor Amount Quantity Avg./Customer", "23:30 - 24:00", "23:30 - 24:00 $96.00"},
        {"PBLU", "PBLU Cashier Total Amount Quantity", "", ""},
        {"Cashier", "Cashier Name Description Amount Quantity", "$200.00", "1 JOE"},
    });
}

TEST_F(Sharp410SalesReportsSession, EveryPluReportConsolidatesAndPrintsWhatItSums)
{
    start(registerWith("sharp410-plu-rcc1a.txt"), "RCC1A");
    save("PLU");
    expectConsolidatedPrints({
        {"PLU Stock", "PLU Code Description Stock", "COLA", "101 COLA 48"},
        {"PLU Zero Sales", "PLU Code Description Amount Quantity", "103", "$0.00 0"},
        {"PLU By Dept", "Dept Department PLU Code Description Amount Quantity Level 2 L2 Qty", "CHIPS", "$8.00 4"},
    });
}

// The second ROM's PLU read twice, consolidated and printed: each item beside its programmed
// price from the machine's PLU table, found by code and type, so the UPC-E 000012 the PC's
// PLUs do not hold is not priced as the PLU 12.
TEST_F(Sharp410SalesReportsSession, TheSecondRomsConsolidatedPluPrintShowsEachItemsProgramming)
{
    start(registerWith("sharp410-plu-rcc2a.txt"), "RCC2A");
    save("PLU");
    poll("PLU");
    poll("PLU");
    tEcrRptSharp410PLU2A plu;
    expectSecondRomPluPrint(plu);
}

// The second ROM's: codes split by their type, so the PLU 12 and the UPC-E 000012 stay apart
// and only the PLU finds its department; Price Category keeps both price levels.
TEST_F(Sharp410SalesReportsSession, TheSecondRomsPluReportsKeepCodesOfEachType)
{
    start(registerWith("sharp410-plu-rcc2a.txt"), "RCC2A");
    save("PLU");
    poll("PLU");
    poll("PLU By Dept");
    poll("PLU Price Category");
    poll("PLU Stock");
    EXPECT_EQ(polls(), (Rows{{"PLU", "tEcrRptSharp410PLU2A", "X", 0},
                             {"PLU By Department", "tEcrRptSharp410PLUByDept2A", "X", 0},
                             {"PLU Price Category", "tEcrRptSharp410PLUPriceCat2A", "X", 0},
                             {"PLU Stock", "tEcrRptSharp410PLUStock2A", "X", 0}}))
        << historyLogs().toStdString();
    EXPECT_EQ(rows("tEcrRptSharp410PLU2A", {"PLUCode", "Type", "Amount", "Quantity", "L2Amount"}),
              (Rows{{12.0, 0, 3.5, 7.0, 0.0}, {12.0, 4, 0.5, 1.0, 0.0}, {1234567.0, 2, 1.2, 3.0, 0.6}}));
    EXPECT_EQ(rows("tEcrRptSharp410PLUByDept2A", {"DeptNumber", "PLUCode", "Type"}),
              (Rows{{0, 12.0, 4}, {4, 12.0, 0}, {5, 1234567.0, 2}}));
    EXPECT_EQ(rows("tEcrRptSharp410PLUPriceCat2A", {"Category"}).size(), 6);
    EXPECT_EQ(rows("tEcrRptSharp410PLUStock2A", {"PLUCode", "Type", "Stock"}), (Rows{{12.0, 0, 12.0}, {1234567.0, 2, 5.0}}));
}

// The transaction report, daily and period to date, after the Current GT save the queue runs
// ahead of it: the register's grand totals first, then its totalisers named by the machine's
// saved transaction texts.
TEST_F(Sharp410SalesReportsSession, TransactionsComeAfterTheRegistersGrandTotals)
{
    start(registerWith("sharp410-store-rcc1a.txt"), "RCC1A");
    save("Transaction Text");
    poll("Transaction");
    poll("Transaction", 0, 1);
    EXPECT_EQ(polls(), (Rows{{"Transaction", "tEcrRptSharp410Trans", "X", 0}, {"Transaction", "tEcrRptSharp410Trans", "X", 0}}))
        << historyLogs().toStdString();
    auto texts = tMachineContext::Of("TILL 4").OpenPrgTable(*EcrPrgClasses().create("tEcrPrgSharp410TransText"));
    const auto textOf = [&](int code) {
        EXPECT_TRUE(texts->locate({"Label"}, {QString::number(code)})) << code;
        return texts->value("Description").toString();
    };
    const Rows lines = rows("tEcrRptSharp410Trans", {"PollId", "Label", "Description", "Amount", "Quantity"});
    const QVariantList grandTotals{123456.78, 23456.0, 0.0, 50.0};
    for (const int poll : {1, 2})
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lines.value((poll - 1) * 9 + i).mid(0, 4),
                      (QVariantList{poll, i + 1.0, tEcrRptSharp410Trans::GrandTotalDescriptions()[size_t(i)], grandTotals[i]}));
    ASSERT_EQ(lines.size(), 4 + 5 + 4 + 2) << "daily: five totalisers; period to date: two";
    EXPECT_EQ(lines[4], (QVariantList{1, 8449.0, textOf(0x2101), 61.73, 0.0}));
    EXPECT_EQ(lines[5], (QVariantList{1, 12289.0, textOf(0x3001), 1234.56, 42.0}));
    EXPECT_EQ(lines[6], (QVariantList{1, 16640.0, textOf(0x4100), -5.0, 2.0}));
    EXPECT_EQ(lines.mid(13), (Rows{{2, 12289.0, textOf(0x3001), 9876.54, 300.0}, {2, 28673.0, textOf(0x7001), 8000.0, 250.0}}));

    // Both consolidated and printed: the totals summed, the grand totals those of the last
    // poll, not their sum.
    tEcrRptSharp410Trans trans;
    const auto [ids, sum] = consolidate(trans);
    ASSERT_EQ(ids, (QList<int>{1, 2}));
    const QString printed = printToPdf(trans, PollContext{sum, false, -1, ids.last()});
    EXPECT_TRUE(pollstest::lineOf(printed, "Current GT 1").contains("$123,456.78")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("$246,913.56")) << printed.toStdString();
    // the register's text "~N~E~T~1" without its double-width marks
    EXPECT_EQ(textOf(0x3001).trimmed(), "~N~E~T~1");
    EXPECT_TRUE(pollstest::lineOf(printed, "NET1").contains("$11,111.10")) << printed.toStdString();
    EXPECT_FALSE(printed.contains('~')) << printed.toStdString();
    EXPECT_EQ(pollstest::consolidatedHeaderFaults(printed, "4", 2, "Description Amount Quantity"), QStringList())
        << printed.toStdString();
}

// The second ROM's: the same report; without saved texts each line takes the register's own
// name of its code.
TEST_F(Sharp410SalesReportsSession, TheSecondRomsTransactionsTakeTheRegistersOwnNames)
{
    start(registerWith("sharp410-store-rcc2a.txt"), "RCC2A");
    poll("Transaction");
    EXPECT_EQ(polls(), (Rows{{"Transaction", "tEcrRptSharp410Trans", "X", 0}})) << historyLogs().toStdString();
    EXPECT_EQ(rows("tEcrRptSharp410Trans", {"Description", "Amount"}),
              (Rows{{"Current GT 1", 123456.78}, {"Current GT 2", 23456.0}, {"Current GT 3", 0.0}, {"Current Training", 50.0},
                    {"NET TAX1", 61.73}, {"NET1", 1234.56}, {"ITEM VOID", -5.0}, {"CASH", 1100.0}, {"CASH+CHECK IN DR", 1300.0}}));
}

// A Sharp 420 on the second ROM: its polls land in the Sharp 420's report tables and name its
// classes; its PLU lines find their departments in the Sharp 420's PLU table only (a UPC-E
// 000012 that only the Sharp 410 PLU table of the same program id holds goes to department
// 0); its reads consolidate and print as the Sharp 410's.
TEST_F(Sharp410SalesReportsSession, ASharp420IsPolledIntoItsOwnTables)
{
    start(registerWith("sharp410-plu-rcc2a.txt"), "RCC2A", 1);
    save("PLU");
    {
        const std::unique_ptr<platform::Table> plus410 = tMachineContext("TILL 4").OpenPrgTable(tEcrPrgSharp410PLU2A());
        plus410->append();
        for (const auto& [column, value] : ColumnValues{{"PLUCode", 12}, {"Type", 4}, {"DeptNumber", 7}, {"Description", "CAN"}})
            plus410->setValue(column, value);
        plus410->post();
    }
    poll("PLU");
    poll("PLU By Dept");
    poll("Department");
    poll("PLU");
    EXPECT_EQ(polls(), (Rows{{"PLU", "tEcrRptSharp420PLU2A", "X", 0},
                             {"PLU By Department", "tEcrRptSharp420PLUByDept2A", "X", 0},
                             {"Department", "tEcrRptSharp420Dept2A", "X", 0},
                             {"PLU", "tEcrRptSharp420PLU2A", "X", 0}}))
        << historyLogs().toStdString();
    EXPECT_EQ(rows("tEcrRptSharp420PLUByDept2A", {"DeptNumber", "PLUCode", "Type"}),
              (Rows{{0, 12.0, 4}, {4, 12.0, 0}, {5, 1234567.0, 2}}));
    EXPECT_TRUE(rows("tEcrRptSharp410PLU2A", {"PLUCode"}).isEmpty()) << "nothing in the Sharp 410's table";
    platform::Table all(reportFolder(), "AllPolls");
    EXPECT_EQ(ReadRows(all, {"EcrClass"}).value(0), QVariantList{"tEcrPrgSharp420PLU2A"});

    tEcrRptSharp420PLU2A plu;
    expectSecondRomPluPrint(plu);
}
