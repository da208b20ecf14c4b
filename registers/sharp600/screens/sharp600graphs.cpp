/*
 * Builds bar graph windows from a small spec and makes them known to the poll browser. The base
 * constructor turns the spec into one bar series and the chart's title, and each derived window
 * only supplies its own spec. RegisterSharp600ReportScreens ties each window to the report class
 * names it serves.
 */
#include "registers/sharp600/screens/sharp600graphs.h"
#include "registers/sharp600/screens/sharp600reportforms.h"

#include "platform/table/filter.h"
#include "shell/report/pollreportwindows.h"

// The bar's height is the Amount column in every graph; only the label column and the looks vary
// with the spec.
Sharp600BarGraph::Sharp600BarGraph(const Sharp600GraphSpec& spec, QWidget* parent) : TfrmBaseGraph(parent)
{
    setWindowTitle(QLatin1String(spec.caption));
    GraphSeries bars(GraphSeries::Kind::Bar, QLatin1String(spec.title), QLatin1String(spec.labelField), QStringLiteral("Amount"),
                     Qt::red);
    bars.colorEach = true;
    bars.valueFormat = QLatin1String(kMoneyFormat);
    bars.legendValues = true;
    bars.markStyle = spec.percentMarks ? GraphSeries::MarkStyle::LabelAndPercent : GraphSeries::MarkStyle::Value;
    bars.labelFormat = QLatin1String(spec.labelFormat);
    bars.gradientBars = spec.gradient;
    bars.barWidth = spec.gradient ? 0.8 : 0;
    addSeries(bars);
    GraphOptions chart = options();
    chart.title = QLatin1String(spec.title);
    chart.titleBold = true;
    chart.titleItalic = true;
    setOptions(chart);
}

TfrmEcrRptSharp600DeptGraph::TfrmEcrRptSharp600DeptGraph(QWidget* parent)
    : Sharp600BarGraph({"Department Sales Information", "Department Sales", "Department", false, true}, parent)
{
}

TfrmEcrRptSharp600DeptGroupGraph::TfrmEcrRptSharp600DeptGroupGraph(QWidget* parent)
    : Sharp600BarGraph({"Department Group Sales Information", "Department Group Sales", "DeptGroupName", true, false}, parent)
{
}

TfrmEcrRptSharp600HourlyGraph::TfrmEcrRptSharp600HourlyGraph(QWidget* parent)
    : Sharp600BarGraph({"Hourly Sales Information", "Hourly Sales", "Hour", false, false, "h:mm AP"}, parent)
{
    // Filters the graph's own rows, whatever the poll's zero skip says: a period with amount 0 and
    // quantity 3 gets no bar.
    rowFilter = platform::Filter::ne(QStringLiteral("Amount"), 0);
}

void RegisterSharp600ReportScreens()
{
    RegisterSharp600ReportForms();
    // Two models by three reports give six names, from "tEcrRptSharp600Dept" to
    // "tEcrRptSharp700Hourly". Each must equal the report's class name, or its graph is not found.
    for (const char* model : {"600", "700"}) {
        const QString prefix = QStringLiteral("tEcrRptSharp%1").arg(QLatin1String(model));
        PollReportWindows::addGraphWindow(prefix + "Dept", [] { return new TfrmEcrRptSharp600DeptGraph; });
        PollReportWindows::addGraphWindow(prefix + "DeptGrp", [] { return new TfrmEcrRptSharp600DeptGroupGraph; });
        PollReportWindows::addGraphWindow(prefix + "Hourly", [] { return new TfrmEcrRptSharp600HourlyGraph; });
    }
}
