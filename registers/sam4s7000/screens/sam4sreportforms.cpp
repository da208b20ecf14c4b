/*
 * Prints and draws the register's polled reports: four print forms, two sales graphs, and the
 * registration that ties each to a report name. The print forms hang handlers on the report engine
 * under event names, and these run while the report is printed to total, hide or reword what a row
 * shows. The time keeping form also opens detail tables that follow the clerk being printed, so
 * its bindLookup needs tblToUse and tblToUse2 in place beforehand. The graphs are set up wholly in
 * their constructors.
 */
#include "registers/sam4s7000/screens/sam4sreportforms.h"

#include "shell/report/pollreportwindows.h"
#include "engine/folders.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/reports/timekeeping.h"
#include "shell/report/displayformat.h"
#include "shell/report/reportengine.h"

#include <cmath>

namespace {

const QString kMoney = QStringLiteral("$#,##0.00");

// `value` plus the row's `field` when the row adds to the total.
void addWhenInTotal(ReportEngine& engine, QVariant& value, const QString& field)
{
    // A value not yet set counts as 0, so the first row needs no special case. Amounts 10, 5 and
    // 2.5 with AddToTotal off on the second come to 12.5.
    if (engine.value(QStringLiteral("AddToTotal")).toBool())
        value = value.toDouble() + engine.value(field).toDouble();
}

}  // namespace

TfrmEcrRptSam4s7000Custom::TfrmEcrRptSam4s7000Custom(QObject* owner) : TfrmReportForm(owner)
{
    // A row with Line set prints a rule in place of its four texts. Both sides are set on each
    // row, because an item stays hidden until it is shown again and the row after a rule needs its
    // texts back.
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
    // The total arrives in `value` and is changed in place, so a row outside the total leaves it
    // as it was.
    ppReport1.hooks().onCalc(QStringLiteral("ppVariable1Calc"), [](ReportEngine& engine, QVariant& value) {
        addWhenInTotal(engine, value, QStringLiteral("Amount"));
    });
    ppReport1.hooks().onCalc(QStringLiteral("ppVariable2Calc"), [](ReportEngine& engine, QVariant& value) {
        addWhenInTotal(engine, value, QStringLiteral("Quantity"));
    });
}

TfrmEcrRptSam4s7000PLU::TfrmEcrRptSam4s7000PLU(QObject* owner) : TfrmReportForm(owner)
{
    // The PLU file keeps a price a level: a level-2 row prints Price2, not the first price.
    ppReport1.hooks().onGetText(QStringLiteral("txtPluPriceGetText"), [](ReportEngine& engine, QString& text) {
        // A missing level reads as 0. Outside 1 to kPairColumns there is no price column to ask
        // for, so the text is left empty; within it the number picks the column, and the price
        // takes the format set on the txtPluPrice item.
        const int level = engine.value(QStringLiteral("Level")).toInt();
        const ReportItem* item = engine.component(QStringLiteral("txtPluPrice"));
        text = level >= 1 && level <= tEcrPrgSam4s7000PLU::kPairColumns && item
                   ? DisplayFormat::text(engine.value(TfrmBaseReport::kPipeline2, QStringLiteral("Price%1").arg(level)),
                                         item->format)
                   : QString();
    });
}

TfrmEcrRptSam4s7000TimeKeeping::TfrmEcrRptSam4s7000TimeKeeping(QObject* owner) : TfrmReportForm(owner)
{
    ppReport1.hooks().onGetText(QStringLiteral("ppDBText20GetText"),
                                [](ReportEngine&, QString& text) { text = JobNumberText(text); });
    // Makes a handler that rewrites one field of the second pipeline. The handler outlives this
    // constructor and keeps only the pointer to the field name, so pass string literals. A null
    // field leaves the text as the engine made it.
    const auto hours = [](const char* field, QString (*text)(double)) {
        return [field, text](ReportEngine& e, QString& shown) {
            const QVariant value = e.value(QStringLiteral("DBPipeline2"), QLatin1String(field));
            if (!value.isNull() && value.isValid())
                shown = text(value.toDouble());
        };
    };
    // The two fields count differently: 1.5 is 1:30 as RegJob, in decimal hours, but 1:50 as
    // OTJob, where the decimals are minutes. Swapping the converters would give believable but
    // wrong times.
    ppReport1.hooks().onGetText(QStringLiteral("txtJobRegJobGetText"), hours("RegJob", &RegularHoursText));
    ppReport1.hooks().onGetText(QStringLiteral("txtJobOTJobGetText"), hours("OTJob", &OvertimeHoursText));
    ppReport1.hooks().onGetText(QStringLiteral("txtEntryEntryBreakGetText"), [](ReportEngine& e, QString& text) {
        text = e.value(QStringLiteral("DBPipeline3"), QStringLiteral("EntryBreak")).toBool() ? QStringLiteral("Yes")
                                                                                             : QString();
    });
}

TfrmEcrRptSam4s7000TimeKeeping::~TfrmEcrRptSam4s7000TimeKeeping() = default;

namespace {

// The time keeping detail table `name` of the report folder, made when the poll left none
// (no clerk came in), open and following the clerk printed.
std::unique_ptr<platform::Table> clerkDetail(const QString& folder, const QString& name, const FieldDefs& fields,
                                             const IndexDefs& indexes, platform::Table& clerks)
{
    // Failure leaves by exception, so the caller never gets a null table; the one returned belongs
    // to the caller.
    if (!CreateOrRestructureTable(folder, fields, indexes, name))
        throw platform::TableError(platform::TableError::BadDefinition, LastTableError());
    auto table = std::make_unique<platform::Table>(folder, name);
    table->open();
    table->setMasterLink(&clerks, {QStringLiteral("PollId"), QStringLiteral("Clerk")});
    return table;
}

}  // namespace

void TfrmEcrRptSam4s7000TimeKeeping::bindLookup(const PollPrint& job)
{
    const tEcrRptSam4s7000TimeKeeping report;
    const QString folder = job.reportFolder.isEmpty() ? reportPath(QStringLiteral("Polling")) : job.reportFolder;
    tblToUse3 = clerkDetail(folder, report.GetDetailTableName(), report.GetDetailFieldDefs(), report.GetDetailIndexDefs(),
                            *tblToUse);
    // The source reads from m_entries, so it goes first. The pipeline is then pointed at
    // m_noEntries at once, so that the return below, or an exception from opening the entries,
    // does not leave the report holding the source just deleted.
    m_entrySource.reset();
    m_entries.reset();
    ppReport1.setPipeline(QStringLiteral("DBPipeline3"), &m_noEntries);
    // the entries are the first area's (X1/Z1): a poll of another area prints none
    if (tblToUse2->value(QStringLiteral("PollArea")).toInt() >= 2)
        return;
    m_entries = clerkDetail(folder, report.GetDetail2TableName(), report.GetDetail2FieldDefs(),
                            report.GetDetail2IndexDefs(), *tblToUse);
    // Only an entry with both times at 00:00 is dropped; one in at 08:00 and out at 00:00 still
    // prints.
    if (job.poll.zeroSkip) {
        const QString none = QStringLiteral("00:00");
        m_entries->setFilter(!(platform::Filter::eq(QStringLiteral("EntryIn"), none) &&
                               platform::Filter::eq(QStringLiteral("EntryOut"), none)));
    }
    m_entrySource = std::make_unique<TableDataSource>(*m_entries);
    ppReport1.setPipeline(QStringLiteral("DBPipeline3"), m_entrySource.get());
}

namespace {

QString minutesText(qint64 minutes)
{
    // The sign is taken before dividing, since -45 / 60 is 0 and would lose it: -45 gives "-0:45".
    // Minutes are padded to two digits, hours are not, so 65 gives "1:05".
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    minutes = std::abs(minutes);
    return sign + QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString TfrmEcrRptSam4s7000TimeKeeping::RegularHoursText(double hours)
{
    // Rounding to whole minutes comes before the split into hours, so 1.999 becomes 120 minutes
    // and "2:00", never "1:60".
    return minutesText(std::llround(hours * 60));
}

QString TfrmEcrRptSam4s7000TimeKeeping::OvertimeHoursText(double hoursAndMinutes)
{
    // The whole part is hours and the first two decimals are minutes: 7.45 gives 7 * 60 + 45 =
    // 465, "7:45". Rounding matters because 1.15 less 1 is a hair under 0.15 in a double, and
    // cutting it off would give 14 minutes. Truncation goes towards zero, so both parts of a
    // negative value keep its sign: -1.30 gives "-1:30".
    const double whole = std::trunc(hoursAndMinutes);
    return minutesText(qint64(whole) * 60 + std::llround((hoursAndMinutes - whole) * 100));
}

QString TfrmEcrRptSam4s7000TimeKeeping::JobNumberText(const QString& text)
{
    // Text that is no number, the empty text included, passes through unchanged; only a number
    // above kLastJob is blanked.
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
    // Working on a copy of the current options keeps the settings not named here.
    GraphOptions chart = options();
    chart.title = QStringLiteral("Daily Net Sales");
    chart.legendAlignment = Qt::AlignRight;   // each day with its amount, beside the bars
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
    // The names built here are the keys the windows are found by, so they must match the report
    // names exactly, as in "tEcrRptSam4s7000PLU". Each factory makes a new window per call.
    const QString prefix = QStringLiteral("tEcrRptSam4s7000");
    PollReportWindows::addPrintWindow(prefix + "Custom", [] { return new TfrmEcrRptSam4s7000Custom; });
    PollReportWindows::addPrintWindow(prefix + "Group", [] { return new TfrmEcrRptSam4s7000Group; });
    PollReportWindows::addPrintWindow(prefix + "PLU", [] { return new TfrmEcrRptSam4s7000PLU; });
    PollReportWindows::addPrintWindow(prefix + "TimeKeeping", [] { return new TfrmEcrRptSam4s7000TimeKeeping; });
    PollReportWindows::addGraphWindow(prefix + "Daily", [] { return new TfrmEcrRptSam4s7000DailyGraph; });
    // These eight reports share one graph class, which is told nothing of which one it draws.
    for (const char* period : {"TimePeriod", "TimePeriodDT", "TimePeriodEatIn", "TimePeriodTakeOut", "TimePeriodTrack1",
                               "TimePeriodTrack2", "TimePeriodTrack3", "TimePeriodTrack4"})
        PollReportWindows::addGraphWindow(prefix + QLatin1String(period), [] { return new TfrmEcrRptSam4s7000TimePeriodGraph; });
}
