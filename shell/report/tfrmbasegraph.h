#pragma once
// Base of the graph windows of the reports: a chart of the window's rows with "Print graph",
// "Export to bitmap", "Advanced Options" and "Show Legend" above it, "Close" and help below.
// A derived window binds `tblToUse` (or any row source), adds its series and calls
// refreshChart(); the buttons work on whatever the chart shows.

#include "platform/table/filter.h"
#include "shell/report/graphoptions.h"

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <QSize>
#include <memory>

class QAbstractSeries;
class QChart;
class QGraphicsSimpleTextItem;
class QChartView;
class QCheckBox;
class QPushButton;
class ReportDataSource;
class TableDataSource;
namespace platform { class Table; }

class TfrmBaseGraph : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBaseGraph(QWidget* parent = nullptr);
    ~TfrmBaseGraph() override;

    // --- data --------------------------------------------------------------------------
    // The rows come from `tblToUse` (opened here when closed) unless a source is set.
    std::unique_ptr<platform::Table> tblToUse;
    void setDataSource(ReportDataSource* source) { m_source = source; }   // not owned
    // The rows of a poll the window charts, besides the poll's own filter (empty: all).
    platform::Filter rowFilter;
    void addSeries(const GraphSeries& series) { m_series.append(series); }
    void clearSeries() { m_series.clear(); }
    const QList<GraphSeries>& seriesList() const { return m_series; }
    // Reads every row into the chart. Throws ReportError(Data) when a field is missing or
    // the table cannot be read.
    void refreshChart();

    // --- options -----------------------------------------------------------------------
    const GraphOptions& options() const { return m_options; }
    void setOptions(const GraphOptions& options);   // shown at once
    QChart* chart() const;
    // The texts of the marks the window draws itself (marks of label and percent).
    QStringList marks() const;
    // The chart's texts as its layout shows them, a cut one with its "...": the labels of
    // its axes, and the legend entries that lie inside the legend (and how many do not).
    struct ShownTexts {
        QStringList axisLabels;
        QStringList legendEntries;
        int legendEntriesOutside = 0;
    };
    ShownTexts shownTexts() const;
    // The chart's texts its layout cuts: bar labels shortened to "...", and legend entries
    // shortened or left outside the legend. The window makes their fonts smaller (down to
    // 6 points) until none is cut; what is still cut then is counted here.
    struct CutTexts {
        int axisLabels = 0;
        int legendEntries = 0;
    };
    CutTexts cutTexts() const;
    // The size the window opens at: as much of a 1280 x 800 window as a dialog takes with its
    // frame.
    static constexpr QSize kShownSize{1240, 740};

    // --- handlers ----------------------------------------------------------------------
    void btnPrintClick();       // the print dialog, then the chart on the printer
    void btnExportClick();      // the save dialog, then the chart as a bitmap file
    void chkLegendClick();      // the legend shows exactly when the box is checked
    void btnAdvOptionsClick();  // the "Advanced Graph Options" dialog, modal
    void btnHelpClick();        // help topic "graph"

    // --- components --------------------------------------------------------------------
    QWidget* pnlTop = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnAdvOptioins = nullptr;
    QCheckBox* chkLegend = nullptr;
    QChartView* DBChart1 = nullptr;
    QWidget* pnlBottom = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

private:
    void buildUi();
    void applyOptions();
    void clearMarks();
    void placeMarks();   // again whenever the plot area moves
    void fitTextsLater();   // fitTexts once the layout that moved the plot is done
    void fitTexts();        // a cut bar label or legend entry gets a smaller font
    bool m_fitPending = false;

    struct Mark {
        QString text;
        QAbstractSeries* series;
        QPointF at;   // the bar's end, in values
        QGraphicsSimpleTextItem* item = nullptr;
    };
    QList<Mark> m_marks;

    ReportDataSource* m_source = nullptr;
    std::unique_ptr<TableDataSource> m_tableSource;
    QList<GraphSeries> m_series;
    GraphOptions m_options;
};
