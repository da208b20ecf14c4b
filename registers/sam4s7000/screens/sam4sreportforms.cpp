#include "registers/sam4s7000/screens/sam4sreportforms.h"

#include "shell/report/pollreportwindows.h"
#include "shell/report/reportengine.h"

namespace {

const QString kMoney = QStringLiteral("$#,##0.00");

// `value` plus the row's `field` when the row adds to the total.
void addWhenInTotal(ReportEngine& engine, QVariant& value, const QString& field)
{
    if (engine.value(QStringLiteral("AddToTotal")).toBool())
        value = value.toDouble() + engine.value(field).toDouble();
}

}  // namespace

TfrmEcrRptSam4s7000Custom::TfrmEcrRptSam4s7000Custom(QObject* owner) : TfrmReportForm(owner)
{
    ppReport1.hooks().onBeforePrint(QStringLiteral("ppDetailBand1BeforePrint"), [](ReportEngine& engine) {
        const bool rule = engine.value(QStringLiteral("Line")).toBool();
        for (const char* text : {"txtNumber", "txtDescriptor", "txtAmount", "txtQuantity"})
            if (ReportItem* item = engine.component(QLatin1String(text)))
                item->visible = !rule;
        if (ReportItem* line = engine.component(QStringLiteral("TheLine")))
            line->visible = rule;
    });
}

TfrmEcrRptSam4s7000Group::TfrmEcrRptSam4s7000Group(QObject* owner) : TfrmReportForm(owner)
{
    ppReport1.hooks().onCalc(QStringLiteral("ppVariable1Calc"), [](ReportEngine& engine, QVariant& value) {
        addWhenInTotal(engine, value, QStringLiteral("Amount"));
    });
    ppReport1.hooks().onCalc(QStringLiteral("ppVariable2Calc"), [](ReportEngine& engine, QVariant& value) {
        addWhenInTotal(engine, value, QStringLiteral("Quantity"));
    });
}

TfrmEcrRptSam4s7000TimeKeeping::TfrmEcrRptSam4s7000TimeKeeping(QObject* owner) : TfrmReportForm(owner)
{
    ppReport1.hooks().onGetText(QStringLiteral("ppDBText20GetText"),
                                [](ReportEngine&, QString& text) { text = JobNumberText(text); });
}

QString TfrmEcrRptSam4s7000TimeKeeping::JobNumberText(const QString& text)
{
    bool ok = false;
    const int job = text.trimmed().toInt(&ok);
    return ok && job > kLastJob ? QString() : text;
}

TfrmEcrRptSam4s7000DailyGraph::TfrmEcrRptSam4s7000DailyGraph(QWidget* parent) : TfrmBaseGraph(parent)
{
    setWindowTitle(QStringLiteral("Daily Sales Information"));
    GraphSeries days(GraphSeries::Kind::Bar, QStringLiteral("Daily Net Sales"), QStringLiteral("Day"), QStringLiteral("Amount"));
    days.colorEach = true;
    days.valueFormat = kMoney;
    days.legendValues = true;
    addSeries(days);
    GraphOptions chart = options();
    chart.title = QStringLiteral("Daily Net Sales");
    setOptions(chart);
}

TfrmEcrRptSam4s7000TimePeriodGraph::TfrmEcrRptSam4s7000TimePeriodGraph(QWidget* parent) : TfrmBaseGraph(parent)
{
    setWindowTitle(QStringLiteral("Time Period Sales Information"));
    GraphSeries periods(GraphSeries::Kind::Pie, QStringLiteral("Time Period Sales"), QStringLiteral("Description"),
                        QStringLiteral("Amount"));
    periods.valueFormat = kMoney;
    periods.otherLabel = QStringLiteral("Other");
    addSeries(periods);
    // the register's other view of the periods, a bar a period in its own colour: kept, not drawn
    GraphSeries bars(GraphSeries::Kind::Bar, QStringLiteral("Time Period Sales"), QStringLiteral("TimePeriod"),
                     QStringLiteral("Amount"));
    bars.colorEach = true;
    bars.valueFormat = kMoney;
    bars.active = false;
    addSeries(bars);
    // a period without sales is no slice, whatever Zero Skip says
    rowFilter = platform::Filter::ne(QStringLiteral("Amount"), 0);
    GraphOptions chart = options();
    chart.title = QStringLiteral("Time Period Sales");
    setOptions(chart);
}

void RegisterSam4s7000ReportWindows()
{
    const QString prefix = QStringLiteral("tEcrRptSam4s7000");
    PollReportWindows::addPrintWindow(prefix + "Custom", [] { return new TfrmEcrRptSam4s7000Custom; });
    PollReportWindows::addPrintWindow(prefix + "Group", [] { return new TfrmEcrRptSam4s7000Group; });
    PollReportWindows::addPrintWindow(prefix + "TimeKeeping", [] { return new TfrmEcrRptSam4s7000TimeKeeping; });
    PollReportWindows::addGraphWindow(prefix + "Daily", [] { return new TfrmEcrRptSam4s7000DailyGraph; });
    for (const char* period : {"TimePeriod", "TimePeriodDT", "TimePeriodEatIn", "TimePeriodTakeOut", "TimePeriodTrack1",
                               "TimePeriodTrack2", "TimePeriodTrack3", "TimePeriodTrack4"})
        PollReportWindows::addGraphWindow(prefix + QLatin1String(period), [] { return new TfrmEcrRptSam4s7000TimePeriodGraph; });
}
