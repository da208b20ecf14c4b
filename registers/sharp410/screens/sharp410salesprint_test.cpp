// Stored department, PBLU and hourly polls printed through their shipped templates to PDF,
// Zero Skip as each report takes it, the hourly average per customer, and the hourly graph,
// offscreen.
#include "registers/sharp410/reports/dept.h"
#include "registers/sharp410/reports/hourly.h"
#include "registers/sharp410/reports/pblu.h"
#include "registers/sharp410/reports/plu.h"
#include "registers/sharp410/reports/plubydept.h"
#include "registers/sharp410/reports/trans.h"
#include "registers/sharp410/programming/dept.h"
#include "registers/sharp410/programming/plu.h"
#include "engine/machine.h"
#include "registers/sharp410/screens/tfrmhourly.h"
#include "registers/sharp410/tecrsharp410.h"

#include "engine/pollcontext.h"
#include "registers/sharp/sharpfamily.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/displayformat.h"
#include "shell/report/templatecatalog.h"

#include <QBarSeries>
#include <QCategoryAxis>
#include <QChart>

// Both are declared by hand, not through a header, so a changed signature shows up at link time
// and not when this file is compiled.
void RegisterSharp410Screens();
void RegisterSharp410Templates(TemplateCatalog& catalog);

namespace sharp410salesprinttest {

using namespace pollstest;

// Each test stores poll rows directly, with no register involved, prints them to PDF and reads the
// text back, so what it checks is the whole way from stored row to printed line.
class Sharp410SalesPrintTest : public PollsTestBed {
protected:
    // The base class goes first, as the templates below are written under its home folder; the
    // family, the screens and the templates must all be in place before a test prints.
    void SetUp() override
    {
        PollsTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
        RegisterSharp410Screens();
        TemplateCatalog catalog;
        RegisterSharp410Templates(catalog);
        catalog.writeAll(home.filePath("Templates"));
    }

    using PollsTestBed::print;

    // An overload declared here would hide the base class's print, which the using line above
    // keeps visible. The two zeros stand for a single poll: a consolidated one passes -1 and the
    // id of the last poll summed.
    QString print(tEcrRpt& rpt, int id, bool zeroSkip)
    {
        return print(rpt, PollContext{id, zeroSkip, 0, 0});
    }
};

}  // namespace sharp410salesprinttest

using namespace sharp410salesprinttest;

// The same three rows go into both reports, so a difference between the prints comes from the
// report and not from its data.
TEST_F(Sharp410SalesPrintTest, DeptZeroSalesPrintsEveryRowWhateverZeroSkipSays)
{
    const QStringList columns{"Department", "Description", "Amount", "Quantity"};
    // SODA has neither amount nor quantity and is the row Zero Skip may drop. DEPOSIT is negative
    // in both, which shows that the skip looks for zero and not for values of zero or less.
    const QList<QVariantList> rows{{1, "BREAD", 12.5, 3}, {2, "SODA", 0, 0}, {3, "DEPOSIT", -1.25, -1}};
    tEcrRptSharp410Dept dept;
    tEcrRptSharp410DeptZero zero;
    const int deptPoll = storeRows(dept, columns, rows);
    const int zeroPoll = storeRows(zero, columns, rows);
    for (const bool zeroSkip : {false, true}) {
        SCOPED_TRACE(zeroSkip);
        const QString departments = print(dept, deptPoll, zeroSkip);
        EXPECT_TRUE(departments.contains("BREAD")) << departments.toStdString();
        EXPECT_EQ(departments.contains("SODA"), !zeroSkip) << departments.toStdString();
        // a refund in brackets, as every family's prints write it
        EXPECT_TRUE(pollstest::lineOf(departments, "DEPOSIT").contains("($1.25)")) << departments.toStdString();
        // This report exists to list what did not sell, so SODA must be there on both passes of
        // the loop.
        const QString zeroSales = print(zero, zeroPoll, zeroSkip);
        EXPECT_TRUE(zeroSales.contains("Dept Zero Sales") && zeroSales.contains("SODA")) << zeroSales.toStdString();
    }
}

// Zero Skip keeps an item sold only at the second price level and drops an empty stock;
// "PLU Zero Sales" prints every row whatever it says.
TEST_F(Sharp410SalesPrintTest, PluReportsSkipWhatHasNothingAtEitherLevel)
{
    const QStringList columns{"PLUCode", "Description", "Amount", "Quantity", "L2Amount", "L2Quantity"};
    // SODA has nothing at the first level but 2.50 for 1 at the second, so a skip that looked at
    // Amount and Quantity alone would lose it. MILK is zero in all four columns.
    const QList<QVariantList> rows{{1.0, "BREAD", 12.5, 3, 0, 0}, {2.0, "SODA", 0, 0, 2.5, 1}, {3.0, "MILK", 0, 0, 0, 0}};
    tEcrRptSharp410PLU2A plu;
    tEcrRptSharp410PLUZero2A zero;
    tEcrRptSharp410PLUStock stock;
    const int pluPoll = storeRows(plu, columns, rows);
    const int zeroPoll = storeRows(zero, columns, rows);
    // The stock report has no amounts at all: its skip goes by the Stock column, where 7 stays and
    // 0 is dropped.
    const int stockPoll = storeRows(stock, {"PLUCode", "Description", "Stock"}, {{1.0, "BREAD", 7.0}, {2.0, "SODA", 0.0}});
    const QString skipped = print(plu, pluPoll, true);
    EXPECT_TRUE(skipped.contains("BREAD") && skipped.contains("SODA")) << skipped.toStdString();
    EXPECT_FALSE(skipped.contains("MILK")) << skipped.toStdString();
    const QString zeroSales = print(zero, zeroPoll, true);
    EXPECT_TRUE(zeroSales.contains("PLU Zero Sales") && zeroSales.contains("MILK")) << zeroSales.toStdString();
    const QString stocks = print(stock, stockPoll, true);
    EXPECT_TRUE(stocks.contains("BREAD")) << stocks.toStdString();
    EXPECT_FALSE(stocks.contains("SODA")) << stocks.toStdString();
}

// The names come from the programming tables of the machine the poll came from, whichever
// machine is selected on screen.
TEST_F(Sharp410SalesPrintTest, PluLinesPrintWithTheNamesOfTheirPollsMachine)
{
    // REG1 stays the selected machine throughout, so a lookup that used the selection would find
    // neither the department name nor the price stored here.
    const tMachineContext second = tMachineContext::Of("REG2");
    {
        auto departments = second.OpenPrgTable(tEcrPrgSharp410Dept());
        departments->append();
        departments->setValue("DeptNumber", 5);
        departments->setValue("Description", "PRODUCE");
        departments->post();
        auto plus = second.OpenPrgTable(tEcrPrgSharp410PLU());
        plus->append();
        plus->setValue("PLUCode", 101.0);
        plus->setValue("Price1", 7.25);
        plus->post();
    }
    PollSpec fromSecond;
    fromSecond.machineId = "REG2";
    tEcrRptSharp410PLUByDept byDept;
    // Department 9 has no programming row on REG2; its item CHIPS must print all the same, so a
    // missing name may not drop the line.
    const int byDeptPoll = storeRows(byDept, {"DeptNumber", "PLUCode", "Description", "Amount"},
                                     {{5, 101.0, "COLA", 12.0}, {9, 102.0, "CHIPS", 4.0}}, fromSecond);
    const QString departments = print(byDept, byDeptPoll, false);
    EXPECT_TRUE(departments.contains("PRODUCE") && departments.contains("CHIPS")) << departments.toStdString();

    fromSecond.info3 = -1;   // consolidated
    tEcrRptSharp410PLU plu;
    const int pluPoll = storeRows(plu, {"PLUCode", "Description", "Amount"}, {{101.0, "COLA", 12.0}}, fromSecond);
    // The department report has already printed to this path; removing its PDF keeps the check
    // below from reading old text if the second print writes nothing.
    QFile::remove(pdf);
    plu.PrintReport(1, PollContext{pluPoll, false, -1, 0});
    const QString consolidated = pdfText(pdf);
    // The stored row has no price column, so $7.25 can only come from the PLU programmed on REG2.
    EXPECT_TRUE(consolidated.contains("$7.25")) << consolidated.toStdString();
    EXPECT_EQ(CurrentMachine->MachineId(), "REG1") << "the machine on screen stays selected";
}

// Four rows of one PBLU: a header with the cashier alone, a balance, a subtotal of zero and a line
// with a quantity but no amount. Zero Skip must keep the last, since an empty amount beside a
// quantity of 4 is still something to show.
TEST_F(Sharp410SalesPrintTest, PbluWithZeroSkipLeavesOutTheHeadersAndEmptyTotals)
{
    tEcrRptSharp410PBLU pblu;
    const int id = storeRows(pblu, {"PBLU", "Number", "CashierName", "Description", "Amount", "Quantity"},
                             {{12, 0, "ANNIE", QVariant(), QVariant(), QVariant()},
                              {12, 8, "ANNIE", "Previous Balance", 12.345, QVariant()},
                              {12, 9, "ANNIE", "Gross MDSE SBTL", 0, QVariant()},
                              {12, 44, "ANNIE", "Sales Qty", QVariant(), 4}});
    const QString all = print(pblu, id, false);
    EXPECT_TRUE(all.contains("Gross MDSE SBTL")) << all.toStdString();
    const QString skipped = print(pblu, id, true);
    EXPECT_TRUE(skipped.contains("Previous Balance") && skipped.contains("Sales Qty")) << skipped.toStdString();
    EXPECT_FALSE(skipped.contains("Gross MDSE SBTL")) << skipped.toStdString();
    // The cashier's name prints once a row, so counting it counts the rows: four in full, two
    // after the header and the zero subtotal are gone.
    EXPECT_EQ(all.count("ANNIE"), 4) << all.toStdString();
    EXPECT_EQ(skipped.count("ANNIE"), 2) << "the header row is left out too\n" << skipped.toStdString();
}

// One stored poll serves both the print and the graph, so the two are checked against the same 48
// half hours.
TEST_F(Sharp410SalesPrintTest, HourlyPrintsTheAveragePerCustomerAndGraphsEveryPeriod)
{
    QList<QVariantList> periods;
    // Period 1 gets 25.00 from 4 customers, period 2 gets 7.50 from none, and every later period p
    // gets p dollars from 1 customer.
    for (int p = 1; p <= 48; ++p)
        periods << QVariantList{p, tEcrRptSharp410Hourly::PeriodLabel(p, false), p == 1 ? 25.0 : p == 2 ? 7.5 : 1.0 * p,
                                p == 1 ? 4 : p == 2 ? 0 : 1};
    tEcrRptSharp410Hourly2A hourly;
    const int id = storeRows(hourly, {"Hour", "Description", "Amount", "Quantity"}, periods);
    const QString text = print(hourly, id, false);
    EXPECT_TRUE(text.contains("Avg./Customer")) << text.toStdString();
    EXPECT_TRUE(text.contains("Total Hourly Sales:")) << text.toStdString();
    // The lambda takes the name of the helper it calls, hence the namespace written out inside it.
    const auto lineOf = [&](const QString& label) { return pollstest::lineOf(text, label); };
    // 25.00 by 4 customers is 6.25.
    EXPECT_TRUE(lineOf("0:00 - 0:30").endsWith("$6.25")) << lineOf("0:00 - 0:30").toStdString();
    // Periods 3 to 48 add up to 1,173.00 (1,176 less 1 and 2); with 25.00 and 7.50 that makes
    // 1,205.50.
    EXPECT_TRUE(lineOf("Total Hourly Sales:").contains("$1,205.50")) << lineOf("Total Hourly Sales:").toStdString();
    // An amount with no customers must print an average of zero instead of dividing by zero.
    EXPECT_TRUE(lineOf("0:30 - 1:00").endsWith(" $0.00")) << lineOf("0:30 - 1:00").toStdString();
    // Amounts under a dollar keep the zero before the point.
    EXPECT_FALSE(text.contains("$.")) << text.toStdString();

    std::unique_ptr<TfrmBaseGraph> graph(PollReportWindows::makeGraph(hourly, PollContext{id, false, 0, 0}));
    ASSERT_NE(dynamic_cast<TfrmEcrRptSharp410HourlyGraph*>(graph.get()), nullptr);
    EXPECT_EQ(graph->windowTitle(), "Hourly Sales Information");
    EXPECT_EQ(graph->chart()->title(), "Hourly Sales");
    int bars = 0;
    // A bar series counts its bar sets, not the values in them, so 48 here means that each period
    // has a set of its own, which is what lets it have its own colour.
    for (QAbstractSeries* series : graph->chart()->series())
        if (auto* barSeries = qobject_cast<QAbstractBarSeries*>(series))
            bars += barSeries->count();
    EXPECT_EQ(bars, 48) << "a bar of its own colour for each period";
    // the left axis shows dollars: each tick labelled "$#,##0.###"
    const QList<QAbstractAxis*> left = graph->chart()->axes(Qt::Vertical);
    ASSERT_EQ(left.size(), 1);
    auto* dollars = qobject_cast<QCategoryAxis*>(left[0]);
    ASSERT_NE(dollars, nullptr);
    const QStringList ticks = dollars->categoriesLabels();
    ASSERT_GE(ticks.size(), 2);
    EXPECT_EQ(ticks.first(), "$0");
    // A category axis shows plain texts, so each label is compared with the value at which its
    // category ends, to prove that text and position agree.
    for (const QString& tick : ticks)
        EXPECT_EQ(tick, DisplayFormat::formatFloat("$#,##0.###", dollars->endValue(tick)));
    // The tallest bar is period 48 with 48.00, above the 25.00 of period 1.
    EXPECT_GE(dollars->max(), 48.0) << "the highest bar fits";
    // Grabbing the window makes it paint itself once, which the checks on the chart's data do not.
    graph->resize(800, 480);
    EXPECT_FALSE(graph->grab().isNull());
}

// Grand totals do not add up over polls: a consolidated transaction report shows those of the
// last poll it summed, a single poll its own, and a grand-total row with nothing to show in
// their place keeps its own amount, never the row's before it.
TEST_F(Sharp410SalesPrintTest, ConsolidatedTransactionsShowTheLastPollsGrandTotals)
{
    tEcrRptSharp410Trans trans;
    // "Current GT 2" is stored empty in every poll, and it follows a row that has a total, so a
    // value carried over from the row before would show.
    const auto storePoll = [&](double grandTotal, double net, const PollSpec& spec) {
        return storeRows(trans, {"Label", "Description", "Amount", "Quantity"},
                         {{1.0, "Current GT 1", grandTotal, QVariant()},
                          {2.0, "Current GT 2", QVariant(), QVariant()},
                          {12289.0, "NET1", net, 3.0}},
                         spec);
    };
    // This poll is only there to be summed; its id is not needed, as the last poll is the next
    // one.
    storePoll(1000.0, 10.0, {});
    const int last = storePoll(2000.0, 20.0, {});
    PollSpec consolidated;
    consolidated.info3 = -1;
    // The consolidated poll is stored ready summed: 1,000 and 2,000 give 3,000, a figure that
    // means nothing for a grand total, while NET1's 10 and 20 rightly give 30.
    const int sum = storePoll(3000.0, 30.0, consolidated);

    const QString single = print(trans, PollContext{last, false, 0, 0});
    EXPECT_TRUE(lineOf(single, "Current GT 1").endsWith("$2,000.00")) << single.toStdString();
    EXPECT_TRUE(lineOf(single, "NET1").contains("$20.00")) << single.toStdString();

    // The last argument names the poll whose grand totals replace the sums.
    const QString cons = print(trans, PollContext{sum, false, -1, last});
    EXPECT_TRUE(cons.contains("Consolidated Transaction")) << cons.toStdString();
    EXPECT_TRUE(lineOf(cons, "Current GT 1").endsWith("$2,000.00")) << cons.toStdString();
    EXPECT_FALSE(cons.contains("$3,000.00")) << cons.toStdString();
    EXPECT_TRUE(lineOf(cons, "NET1").contains("$30.00")) << "the other rows are the sums\n" << cons.toStdString();
    EXPECT_FALSE(lineOf(cons, "Current GT 2").contains("$")) << "the last poll's is empty too\n" << cons.toStdString();

    // With 0 for the last poll there is nothing to take totals from, so the row keeps its stored
    // 3,000.00 and the empty one stays empty.
    const QString unknownLast = print(trans, PollContext{sum, false, -1, 0});
    EXPECT_TRUE(lineOf(unknownLast, "Current GT 1").endsWith("$3,000.00")) << unknownLast.toStdString();
    EXPECT_FALSE(lineOf(unknownLast, "Current GT 2").contains("$")) << unknownLast.toStdString();
}

// Two hourly polls consolidated: each half hour's amount and customers added up, its average
// a customer worked out from those sums (40.00 by 5, not 6.25 + 15.00).
TEST_F(Sharp410SalesPrintTest, AConsolidatedHourlyAveragesItsSummedAmountsNotTheAverages)
{
    tEcrRptSharp410Hourly hourly;
    const QStringList columns{"Hour", "Description", "Amount", "Quantity"};
    const QString first = tEcrRptSharp410Hourly::PeriodLabel(1, false), second = tEcrRptSharp410Hourly::PeriodLabel(2, false);
    PollSpec later;
    // The second poll is dated a day later, so the two differ in date and their order is plain.
    later.pollDate = later.pollDate.addDays(1);
    const int a = storeRows(hourly, columns, {{1, first, 25.0, 4}, {2, second, 9.0, 3}});
    // The second half hour gets a refund of 1.50 with no customers: it must lower the sum without
    // adding to the count.
    const int b = storeRows(hourly, columns, {{1, first, 15.0, 1}, {2, second, -1.5, 0}}, later);
    const auto [summed, cons] = consolidateAll(reportFolder(), hourly, "REG1");
    // Both polls must have gone into the sum, the older first, or the figures below prove nothing.
    ASSERT_EQ(summed, (QList<int>{a, b}));
    const QString text = PollsTestBed::print(hourly, PollContext{cons, false, -1, b});
    EXPECT_TRUE(text.contains("Consolidated Hourly")) << text.toStdString();
    EXPECT_EQ(lineOf(text, first), first + " $40.00 5 $8.00") << text.toStdString();
    // 9.00 less 1.50 is 7.50, by 3 customers 2.50.
    EXPECT_EQ(lineOf(text, second), second + " $7.50 3 $2.50") << text.toStdString();
    // The total line adds up the summed rows: 40.00 and 7.50, 5 customers and 3.
    EXPECT_TRUE(lineOf(text, "Total Hourly Sales:").contains("$47.50 8")) << text.toStdString();
}
