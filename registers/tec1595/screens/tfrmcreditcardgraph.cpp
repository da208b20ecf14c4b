#include "registers/tec1595/screens/tfrmcreditcardgraph.h"

// The rows come in the order of the report table's key (poll, then card number), so the bars
// stand in card order.
TfrmEcrRptTEC1595CreditCardGraph::TfrmEcrRptTEC1595CreditCardGraph(QWidget* parent) : TfrmBaseGraph(parent)
{
    setWindowTitle(QStringLiteral("Credit Card Sales Information"));
    GraphSeries cards(GraphSeries::Kind::Bar, QStringLiteral("Credit Card Sales"), QStringLiteral("CCName"),
                      QStringLiteral("Amount"));
    cards.colorEach = true;
    cards.legendValues = true;
    cards.valueFormat = QStringLiteral("$#,##0.###");
    addSeries(cards);
    GraphOptions chart = options();
    chart.title = QStringLiteral("Credit Card Sales");
    setOptions(chart);
}
