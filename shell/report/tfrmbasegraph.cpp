/*
 * Shows rows of data as bars, lines or pies in a dialog with buttons for printing, bitmap export
 * and options. refreshChart reads the rows first, then clears the chart, builds series for the
 * active entries of m_series, adds shared axes where needed, and ends with applyOptions and
 * placeMarks. Changes of the plot area come back as signals: placeMarks moves the window's own
 * text items to their bars, and fitTextsLater queues a pass that shrinks the fonts of cut texts.
 */
#include "shell/report/tfrmbasegraph.h"

#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "shell/report/displayformat.h"
#include "shell/report/reportdatasource.h"
#include "shell/report/reporterror.h"
#include "shell/report/report.h"
#include "shell/report/tdglgraphsetup.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTimer>
#include <QValueAxis>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {

struct SeriesRows {
    QStringList labels;
    QList<double> values;
};

// Gives one entry per series, in the same order and with inactive ones included, so refreshChart
// can use one index for both lists. The source is run through once for all series together.
QList<SeriesRows> readRows(ReportDataSource& source, const QList<GraphSeries>& series)
{
    // Checked up front, so an unknown field is reported before a row is read. An empty label field
    // passes, since the rows are then numbered.
    for (const GraphSeries& s : series)
        for (const QString& field : {s.labelField, s.valueField})
            if (!field.isEmpty() && !source.hasField(field))
                throw ReportError(ReportError::Kind::Data,
                                  QStringLiteral("The graph's rows have no field \"%1\".").arg(field));
    QList<SeriesRows> rows(series.size());
    for (source.first(); !source.eof(); source.next())
        for (int i = 0; i < series.size(); ++i) {
            // Without a label field the rows are called 1, 2, 3 and so on: at the first row the
            // list is still empty, so its size plus 1 gives 1.
            rows[i].labels.append(series[i].labelField.isEmpty()
                                      ? QString::number(rows[i].labels.size() + 1)
                                      : DisplayFormat::text(source.value(series[i].labelField), series[i].labelFormat));
            rows[i].values.append(source.value(series[i].valueField).toDouble());
        }
    return rows;
}

// The set has no parent, so the caller must append it to a series, which then owns it. An invalid
// colour leaves the choice to the chart's theme.
QBarSet* barSet(const QString& name, const QColor& color, const QList<double>& values)
{
    auto* set = new QBarSet(name);
    for (double v : values)
        set->append(v);
    if (color.isValid())
        set->setColor(color);
    return set;
}

// One set per row, each holding only its own bar: every bar gets its own colour and entry
// in the legend (with the row's value after its label when the series asks).
QAbstractBarSeries* colourEachSeries(const GraphSeries& s, const SeriesRows& rows)
{
    // Stacked, because grouped sets would stand side by side and leave each bar a fraction of its
    // category's width. The cast gives both branches one type.
    QAbstractBarSeries* series = s.kind == GraphSeries::Kind::HorizontalBar
                                     ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                                     : new QStackedBarSeries;
    for (int i = 0; i < rows.values.size(); ++i) {
        // The values 5 and 3 give the sets {5, 0} and {0, 3}. The zeros add nothing to the stack,
        // so one bar shows in each category.
        QList<double> only(rows.values.size(), 0.0);
        only[i] = rows.values[i];
        QString name = rows.labels[i];
        if (s.legendValues)
            name += QStringLiteral("  ") + DisplayFormat::text(rows.values[i], s.valueFormat);
        series->append(barSet(name, QColor(), only));
    }
    // Marks of label and percent are the window's own text items (a bar's label can only
    // say its value).
    series->setLabelsVisible(s.showMarks && s.markStyle == GraphSeries::MarkStyle::Value);
    if (s.barWidth > 0)
        series->setBarWidth(s.barWidth);
    return series;
}

// "FOOD 80%": each row's label and share of the whole.
QStringList percentMarks(const SeriesRows& rows)
{
    // With 80 and 20 the whole is 100, and the first row's share is 80 * 100 / 100 = 80. A whole
    // of zero gives shares of 0, which avoids dividing by it.
    const double whole = std::accumulate(rows.values.cbegin(), rows.values.cend(), 0.0);
    QStringList marks;
    for (int i = 0; i < rows.values.size(); ++i)
        marks << rows.labels[i] + QLatin1Char(' ')
                     + DisplayFormat::formatFloat(QStringLiteral("##0.##"), whole == 0 ? 0 : rows.values[i] * 100 / whole)
                     + QLatin1Char('%');
    return marks;
}

// Each bar of `series` from its colour (the chart's, once the series is on it) to white.
void shadeBars(QAbstractBarSeries& series)
{
    // The gradient is laid over each bar's own box, from 0 at the left to 1 at the right, so it
    // fits bars of any size.
    for (QBarSet* set : series.barSets()) {
        QLinearGradient gradient(0, 0, 1, 0);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, set->color());
        gradient.setColorAt(1, Qt::white);
        set->setBrush(gradient);
    }
}

// The value axis of bars and lines: a plain one, or with `format` (a display picture) the
// ticks a plain axis would take over the values, each labelled in the picture.
QAbstractAxis* valueAxis(const QString& format, double low, double high)
{
    if (format.isEmpty())
        return new QValueAxis;
    // A scratch axis that just works out round ticks; it is not put on a chart and goes away on
    // return.
    QValueAxis nice;
    low = std::min(0.0, low);
    high = std::max(0.0, high);
    // If there is no value but zero, high equals low and the range becomes 0 to 1, so that it has
    // some extent to divide into ticks.
    nice.setRange(low, high > low ? high : low + 1);
    nice.applyNiceNumbers();
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(nice.min());
    axis->setRange(nice.min(), nice.max());
    // At least two ticks keep the divisor below from being zero. A range of 0 to 100 with 6 ticks
    // gives a step of 20 and labels at 0, 20, 40, 60, 80 and 100.
    const int ticks = std::max(2, nice.tickCount());
    const double step = (nice.max() - nice.min()) / (ticks - 1);
    for (int i = 0; i < ticks; ++i) {
        const double v = nice.min() + step * i;
        axis->append(DisplayFormat::formatFloat(format, v), v);
    }
    return axis;
}

}  // namespace

// applyOptions uses the chart and the legend box, so it can run only after buildUi has made them.
TfrmBaseGraph::TfrmBaseGraph(QWidget* parent) : QDialog(parent)
{
    buildUi();
    applyOptions();
}

TfrmBaseGraph::~TfrmBaseGraph() = default;

void TfrmBaseGraph::buildUi()
{
    // as much of a 1280 x 800 window as a dialog takes with its frame: a month of days, each
    // with its bar's label and its legend entry, needs the room
    resize(kShownSize);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    btnPrint = new QPushButton(QStringLiteral("Print graph"), pnlTop);
    btnExport = new QPushButton(QStringLiteral("Export to bitmap"), pnlTop);
    btnAdvOptioins = new QPushButton(QStringLiteral("Advanced Options"), pnlTop);
    chkLegend = new QCheckBox(QStringLiteral("Show Legend"), pnlTop);
    // applyOptions reads the state of this box each time, so a refresh keeps the user's choice.
    chkLegend->setChecked(true);
    auto* top = new QHBoxLayout(pnlTop);
    for (QWidget* w : std::initializer_list<QWidget*>{btnPrint, btnExport, btnAdvOptioins, chkLegend})
        top->addWidget(w);
    top->addStretch();

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    // the room around the plot goes to the labels and the legend instead
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setContentsMargins(0, 0, 0, 0);
    DBChart1 = new QChartView(chart, this);
    // Both slots reach the chart through DBChart1, so they are connected only once it is set.
    connect(chart, &QChart::plotAreaChanged, this, &TfrmBaseGraph::placeMarks);
    connect(chart, &QChart::plotAreaChanged, this, &TfrmBaseGraph::fitTextsLater);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);

    pnlBottom = new QWidget(this);
    btnClose = new QPushButton(QStringLiteral("Close"), pnlBottom);
    btnHelp = new QPushButton(QStringLiteral("Help"), pnlBottom);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    bottom->addWidget(btnClose);
    bottom->addWidget(btnHelp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlTop);
    layout->addWidget(DBChart1, 1);
    layout->addWidget(pnlBottom);

    connect(btnPrint, &QPushButton::clicked, this, &TfrmBaseGraph::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmBaseGraph::btnExportClick);
    connect(btnAdvOptioins, &QPushButton::clicked, this, &TfrmBaseGraph::btnAdvOptionsClick);
    connect(chkLegend, &QCheckBox::clicked, this, &TfrmBaseGraph::chkLegendClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmBaseGraph::btnHelpClick);
}

QChart* TfrmBaseGraph::chart() const
{
    return DBChart1->chart();
}

// Builds the chart anew from the current rows. An error while reading leaves the old chart as it
// was, since nothing is cleared before the rows are in. A source set on the window goes before the
// table.
void TfrmBaseGraph::refreshChart()
{
    ReportDataSource* source = m_source;
    QList<SeriesRows> rows;
    try {
        if (!source) {
            if (!tblToUse)
                throw ReportError(ReportError::Kind::Data, QStringLiteral("The graph has no table."));
            if (!tblToUse->isOpen())
                tblToUse->open();
            m_tableSource = std::make_unique<TableDataSource>(*tblToUse);
            source = m_tableSource.get();
        }
        rows = readRows(*source, m_series);
    } catch (const platform::TableError& e) {
        // Turns a table's error into a ReportError of kind Data, so callers have one type to
        // catch; the ReportErrors thrown above pass through untouched.
        throw ReportError(ReportError::Kind::Data, e.message());
    }

    QChart* c = chart();
    // Has to come before removeAllSeries, which deletes the series: the marks hold pointers to
    // them, and placeMarks would use those if the plot area changed in between.
    clearMarks();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);   // hands the axis back to us
        delete axis;
    }

    QAbstractBarSeries* bars = nullptr;
    QList<QAbstractSeries*> onAxes;
    QStringList categories;
    bool horizontal = false;
    QString axisFormat;
    // Both start at 0, so the range takes in zero: the values 3 and 7 give 0 to 7. Pies do not
    // count, as they use no axis.
    double low = 0, high = 0;
    for (int i = 0; i < m_series.size(); ++i) {
        const GraphSeries& s = m_series[i];
        if (!s.active)
            continue;
        QAbstractSeries* added = nullptr;
        if (s.kind != GraphSeries::Kind::Pie) {
            if (axisFormat.isEmpty())
                axisFormat = s.valueFormat;
            for (double v : rows[i].values) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        switch (s.kind) {
        case GraphSeries::Kind::Bar:
        case GraphSeries::Kind::HorizontalBar:
            horizontal = s.kind == GraphSeries::Kind::HorizontalBar;
            if (s.colorEach) {
                auto* each = colourEachSeries(s, rows[i]);
                // Added at once and not by way of added, because the bars get their theme colours
                // from the chart and shadeBars starts from those.
                c->addSeries(each);
                onAxes.append(each);
                if (s.gradientBars)
                    shadeBars(*each);
                if (s.showMarks && s.markStyle == GraphSeries::MarkStyle::LabelAndPercent) {
                    const QStringList marks = percentMarks(rows[i]);
                    // A mark stands at its row's index on the category axis and at the value on
                    // the other: row 2 with the value 80 is at (2, 80) on upright bars and at (80,
                    // 2) on horizontal ones.
                    for (int r = 0; r < marks.size(); ++r)
                        m_marks.append({marks[r], each, horizontal ? QPointF(rows[i].values[r], r) : QPointF(r, rows[i].values[r])});
                }
            } else {
                // The entries without a colour per row share one series, so that Qt puts their
                // bars side by side in each category. The first of them sets added; later ones
                // leave it null, as the series is already on the chart.
                if (!bars) {
                    bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
                    onAxes.append(bars);
                    added = bars;
                }
                bars->append(barSet(s.title, s.color, rows[i].values));
                bars->setLabelsVisible(bars->isLabelsVisible() || s.showMarks);
            }
            break;
        case GraphSeries::Kind::Line: {
            auto* line = new QLineSeries;
            line->setName(s.title);
            // The row's index serves as x, which is where the category axis has the middle of that
            // row's category, so points line up with the bars.
            for (int r = 0; r < rows[i].values.size(); ++r)
                line->append(r, rows[i].values[r]);
            if (s.color.isValid())
                line->setColor(s.color);
            line->setPointLabelsVisible(s.showMarks);
            added = line;
            onAxes.append(line);
            break;
        }
        case GraphSeries::Kind::Pie: {
            auto* pie = new QPieSeries;
            pie->setName(s.title);
            const auto slice = [&](const QString& label, double value) {
                pie->append(s.valueFormat.isEmpty()
                                ? label
                                : label + QLatin1Char(' ') + DisplayFormat::formatFloat(s.valueFormat, value),
                            value);
            };
            // A figure below zero is no share of the whole: it is drawn as no slice (nor
            // summed into "Other"), and its legend entry, an empty slice, says it is left out.
            double whole = 0;
            for (double v : rows[i].values)
                whole += std::max(v, 0.0);
            QList<int> belowZero;
            double rest = 0;
            int restCount = 0;
            // Rows with a share below the limit are summed up in one slice. With a whole of 200
            // and a limit of 5, the value 8 gives 800 < 1000 and is summed, while 10 gives 1000
            // and keeps its own slice.
            for (int r = 0; r < rows[i].values.size(); ++r) {
                const double value = rows[i].values[r];
                if (value < 0) {
                    belowZero << r;
                } else if (whole > 0 && value * 100 < whole * s.otherBelowPercent) {
                    rest += value;
                    ++restCount;
                } else {
                    slice(rows[i].labels[r], value);
                }
            }
            // Goes by the count and not the sum, so summed rows that are all zero still get their
            // entry.
            if (restCount > 0)
                slice(s.otherLabel, rest);
            pie->setLabelsVisible(s.showMarks);
            // Comes after setLabelsVisible and turns the slice's own label off, so these rows show
            // in the legend but put no text beside the pie.
            for (int r : belowZero) {
                const double value = rows[i].values[r];
                const QString shown = DisplayFormat::text(value, s.valueFormat);
                QPieSlice* none = pie->append(rows[i].labels[r] + QLatin1Char(' ') + shown
                                                  + QStringLiteral(" (below zero, not drawn)"),
                                              0);
                none->setLabelVisible(false);
            }
            added = pie;
            break;
        }
        }
        if (added)
            c->addSeries(added);
        // The first bar or line entry that has rows names the categories for all of them.
        if (categories.isEmpty() && s.kind != GraphSeries::Kind::Pie)
            categories = rows[i].labels;
    }
    if (!onAxes.isEmpty()) {
        auto* categoryAxis = new QBarCategoryAxis;
        categoryAxis->append(categories);
        QAbstractAxis* values = valueAxis(axisFormat, low, high);
        c->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        c->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        // Both axes have to be on the chart before this, since a series can attach only to an axis
        // of its own chart.
        for (QAbstractSeries* s : onAxes) {
            s->attachAxis(categoryAxis);
            s->attachAxis(values);
        }
        // attaching fits an axis to the data: the labelled ticks keep their own range
        if (auto* labelled = qobject_cast<QCategoryAxis*>(values))
            labelled->setRange(labelled->startValue(), labelled->endValue(labelled->categoriesLabels().constLast()));
    }
    applyOptions();
    // Called directly because a rebuilt chart may keep the same plot area; no signal would come
    // then, and the new marks would have no text items.
    placeMarks();
}

// A mark that was not placed yet has a null item, which delete accepts. Deleting an item also
// takes it out of the scene.
void TfrmBaseGraph::clearMarks()
{
    for (Mark& m : m_marks)
        delete m.item;
    m_marks.clear();
}

// Text items are made on a mark's first run and just moved after that, so repeated signals do not
// pile them up.
void TfrmBaseGraph::placeMarks()
{
    QChart* c = chart();
    for (Mark& m : m_marks) {
        if (!m.item) {
            // As a child of the chart, the item is positioned in the chart's coordinates, the ones
            // mapToPosition returns.
            m.item = new QGraphicsSimpleTextItem(m.text, c);
            m.item->setZValue(c->zValue() + 10);
        }
        // centred over the end of its bar
        const QPointF end = c->mapToPosition(m.at, m.series);
        const QRectF box = m.item->boundingRect();
        m.item->setPos(end.x() - box.width() / 2, end.y() - box.height() - 2);
    }
}

// Several changes of the plot area before the event loop runs again lead to one pass. The flag is
// cleared before fitTexts runs, so that a pass can queue the next. With the window as its context,
// the timer's call is dropped if the window is gone by then.
void TfrmBaseGraph::fitTextsLater()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    // after the layout that moved the plot, never inside it
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fitTexts();
    });
}

namespace {

bool within(const QGraphicsItem* item, const QGraphicsItem* ancestor)
{
    for (const QGraphicsItem* p = item; p; p = p->parentItem())
        if (p == ancestor)
            return true;
    return false;
}

// Knows both forms of ellipsis, three dots and the single character U+2026. A label that really
// ends in three dots counts as cut too.
bool cutShort(const QString& text)
{
    return text.endsWith(QStringLiteral("...")) || text.contains(QChar(0x2026));
}

}  // namespace

// Reads the text items of the scene, because they hold the texts as drawn and not as they were
// given to the axes. The window's own marks stay out: they are QGraphicsSimpleTextItem objects and
// fail the cast.
TfrmBaseGraph::ShownTexts TfrmBaseGraph::shownTexts() const
{
    ShownTexts shown;
    QChart* c = chart();
    QLegend* legend = c->legend();
    const QRectF legendBox = legend->sceneBoundingRect();
    for (QGraphicsItem* item : DBChart1->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        if (within(text, legend)) {
            if (!legend->isVisible())
                continue;
            // an entry the legend has no room for lies outside it
            if (legendBox.contains(text->sceneBoundingRect()))
                shown.legendEntries << text->toPlainText();
            else
                ++shown.legendEntriesOutside;
        } else if (text->toPlainText() != c->title()) {
            // A text outside the legend is taken for an axis label unless it equals the title, so
            // an axis label with the title's exact words is left out as well.
            shown.axisLabels << text->toPlainText();
        }
    }
    return shown;
}

TfrmBaseGraph::CutTexts TfrmBaseGraph::cutTexts() const
{
    const ShownTexts shown = shownTexts();
    CutTexts cut;
    cut.axisLabels = int(std::count_if(shown.axisLabels.cbegin(), shown.axisLabels.cend(), cutShort));
    cut.legendEntries = shown.legendEntriesOutside
                        + int(std::count_if(shown.legendEntries.cbegin(), shown.legendEntries.cend(), cutShort));
    return cut;
}

void TfrmBaseGraph::fitTexts()
{
    constexpr double kSmallest = 6;   // points: still readable
    const CutTexts cut = cutTexts();
    QChart* c = chart();
    bool smaller = false;
    if (cut.axisLabels > 0)
        for (QAbstractAxis* axis : c->axes()) {
            QFont font = axis->labelsFont();
            // The value axis keeps its font. A font set in pixels has a point size of -1 and is
            // left alone too.
            if (qobject_cast<QBarCategoryAxis*>(axis) && font.pointSizeF() > kSmallest) {
                font.setPointSizeF(std::max(kSmallest, font.pointSizeF() - 0.5));
                axis->setLabelsFont(font);
                smaller = true;
            }
        }
    if (cut.legendEntries > 0) {
        QFont font = c->legend()->font();
        if (font.pointSizeF() > kSmallest) {
            font.setPointSizeF(std::max(kSmallest, font.pointSizeF() - 0.5));
            c->legend()->setFont(font);
            smaller = true;
        }
    }
    // a smaller font moves the plot, which asks again; a change of size alone does not
    if (smaller)
        fitTextsLater();
}

QStringList TfrmBaseGraph::marks() const
{
    QStringList texts;
    for (const Mark& m : m_marks)
        texts << m.text;
    return texts;
}

void TfrmBaseGraph::setOptions(const GraphOptions& options)
{
    m_options = options;
    applyOptions();
}

// Changes the look and leaves series and axes alone, so it can be repeated at will; refreshChart
// runs it after each rebuild.
void TfrmBaseGraph::applyOptions()
{
    QChart* c = chart();
    DBChart1->setRubberBand(m_options.allowZoom ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
    c->setAnimationOptions(m_options.animatedZoom ? QChart::SeriesAnimations : QChart::NoAnimation);
    // One step of the legacy zoom animation was about one frame: 40 ms.
    c->setAnimationDuration(std::max(1, m_options.animatedZoomSteps) * 40);
    c->setTitle(m_options.title);
    QFont titleFont = c->titleFont();
    titleFont.setBold(m_options.titleBold);
    titleFont.setItalic(m_options.titleItalic);
    c->setTitleFont(titleFont);
    if (m_options.gradientVisible) {
        QLinearGradient gradient(0, 0, 0, 1);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, m_options.gradientStart);
        gradient.setColorAt(1, m_options.gradientEnd);
        c->setBackgroundBrush(gradient);
    } else {
        // Needed to take away a gradient left by earlier options.
        c->setBackgroundBrush(Qt::white);
    }
    c->legend()->setAlignment(m_options.legendAlignment);
    c->legend()->setVisible(chkLegend->isChecked());
}

void TfrmBaseGraph::chkLegendClick()
{
    chart()->legend()->setVisible(chkLegend->isChecked());
}

void TfrmBaseGraph::btnPrintClick()
{
    const QString name = m_options.title.isEmpty() ? windowTitle() : m_options.title;
    // The drawing goes in as a callback that is given the printer to paint on. The view is
    // rendered into the rectangle that fitOnPage works out from its size.
    Report::printFromWindow(name, QStringLiteral("Print graph"), [this](QPrinter& printer) {
        QPainter painter;
        Report::beginPainting(painter, printer, QStringLiteral("The graph"));
        DBChart1->render(&painter, Report::fitOnPage(printer, DBChart1->size()));
        painter.end();
    });
}

// Saves the view as it stands on the screen, so the window's size and the current zoom decide what
// the bitmap shows.
void TfrmBaseGraph::btnExportClick()
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Export to bitmap");
    request.filter = QStringLiteral(".bmp [bitmap]|*.bmp");
    request.defaultSuffix = QStringLiteral("bmp");
    const platform::FileDialogResult answer = platform::dialogService().saveFile(request);
    // A cancelled dialog and an empty name both end here without a message; a failed save is
    // reported below.
    if (!answer.accepted || answer.file().isEmpty())
        return;
    if (!DBChart1->grab().save(answer.file(), "BMP"))
        platform::messageDlg(QStringLiteral("The graph could not be saved as \"%1\".").arg(answer.file()),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
}

void TfrmBaseGraph::btnAdvOptionsClick()
{
    TdglGraphSetup setup(this, QStringLiteral("Bar"), 0);
    platform::dialogService().execDialog(setup);
}

void TfrmBaseGraph::btnHelpClick()
{
    platform::helpService().showTopic(QStringLiteral("graph"));
}
