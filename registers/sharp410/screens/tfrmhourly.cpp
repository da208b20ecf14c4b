/*
 * Fills the printed report's ppVariable1 through a calculation hook set in the constructor, and
 * sets up the bar graph of the same rows' Amount by Description.
 */
#include "registers/sharp410/screens/tfrmhourly.h"

#include "shell/report/reportengine.h"

TfrmEcrRptSharp410Hourly::TfrmEcrRptSharp410Hourly(QObject* owner) : TfrmReportForm(owner)
{
    ppReport1.hooks().onCalc(QStringLiteral("ppVariable1Calc"), [](ReportEngine& engine, QVariant& value) {
        value = AverageOf(engine.value(QStringLiteral("Amount")), engine.value(QStringLiteral("Quantity")));
    });
}

double TfrmEcrRptSharp410Hourly::AverageOf(const QVariant& amount, const QVariant& quantity)
{
    // A null or non-numeric quantity converts to 0 as well, so that row gives 0 and never divides;
    // 150 over 4 customers gives 37.5.
    const double customers = quantity.toDouble();
    return customers == 0 ? 0.0 : amount.toDouble() / customers;
}

TfrmEcrRptSharp410HourlyGraph::TfrmEcrRptSharp410HourlyGraph(QWidget* parent) : TfrmBaseGraph(parent)
{
    setWindowTitle(QStringLiteral("Hourly Sales Information"));
    GraphSeries periods(GraphSeries::Kind::Bar, QStringLiteral("Hourly Sales"), QStringLiteral("Description"),
                        QStringLiteral("Amount"));
    periods.colorEach = true;
    periods.valueFormat = QStringLiteral("$#,##0.###");
    addSeries(periods);
    // Changed on a copy and set back, which keeps the other options.
    GraphOptions chart = options();
    chart.title = QStringLiteral("Hourly Sales");
    setOptions(chart);
}
