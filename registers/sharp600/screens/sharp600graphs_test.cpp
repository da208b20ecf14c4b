// Stored Sharp 600 polls printed through their shipped templates (the "Cons" form for a
// consolidated poll) to PDF, and graphed as bars, offscreen.
#include "registers/sharp600/reports/daily.h"
#include "registers/sharp600/reports/dept.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/reports/dynupc.h"
#include "registers/sharp600/reports/plu.h"
#include "registers/sharp600/screens/sharp600graphs.h"

#include "engine/pollcontext.h"
#include "registers/sharp/sharpfamily.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/templatecatalog.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QRegularExpression>

// Declared here by hand rather than through a header, so these signatures must stay equal to those
// of the definitions.
void RegisterSharp600Family();
void RegisterSharp600Screens();
void RegisterSharp600Templates(TemplateCatalog& catalog);

namespace sharp600graphstest {

using namespace pollstest;

class Sharp600PrintTest : public PollsTestBed {
protected:
    // Registers the families and screens the tests draw on, then writes the shipped templates into
    // the test's own home folder. The base SetUp runs first, and the templates must be there
    // before a test prints.
    void SetUp() override
    {
        PollsTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp600Family();
        RegisterSharp600Screens();
        TemplateCatalog catalog;
        RegisterSharp600Templates(catalog);
        catalog.writeAll(home.filePath("Templates"));
    }

    // A consolidated poll's spec.
    static PollSpec consolidatedPoll()
    {
        PollSpec spec;
        // The tests pass the same -1 as the third value of the PollContext when they print such a
        // poll.
        spec.info3 = -1;
        return spec;
    }

    // The values of the chart's bars, in order.
    static QList<double> bars(const TfrmBaseGraph& graph)
    {
        // Walks every set of every bar series and leaves out values of 0. A bar of amount 0
        // therefore never shows in this list; a test that must prove its absence has to look at
        // the legend as well.
        QList<double> values;
        for (QAbstractSeries* s : graph.chart()->series())
            if (auto* b = qobject_cast<QAbstractBarSeries*>(s))
                for (QBarSet* set : b->barSets())
                    for (int i = 0; i < set->count(); ++i)
                        if (set->at(i) != 0)
                            values << set->at(i);
        return values;
    }
};

}  // namespace sharp600graphstest

using namespace sharp600graphstest;

// Four half-hour periods cover the cases: 1 and 4 have sales, 2 has a quantity without an amount,
// 3 has nothing. The print with zero skip may drop period 3 only, while the graph drops 2 and 3.
TEST_F(Sharp600PrintTest, HourlyZeroSkipKeepsCountsTheGraphOnlyAmounts)
{
    tEcrRptSharp600Hourly hourly;
    const QStringList columns = {"Period", "Hour", "Amount", "Quantity", "GuestCount"};
    const int id = storeRows(hourly, columns,
                             {{1, QTime(0, 0), 12.5, 2, 1}, {2, QTime(0, 30), 0.0, 3, 0}, {3, QTime(1, 0), 0.0, 0, 0},
                              {4, QTime(1, 30), 40.25, 5, 2}});
    for (const bool zeroSkip : {false, true}) {
        SCOPED_TRACE(zeroSkip);
        // Removes the last print, so the text read below can only come from this pass.
        QFile::remove(pdf);
        hourly.PrintReport(1, PollContext{id, zeroSkip, 0, 0});
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains("$40.25")) << text.toStdString();
        // (?m) lets ^ match at each line's start, so the 2 is the period's number at the head of
        // its line. The hour may read 12:30 or 0:30.
        EXPECT_TRUE(text.contains(QRegularExpression(R"((?m)^\s*2\s+(12|0):30)"))) << "amount 0, quantity 3 stays";
        // Matched as period 3's line: the page header prints the clock, which may read "1:00" too.
        const QRegularExpression emptyPeriod(R"((?m)^\s*3\s+1:00)");
        // Expects period 3 exactly when zero skip is off, so one line checks both passes.
        EXPECT_EQ(text.contains(emptyPeriod), !zeroSkip) << text.toStdString();
    }

    // The context has zero skip off, so the missing periods below are the work of the graph's own
    // filter.
    std::unique_ptr<TfrmBaseGraph> graph(PollReportWindows::makeGraph(hourly, PollContext{id, false, 0, 0}));
    // Stops the test if no graph, or another report's graph, was made; the lines below use the
    // pointer.
    ASSERT_NE(dynamic_cast<TfrmEcrRptSharp600HourlyGraph*>(graph.get()), nullptr);
    EXPECT_EQ(graph->windowTitle(), "Hourly Sales Information");
    EXPECT_EQ(graph->chart()->title(), "Hourly Sales");
    EXPECT_TRUE(graph->chart()->titleFont().bold() && graph->chart()->titleFont().italic());
    EXPECT_EQ(bars(*graph), (QList<double>{12.5, 40.25})) << "periods without an amount have no bar";
    QStringList legend;
    for (QLegendMarker* m : graph->chart()->legend()->markers())
        legend << m->label();
    // Two entries for four stored rows show that the empty periods were filtered out and not just
    // drawn with height 0. Times follow "h:mm AP", so 0:00 reads 12:00 AM.
    EXPECT_EQ(legend, (QStringList{"12:00 AM  $12.50", "1:30 AM  $40.25"})) << "the hours without seconds";
}

// Zero Skip drops a Dynamic UPC row only when all eight counters are 0: a row with a refund
// count alone stays.
TEST_F(Sharp600PrintTest, DynamicUpcZeroSkipTestsEveryCounter)
{
    tEcrRptSharp600DynUpc dyn;
    const QStringList columns = {"Number", "Level", "PLUCode", "Description", "Amount", "Quantity", "RefundQuantity",
                                 "NetAmount"};
    // APPLES has sales, PEARS only a refund quantity of 1, and PLUMS nothing, so PLUMS is the one
    // row zero skip may drop.
    const int id = storeRows(dyn, columns,
                             {{1, 1, 12345, "APPLES", 10.0, 2, 0, 10.0}, {2, 1, 23456, "PEARS", 0.0, 0, 1, 0.0},
                              {3, 1, 34567, "PLUMS", 0.0, 0, 0, 0.0}});
    for (const bool zeroSkip : {false, true}) {
        SCOPED_TRACE(zeroSkip);
        QFile::remove(pdf);
        dyn.PrintReport(1, PollContext{id, zeroSkip, 0, 0});
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains("APPLES")) << text.toStdString();
        EXPECT_TRUE(text.contains("PEARS")) << text.toStdString();
        EXPECT_EQ(text.contains("PLUMS"), !zeroSkip) << text.toStdString();
    }
    // A consolidated poll of the same report must print through its other form, which is
    // recognised by the word "Consolidated" in the text.
    const int cons = storeRows(dyn, columns, {{1, 1, 12345, "APPLES", 20.0, 4, 0, 20.0}}, consolidatedPoll());
    QFile::remove(pdf);
    dyn.PrintReport(1, PollContext{cons, false, -1, 0});
    EXPECT_TRUE(pdfText(pdf).contains("Consolidated")) << pdfText(pdf).toStdString();
}

TEST_F(Sharp600PrintTest, DepartmentsPrintPlainAndConsolidatedAndGraphAsBars)
{
    // Takes one report through a plain print, a consolidated print and its graph, then checks the
    // group graph for the settings in which its spec differs.
    tEcrRptSharp600Dept dept;
    const QStringList columns = {"Department", "Description", "Amount", "Quantity"};
    const QList<QVariantList> rows = {{1, "GROCERY", 10.0, 3}, {2, "DAIRY", 2.5, 1}};
    const int id = storeRows(dept, columns, rows);
    QFile::remove(pdf);
    dept.PrintReport(1, PollContext{id, false, 0, 0});
    EXPECT_TRUE(pdfText(pdf).contains("GROCERY")) << pdfText(pdf).toStdString();

    // Stored as a second poll with an id of its own, so the plain poll's rows remain for the graph
    // below.
    const int cons = storeRows(dept, columns, {{1, "GROCERY", 20.0, 6}}, consolidatedPoll());
    QFile::remove(pdf);
    dept.PrintReport(1, PollContext{cons, false, -1, 0});
    EXPECT_TRUE(pdfText(pdf).contains("Consolidated")) << pdfText(pdf).toStdString();

    std::unique_ptr<TfrmBaseGraph> graph(PollReportWindows::makeGraph(dept, PollContext{id, false, 0, 0}));
    ASSERT_NE(dynamic_cast<TfrmEcrRptSharp600DeptGraph*>(graph.get()), nullptr);
    EXPECT_EQ(graph->windowTitle(), "Department Sales Information");
    EXPECT_TRUE(graph->chart()->titleFont().bold() && graph->chart()->titleFont().italic());
    // Both departments have an amount, so each row gives a bar, in the order stored.
    EXPECT_EQ(bars(*graph), (QList<double>{10.0, 2.5}));
    // shaded bars at 80 percent of their width; the legend names each with its amount
    QStringList legend;
    for (QLegendMarker* m : graph->chart()->legend()->markers())
        legend << m->label();
    // The label is the Department number and not the Description: "1" and not "GROCERY", with the
    // amount in the money format.
    EXPECT_EQ(legend, (QStringList{"1  $10.00", "2  $2.50"}));
    // value(0) gives a null pointer on an empty list, so a chart without series ends at the
    // assertion below and does not crash.
    auto* shaded = qobject_cast<QAbstractBarSeries*>(graph->chart()->series().value(0));
    ASSERT_NE(shaded, nullptr);
    EXPECT_DOUBLE_EQ(shaded->barWidth(), 0.8);
    EXPECT_EQ(shaded->barSets().value(0)->brush().style(), Qt::LinearGradientPattern);

    tEcrRptSharp600DeptGrp groups;
    // A single group is enough here, since only the series' settings are checked and not its bars.
    const int g = storeRows(groups, {"DeptGroupNum", "Index", "DeptGroupName", "Amount", "Quantity"}, {{5, 0, "FOOD", 12.5, 4}});
    std::unique_ptr<TfrmBaseGraph> groupGraph(PollReportWindows::makeGraph(groups, PollContext{g, false, 0, 0}));
    ASSERT_NE(dynamic_cast<TfrmEcrRptSharp600DeptGroupGraph*>(groupGraph.get()), nullptr);
    EXPECT_EQ(groupGraph->chart()->title(), "Department Group Sales");
    // its marks, hidden, would give each group's share; its bars are plain
    ASSERT_EQ(groupGraph->seriesList().size(), 1);
    // A reference into the list the graph holds, so groupGraph must outlive it.
    const GraphSeries& groupBars = groupGraph->seriesList().at(0);
    EXPECT_EQ(groupBars.markStyle, GraphSeries::MarkStyle::LabelAndPercent);
    EXPECT_FALSE(groupBars.showMarks);
    EXPECT_FALSE(groupBars.gradientBars);
}

// Zero Skip on a PLU print keeps a row whose only counter is a refund quantity, and drops a
// row of zeros.
TEST_F(Sharp600PrintTest, PluZeroSkipKeepsARefundOnlyRow)
{
    // Runs the same rows through both PLU reports, each with zero skip off and on: four prints in
    // all.
    for (const bool byDept : {false, true}) {
        SCOPED_TRACE(byDept ? "By Dept" : "PLU/UPC");
        // Held by the base class, so one test body serves both; PrintReport and the column names
        // are the same for the two.
        std::unique_ptr<tEcrRptSharp600Plu> plu =
            byDept ? std::make_unique<tEcrRptSharp600PluByDept>() : std::make_unique<tEcrRptSharp600Plu>();
        const QStringList columns = {"Level", "PLUCode", "Type", "Description", "Amount", "Quantity", "RefundQuantity"};
        // The refund quantity is -1, so a test for counters above 0 would wrongly drop REFUNDED;
        // only a test for unequal to 0 keeps it.
        const int id = storeRows(*plu, columns,
                                 {{1, 111, "PLU", "SOLD", 12.5, 2, 0}, {1, 777, "PLU", "REFUNDED", 0.0, 0, -1},
                                  {1, 888, "PLU", "NOTHING", 0.0, 0, 0}});
        for (const bool zeroSkip : {false, true}) {
            SCOPED_TRACE(zeroSkip);
            QFile::remove(pdf);
            plu->PrintReport(1, PollContext{id, zeroSkip, 0, 0});
            const QString text = pdfText(pdf);
            EXPECT_TRUE(text.contains("SOLD")) << text.toStdString();
            EXPECT_TRUE(text.contains("REFUNDED")) << text.toStdString();
            EXPECT_EQ(text.contains("NOTHING"), !zeroSkip) << text.toStdString();
        }
    }
}

// A consolidated PLU poll of machine REG2 prints the price names of REG2's PLU table, found
// by the poll's machine alone: the machine on screen plays no part.
TEST_F(Sharp600PrintTest, AConsolidatedPluPollNamesItsLevelsFromItsOwnMachine)
{
    tEcrPrgSharp600PLU plu;
    // Both machines get the same PLU code and description and differ only in PriceName2, so the
    // name printed tells which machine's table was read.
    for (const auto& [machine, large] : {std::pair{"REG1", "LARGE OF ONE"}, std::pair{"REG2", "LARGE OF TWO"}}) {
        const std::unique_ptr<platform::Table> table = tMachineContext(machine).OpenPrgTable(plu);
        ASSERT_NE(table, nullptr);
        // The values go into the appended row and are stored by post.
        table->append();
        table->setValue("PLUCode", 1234);
        table->setValue("Type", 0);
        table->setValue("PluIndex", 1);
        table->setValue("Description", "COFFEE");
        table->setValue("PriceName2", large);
        table->post();
    }
    tEcrRptSharp600Plu report;
    PollSpec ofReg2 = consolidatedPoll();
    // The poll's own record carries the machine; the context passed to PrintReport below names
    // none.
    ofReg2.machineId = QStringLiteral("REG2");
    // Two levels of one PLU with different amounts, so an amount is enough to find a level's line
    // in the print.
    const int cons = storeRows(report, {"Level", "PLUCode", "Type", "Amount", "Quantity"},
                               {{1, 1234.0, "PLU", 20.0, 8}, {2, 1234.0, "PLU", 12.0, 4}}, ofReg2);
    QFile::remove(pdf);
    report.PrintReport(1, PollContext{cons, false, -1, cons});
    const QString text = pdfText(pdf);
    // $12.00 stands on the level 2 line only, and that level takes its name from PriceName2.
    EXPECT_TRUE(lineOf(text, "$12.00").contains("LARGE OF TWO")) << text.toStdString();
    // Searches the whole text, so REG1's name may not turn up on any other line either.
    EXPECT_FALSE(text.contains("LARGE OF ONE")) << text.toStdString();
}
