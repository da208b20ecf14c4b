/*
 * Checks a graph window from the rows it is given to the Qt chart it draws. A test hands the
 * window a row source and one or more series, calls refreshChart(), then reads the result back
 * from the chart's series, legend, axes or grabbed pixels. Adding or clearing a series does not
 * stand in for that call, so the tests refresh after changing the list. Buttons that open a modal
 * dialog are clicked only after an answer has been given to the scripted dialog service, since the
 * click does not return until the dialog is done.
 */
#include "shell/report/tfrmbasegraph.h"

#include "platform/desktop/scripteddialogs.h"
#include "shell/report/report.h"
#include "shell/report/reportdatasource.h"
#include "shell/report/reporterror.h"
#include "shell/report/tdglgraphsetup.h"

#include <QBarSeries>
#include <QStackedBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPointer>
#include <QAbstractAxis>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The amounts add up to 400, which the tests rely on: 120 / 400 is 30 %, 80 / 400 is 20 % and 200
// / 400 is 50 %. Changing a row changes those expected marks, sums and legends.
RowsDataSource departmentSales()
{
    return RowsDataSource({"Department", "Amount", "Quantity"},
                          {{"Bakery", 120.0, 10}, {"Dairy", 80.0, 4}, {"Produce", 200.0, 25}});
}

// Samples every second pixel in both directions, so the result is about a quarter of the true
// area. Only exact matches count: edge pixels blended with the background are left out.
int pixelsOf(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// The order of the members matters. They are destroyed in reverse, so `rows` outlives `graph`,
// which holds only a plain pointer to it, and `dialogs` outlives the `scoped` object built on it.
struct GraphTest : ::testing::Test {
    RowsDataSource rows = departmentSales();
    TfrmBaseGraph graph;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService scoped{dialogs};

    void SetUp() override
    {
        graph.setDataSource(&rows);
        graph.resize(640, 480);
    }
    // Grabs the chart view alone, without the buttons around it, so the image has the view's size
    // and not the window's. The window is shown first and stays open for the rest of the test.
    QImage render()
    {
        graph.show();
        return graph.DBChart1->grab().toImage();
    }
};

}  // namespace

TEST_F(GraphTest, RendersOffscreenWithTheSeriesAndLegendAsked)
{
    struct Case {
        GraphSeries::Kind kind;
        QStringList legend;
    };
    const Case cases[] = {
        {GraphSeries::Kind::Bar, {"Amount", "Quantity"}},   // one entry per series
        {GraphSeries::Kind::Pie, {"Bakery", "Dairy", "Produce"}},   // one entry per slice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // One window serves both cases, so the two bar series must go before the pie is added.
        graph.clearSeries();
        graph.addSeries({c.kind, "Amount", "Department", "Amount", QColor(200, 0, 0)});
        if (c.kind == GraphSeries::Kind::Bar)
            graph.addSeries({c.kind, "Quantity", "Department", "Quantity", QColor(0, 0, 200)});
        // A fresh options object replaces the window's whole set. It is set before the refresh, so
        // the title check also proves that rebuilding the chart keeps the title.
        GraphOptions options;
        options.title = "Department Sales";
        graph.setOptions(options);
        graph.refreshChart();

        QStringList legend;
        for (QLegendMarker* m : graph.chart()->legend()->markers())
            legend.append(m->label());
        EXPECT_EQ(legend, c.legend);
        EXPECT_TRUE(graph.chart()->legend()->isVisible());
        EXPECT_EQ(graph.chart()->title(), "Department Sales");
        const QImage image = render();
        EXPECT_EQ(image.size(), graph.DBChart1->size());
        if (c.kind == GraphSeries::Kind::Bar) {
            auto* bars = qobject_cast<QBarSeries*>(graph.chart()->series().value(0));
            ASSERT_NE(bars, nullptr);
            // Index 2 is the third row, Produce, so the bars follow the order of the rows.
            EXPECT_EQ(bars->barSets().value(0)->at(2), 200.0);
            EXPECT_GT(pixelsOf(image, QColor(200, 0, 0)), 100);   // the bars were drawn in their colour
            EXPECT_GT(pixelsOf(image, QColor(0, 0, 200)), 20);
        } else {
            auto* pie = qobject_cast<QPieSeries*>(graph.chart()->series().value(0));
            ASSERT_NE(pie, nullptr);
            // The slices carry the amounts themselves, not percentages: 120 + 80 + 200.
            EXPECT_DOUBLE_EQ(pie->sum(), 400.0);
        }
    }
}

// Bars coloured on their own: marks of label and percent give each row its share of the
// whole, the legend each row's value, and shaded bars a gradient to white at the width asked.
TEST_F(GraphTest, BarsColouredOnTheirOwnShowSharesValuesAndShades)
{
    GraphSeries bars(GraphSeries::Kind::Bar, "Sales", "Department", "Amount");
    bars.colorEach = true;
    bars.showMarks = true;
    bars.markStyle = GraphSeries::MarkStyle::LabelAndPercent;
    bars.legendValues = true;
    bars.valueFormat = "$#,##0.00";
    bars.gradientBars = true;
    bars.barWidth = 0.8;
    graph.addSeries(bars);
    graph.refreshChart();

    ASSERT_EQ(graph.chart()->series().size(), 1);
    // With a colour per row the bars come as a stacked series with a set for each row. Stacked
    // sets share the width of a category, where a plain bar series would put them side by side and
    // leave thin bars with gaps.
    auto* each = qobject_cast<QStackedBarSeries*>(graph.chart()->series().value(0));
    ASSERT_NE(each, nullptr);
    EXPECT_FALSE(each->isLabelsVisible()) << "the window draws these marks itself";
    EXPECT_DOUBLE_EQ(each->barWidth(), 0.8);
    for (QBarSet* set : each->barSets()) {
        EXPECT_EQ(set->brush().style(), Qt::LinearGradientPattern) << set->label().toStdString();
        EXPECT_EQ(set->brush().gradient()->stops().constLast().second, QColor(Qt::white));
    }
    EXPECT_EQ(graph.marks(), (QStringList{"Bakery 30%", "Dairy 20%", "Produce 50%"}));
    QStringList legend;
    for (QLegendMarker* m : graph.chart()->legend()->markers())
        legend << m->label();
    EXPECT_EQ(legend, (QStringList{"Bakery  $120.00", "Dairy  $80.00", "Produce  $200.00"}));
    EXPECT_FALSE(render().isNull());

    // marks of values are the bars' own; a refresh drops the drawn ones
    graph.clearSeries();
    // addSeries() stored a copy, so changing `bars` here does not reach the window until the list
    // is cleared and the series added again.
    bars.markStyle = GraphSeries::MarkStyle::Value;
    bars.gradientBars = false;
    graph.addSeries(bars);
    graph.refreshChart();
    EXPECT_TRUE(graph.marks().isEmpty());
    EXPECT_TRUE(qobject_cast<QStackedBarSeries*>(graph.chart()->series().value(0))->isLabelsVisible());
}

// A legend's value with no picture shows the figure whole, as a report prints it: never to six
// digits in exponent form ("1.23457e+06").
TEST_F(GraphTest, ALegendValueWithoutAPictureShowsTheFigureWhole)
{
    // 1234567.5 needs eight digits, so a six-digit default would spoil it; 80.0 must lose its
    // empty decimals, and -2.25 must keep its sign and both decimals.
    RowsDataSource days({"Day", "Amount"}, {{"Mon", 1234567.5}, {"Tue", 80.0}, {"Wed", -2.25}});
    // The window keeps only the pointer and outlives this local source, so the chart must not be
    // refreshed once the test body has ended.
    graph.setDataSource(&days);
    GraphSeries bars(GraphSeries::Kind::Bar, "Sales", "Day", "Amount");
    bars.colorEach = true;
    bars.legendValues = true;
    GraphSeries pie(GraphSeries::Kind::Pie, "Sales", "Day", "Amount");
    // Bars put two spaces between label and value, a pie one. The pie asks for no values, so its
    // drawn slices show the label alone, yet the row below zero still states its figure.
    const std::pair<GraphSeries, QStringList> cases[] = {
        {bars, {"Mon  1234567.5", "Tue  80", "Wed  -2.25"}},
        {pie, {"Mon", "Tue", "Wed -2.25 (below zero, not drawn)"}},
    };
    for (const auto& [series, expected] : cases) {
        graph.clearSeries();
        graph.addSeries(series);
        graph.refreshChart();
        QStringList legend;
        for (QLegendMarker* m : graph.chart()->legend()->markers())
            legend << m->label();
        EXPECT_EQ(legend, expected);
    }
}

TEST_F(GraphTest, ARefreshFreesTheAxesItReplaces)
{
    graph.addSeries({GraphSeries::Kind::Bar, "Amount", "Department", "Amount"});
    graph.refreshChart();
    // A QPointer turns null when its object is deleted, so the old axes can be checked after the
    // refresh without touching freed memory.
    QList<QPointer<QAbstractAxis>> before;
    for (QAbstractAxis* axis : graph.chart()->axes())
        before.append(axis);
    // With no axes at the start the loop below would pass without checking anything.
    ASSERT_FALSE(before.isEmpty());
    graph.refreshChart();
    // The test runs no event loop after the refresh, so axes merely queued with deleteLater()
    // would still be alive here and fail.
    for (const auto& axis : before)
        EXPECT_TRUE(axis.isNull());
    EXPECT_EQ(graph.chart()->axes().size(), before.size());
}

TEST_F(GraphTest, AnInactiveSeriesIsKeptButNotDrawn)
{
    graph.addSeries({GraphSeries::Kind::Pie, "Amount", "Department", "Amount"});
    GraphSeries bars(GraphSeries::Kind::Bar, "Amount", "Department", "Amount");
    bars.active = false;
    graph.addSeries(bars);
    graph.refreshChart();
    ASSERT_EQ(graph.chart()->series().size(), 1);
    EXPECT_NE(qobject_cast<QPieSeries*>(graph.chart()->series().value(0)), nullptr);
    EXPECT_TRUE(graph.chart()->axes().isEmpty()) << "no axes for bars not drawn";
    // seriesList() counts the inactive series too: it tells what was added, the chart what is
    // drawn.
    EXPECT_EQ(graph.seriesList().size(), 2);
}

// A figure below zero is no share: neither a slice of its own nor part of "Other"; its legend
// entry names it and says it is not drawn.
TEST_F(GraphTest, APieDrawsNoSliceForAFigureBelowZero)
{
    RowsDataSource periods({"Period", "Amount"}, {{"Lunch", 30.0}, {"Late", -2.5}, {"Dinner", 70.0}, {"Tea", 1.0}});
    graph.setDataSource(&periods);
    GraphSeries pie(GraphSeries::Kind::Pie, "Time Period Sales", "Period", "Amount");
    // For a pie the format alone brings the values into the legend; legendValues is not set here.
    pie.valueFormat = "$#,##0.00";
    // Zero turns the grouping off, so even Tea's share of about 1 % keeps its own slice.
    for (double otherBelow : {0.0, 5.0}) {
        SCOPED_TRACE(otherBelow);
        pie.otherBelowPercent = otherBelow;
        graph.clearSeries();
        graph.addSeries(pie);
        graph.refreshChart();
        auto* drawn = qobject_cast<QPieSeries*>(graph.chart()->series().value(0));
        ASSERT_NE(drawn, nullptr);
        QStringList legend;
        for (QLegendMarker* m : graph.chart()->legend()->markers())
            legend.append(m->label());
        // 5 % of the 101.00 drawn: Tea's 1.00 goes into "Other", Late's -2.50 never does
        const QStringList expected = otherBelow == 0
                                         ? QStringList{"Lunch $30.00", "Dinner $70.00", "Tea $1.00",
                                                       "Late -$2.50 (below zero, not drawn)"}
                                         : QStringList{"Lunch $30.00", "Dinner $70.00", "Other $1.00",
                                                       "Late -$2.50 (below zero, not drawn)"};
        EXPECT_EQ(legend, expected);
        // The sum is the same in both passes, 30 + 70 + 1, because "Other" takes over Tea's value
        // and -2.50 is never subtracted.
        EXPECT_DOUBLE_EQ(drawn->sum(), 101.0);
        for (QPieSlice* slice : drawn->slices())
            EXPECT_GE(slice->value(), 0.0) << slice->label().toStdString();
    }
}

TEST_F(GraphTest, ShowLegendFollowsTheBox)
{
    graph.addSeries({GraphSeries::Kind::Bar, "Amount", "Department", "Amount"});
    graph.refreshChart();
    render();
    // The box starts checked, so the first click clears it. The loop ends unchecked, which the
    // refresh below needs to show that a hidden legend stays hidden.
    for (bool checked : {false, true, false}) {
        graph.chkLegend->click();
        EXPECT_EQ(graph.chkLegend->isChecked(), checked);
        EXPECT_EQ(graph.chart()->legend()->isVisible(), checked);
    }
    graph.refreshChart();   // new data keeps the choice
    EXPECT_FALSE(graph.chart()->legend()->isVisible());
}

TEST_F(GraphTest, AdvancedOptionsWriteThroughAtOnce)
{
    graph.addSeries({GraphSeries::Kind::Bar, "Amount", "Department", "Amount"});
    graph.refreshChart();
    // The callback runs while the dialog is open, so its checks see the window change before
    // anything is accepted.
    dialogs.answerDialog([](QDialog& d) {
        // The cast is unchecked and relies on this button opening a TdglGraphSetup.
        auto& setup = static_cast<TdglGraphSetup&>(d);
        EXPECT_EQ(setup.windowTitle(), "Advanced Graph Options");
        EXPECT_EQ(setup.SeriesType, "Bar");
        EXPECT_EQ(setup.edtStep->value(), 8);   // starts from the chart's values
        setup.edtStep->setValue(0);
        EXPECT_EQ(setup.Graph->options().animatedZoomSteps, 5);   // 0 steps become 5
        setup.edtStep->setValue(3);
        EXPECT_EQ(setup.Graph->options().animatedZoomSteps, 3);
        setup.edtTitle->setPlainText("Weekly");
        EXPECT_EQ(setup.Graph->chart()->title(), "Weekly");
        setup.chkGradientVisible->click();
        EXPECT_EQ(setup.Graph->chart()->backgroundBrush().style(), Qt::LinearGradientPattern);
        // Zooming starts allowed, so this one click turns it off and takes the rubber band away.
        setup.chkAllowZoom->click();
        EXPECT_EQ(setup.Graph->DBChart1->rubberBand(), QChartView::NoRubberBand);
        return int(QDialog::Accepted);
    });
    graph.btnAdvOptioins->click();
    // If no dialog opened, the checks in the callback would never run; the recorded title proves
    // that it did.
    EXPECT_EQ(dialogs.dialogTitles, QStringList({"Advanced Graph Options"}));
    EXPECT_TRUE(graph.options().gradientVisible);
}

TEST_F(GraphTest, ExportsABitmapAndPrintsThroughTheDialog)
{
    QTemporaryDir dir;
    graph.addSeries({GraphSeries::Kind::Bar, "Amount", "Department", "Amount"});
    graph.refreshChart();
    render();

    const QString bmp = dir.filePath("graph.bmp");
    dialogs.answerFile({true, {bmp}, 1});
    graph.btnExport->click();
    EXPECT_EQ(QImage(bmp).size(), graph.DBChart1->size());
    EXPECT_EQ(dialogs.fileDialogs.value(0).defaultSuffix, "bmp");

    const QString pdf = dir.filePath("graph.pdf");
    // The hook is static and the lambda refers to the local `pdf`, so it must be cleared before
    // the test ends or later printing would use a dead reference.
    Report::setPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    // The refused print comes first, because the missing file can only be shown before the
    // accepted one writes it.
    dialogs.answerPrint(false);
    graph.btnPrint->click();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    dialogs.answerPrint(true);
    graph.btnPrint->click();
    Report::setPrinterSetup({});
    // QFileInfo reports size 0 for a missing file, so this covers both a file that was not written
    // and an empty one.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// At the size the window opens at, a month of days in one series shows every day on the
// axis as it is; a chart whose labels fit keeps its fonts as they were.
TEST_F(GraphTest, EveryDayOfAMonthShowsWholeOnTheAxis)
{
    QList<QVariantList> month;
    QStringList days;
    for (int day = 1; day <= 31; ++day) {
        month << QVariantList{day, day * 10.0};
        days << QString::number(day);
    }
    RowsDataSource daily({"Day", "Amount"}, month);
    const struct {
        ReportDataSource* rows;
        const char* label;
        QStringList shown;
    } charts[] = {{&rows, "Department", {"Bakery", "Dairy", "Produce"}}, {&daily, "Day", days}};
    for (const auto& c : charts) {
        SCOPED_TRACE(c.label);
        // A window of its own for each chart: the fixture's was resized to 640 x 480, and a font
        // made smaller for one chart must not carry over to the next.
        TfrmBaseGraph window;
        window.setDataSource(c.rows);
        window.addSeries({GraphSeries::Kind::Bar, "Amount", c.label, "Amount"});
        window.refreshChart();
        EXPECT_EQ(window.size(), TfrmBaseGraph::kShownSize);
        // Read before the window is shown, so before fitting to the shown layout can change the
        // font.
        const double before = window.chart()->axes(Qt::Horizontal).value(0)->labelsFont().pointSizeF();
        window.show();
        // Fonts are fitted after the layout, not within show(), so the test polls for at most 60 x
        // 20 ms and stops once no label is cut.
        for (int wait = 0; wait < 60 && window.cutTexts().axisLabels > 0; ++wait)
            QTest::qWait(20);
        // The count can be zero before the first layout has settled, so this lets a pending fit
        // finish before the labels are read.
        QTest::qWait(50);
        const QStringList shown = window.shownTexts().axisLabels;
        for (const QString& label : c.shown)
            EXPECT_TRUE(shown.contains(label)) << label.toStdString() << " in " << shown.join('|').toStdString();
        EXPECT_EQ(window.cutTexts().axisLabels, 0);
        // Three labels mark the department chart, which has room to spare and must keep its font.
        // The month's chart may shrink its own, so its size is not compared.
        if (c.shown.size() == 3)
            EXPECT_EQ(window.chart()->axes(Qt::Horizontal).value(0)->labelsFont().pointSizeF(), before);
    }
}

TEST_F(GraphTest, AFieldTheRowsLackIsADataError)
{
    // The series is accepted with the unknown field "Total"; the error comes only when
    // refreshChart() reads the rows.
    graph.addSeries({GraphSeries::Kind::Bar, "Amount", "Department", "Total"});
    try {
        graph.refreshChart();
        // FAIL() records the failure and returns from the test, so the handler below does not
        // swallow it.
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportError::Kind::Data);
        EXPECT_TRUE(e.message().contains("Total"));
    }
}
