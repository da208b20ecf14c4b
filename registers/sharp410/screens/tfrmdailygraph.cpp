/*
 * Configures the base graph window as a single pie of net sales by date, with its legend on the
 * right. The constructor does everything; the rows come from elsewhere.
 */
#include "registers/sharp410/screens/tfrmdailygraph.h"

#include <QChart>
#include <QLegend>

TfrmEcrRptSharp410DailyGraph::TfrmEcrRptSharp410DailyGraph(QWidget* parent) : TfrmBaseGraph(parent)
{
    setWindowTitle(QStringLiteral("Daily Sales Information"));
    GraphSeries days(GraphSeries::Kind::Pie, QStringLiteral("Daily Net Sales"), QStringLiteral("Date"), QStringLiteral("Amount"));
    days.showMarks = true;
    days.valueFormat = QStringLiteral("$#,##0.###");
    // the slow days of a long period share one slice
    days.otherBelowPercent = kOtherBelowPercent;
    addSeries(days);
    // Works on a copy of the current options, so those not changed here keep their values.
    GraphOptions chart = options();
    chart.title = QStringLiteral("Daily Net Sales");
    chart.allowZoom = false;
    setOptions(chart);
    this->chart()->legend()->setAlignment(Qt::AlignRight);
}
