#include "registers/sharp410/screens/tfrmdailygraph.h"

TfrmEcrRptSharp410DailyGraph::TfrmEcrRptSharp410DailyGraph(QWidget* parent) : TfrmBaseGraph(parent)
{
    setWindowTitle(QStringLiteral("Daily Sales Information"));
    GraphSeries days(GraphSeries::Kind::Pie, QStringLiteral("Daily Net Sales"), QStringLiteral("Date"), QStringLiteral("Amount"));
    days.showMarks = true;
    addSeries(days);
    GraphOptions chart = options();
    chart.title = QStringLiteral("Daily Net Sales");
    chart.allowZoom = false;
    setOptions(chart);
}
