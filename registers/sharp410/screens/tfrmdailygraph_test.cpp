// A stored Daily Net poll printed through its shipped template (and the "Cons" form for a
// consolidated poll) to PDF, and graphed as a pie, offscreen.
#include "registers/sharp410/reports/daily.h"
#include "registers/sharp410/screens/tfrmdailygraph.h"
#include "registers/sharp410/tecrsharp410.h"

#include "engine/pollcontext.h"
#include "registers/sharp/sharpfamily.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/reporterror.h"
#include "shell/report/templatecatalog.h"

#include <QChart>
#include <QPieSeries>
#include <QPieSlice>
#include <QRegularExpression>

void RegisterSharp410Screens();
void RegisterSharp410Templates(TemplateCatalog& catalog);

namespace dailygraphtest {

using namespace pollstest;

// Prepares a home folder with templates and an empty Daily Net table, so that each test can store
// polls and then print or graph them through the registered report classes.
class DailyNetPrintTest : public PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
        RegisterSharp410Screens();
        TemplateCatalog catalog;
        RegisterSharp410Templates(catalog);
        // The templates are written to disk because printing reads them from this folder; the
        // first test deletes one of them to provoke the error.
        catalog.writeAll(home.filePath("Templates"));
        ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), daily.GetFieldDefs(), daily.GetIndexDefs(), daily.GetTableName()));
    }

    // A Daily Net poll of three days, the second without sales.
    int addDailyPoll(const QVariant& info3 = {})
    {
        // An info3 of -1 marks the stored poll as consolidated; left out, the poll is an ordinary
        // one.
        PollSpec spec;
        spec.info3 = info3;
        return storeRows(daily, {"Day", "Date", "Amount", "Quantity"},
                         {{1, QDate(2026, 12, 1), 1234.5, 37}, {2, QDate(2026, 12, 2), 0, 0}, {3, QDate(2026, 12, 3), 98.76, 4}},
                         spec);
    }

    tEcrRptSharp410Daily daily;
};

}  // namespace dailygraphtest

using namespace dailygraphtest;

TEST_F(DailyNetPrintTest, PrintsThePollWithZeroSkipAndTheConsolidatedForm)
{
    const int id = addDailyPoll();
    for (const bool zeroSkip : {false, true}) {
        SCOPED_TRACE(zeroSkip);
        // Removes the previous round's output, so the text checked below can only come from this
        // print.
        QFile::remove(pdf);
        // With zero skip off, day 2 with its amount and quantity of 0 must have a line; with it
        // on, the line must be missing.
        daily.PrintReport(1, PollContext{id, zeroSkip, 0, 0});
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains("Daily Net Sales")) << text.toStdString();
        EXPECT_TRUE(text.contains("$1,234.50")) << text.toStdString();
        // Matched as the day's line: the page header prints today's date, which may be this one.
        EXPECT_EQ(text.contains(QRegularExpression(R"((?m)^\s*2\s+12/2/2026)")), !zeroSkip) << text.toStdString();
    }

    const int consolidated = addDailyPoll(-1);
    QFile::remove(pdf);
    daily.PrintReport(1, PollContext{consolidated, false, -1, 0});
    EXPECT_TRUE(pdfText(pdf).contains("Consolidated")) << pdfText(pdf).toStdString();

    // Without the Cons template the same print must fail with a template error, which also shows
    // that a consolidated poll does not fall back on the ordinary form.
    QFile::remove(home.filePath("Templates/ConsSharp410Daily.rtm"));
    try {
        daily.PrintReport(1, PollContext{consolidated, false, -1, 0});
        ADD_FAILURE() << "printed without its template";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.isTemplateProblem()) << e.message().toStdString();
    }
}

TEST_F(DailyNetPrintTest, GraphsThePollsDaysAsAPie)
{
    const int id = addDailyPoll();
    {
        // Adds a fourth, very small day under the same poll id, written straight to the report
        // table. The block closes the table before the graph reads it.
        platform::Table rows(reportFolder(), daily.GetTableName());
        rows.open();
        rows.append();
        rows.setValue("PollId", id);
        rows.setValue("Day", 4);
        rows.setValue("Date", QDate(2026, 12, 4));
        rows.setValue("Amount", 5.0);
        rows.post();
    }
    std::unique_ptr<TfrmBaseGraph> graph(PollReportWindows::makeGraph(daily, PollContext{id, false, 0, 0}));
    ASSERT_NE(dynamic_cast<TfrmEcrRptSharp410DailyGraph*>(graph.get()), nullptr);
    EXPECT_EQ(graph->windowTitle(), "Daily Sales Information");
    EXPECT_EQ(graph->chart()->title(), "Daily Net Sales");
    ASSERT_EQ(graph->chart()->series().size(), 1);
    const auto* pie = qobject_cast<QPieSeries*>(graph->chart()->series().first());
    ASSERT_NE(pie, nullptr);
    // The net is 1234.5 + 0 + 98.76 + 5 = 1338.26, and 2 % of it is about 26.77. The days with 0
    // and 5 fall below that and merge, leaving two dated slices and "Other".
    ASSERT_EQ(pie->count(), 3) << "the days below 2 % of the net share the slice \"Other\"";
    EXPECT_DOUBLE_EQ(pie->sum(), 1234.5 + 98.76 + 5);
    // The graph's value format drops trailing zeros, so the amount reads $1,234.5 here but
    // $1,234.50 in the printed report.
    EXPECT_EQ(pie->slices()[0]->label(), "12/1/2026 $1,234.5");
    EXPECT_EQ(pie->slices()[1]->label(), "12/3/2026 $98.76");
    EXPECT_EQ(pie->slices()[2]->label(), "Other $5");
    // Grabbing the window forces it to be painted, so drawing is exercised too and not just the
    // series data.
    graph->resize(640, 480);
    EXPECT_FALSE(graph->grab().isNull());

    // With the table's file gone, makeGraph must throw a ReportError that carries a message. The
    // unique_ptr frees the window should one be returned after all.
    QFile::remove(reportFolder() + "/tEcrRptSharp410Daily.dat");
    try {
        std::unique_ptr<TfrmBaseGraph>(PollReportWindows::makeGraph(daily, PollContext{id, false, 0, 0}));
        ADD_FAILURE() << "a graph without its table";
    } catch (const ReportError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}
