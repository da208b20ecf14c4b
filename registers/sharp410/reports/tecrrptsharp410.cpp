#include "registers/sharp410/reports/tecrrptsharp410.h"

#include "engine/ecrregistry.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/pollcontext.h"
#include "platform/table/tableerror.h"
#include "platform/table/table.h"

namespace {

// Which counter a reset of a report raises, by area; "+ 1" where this reset raises it, "+ 0"
// where the area's report is counted by another reset.
struct ZCounterRule {
    const char* reportName;
    const char* daily;
    int dailyStep;
    const char* periodToDate;
    int periodStep;
};

constexpr ZCounterRule kZCounterRules[] = {
    {"Dept/Trans Z", "GeneralZ1", 1, "GeneralZ2", 1},
    {"Hourly", "HourlyZ1", 1, nullptr, 0},
    {"PLU", "PluZ", 1, "PluZ", 0},
    {"Cashier", "CashierZ", 1, "CashierZ", 0},
    {"PBLU", "PBLUZ1", 1, nullptr, 0},
    {"Daily Net", nullptr, 0, "DailyZ2", 1},
};

}  // namespace

int tEcrRptSharp410::GetRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const
{
    return tEcrRptSharp::GetRecordCount(dataBytes - kBlockFrame, recordSize, recordsPerBlock);
}

int tEcrRptSharp410::RecordsPerBlock() const
{
    const int size = GetRecordSize();
    return size > 0 ? 1000 / size : 0;
}

std::unique_ptr<tEcrPrg> tEcrRptSharp410::CreateZCounterObject() const
{
    return EcrPrgClasses().create(ModelPrgClass("CurrentZ"));
}

QString tEcrRptSharp410::ModelPrgClass(const char* file) const
{
    return (ClassName().contains(QLatin1String("420")) ? QStringLiteral("tEcrPrgSharp420") : QStringLiteral("tEcrPrgSharp410"))
         + QLatin1String(file);
}

QHash<int, QString> tEcrRptSharp410::TransactionTexts() const
{
    QHash<int, QString> texts;
    const std::unique_ptr<platform::Table> table = OpenLookupTable(QStringLiteral("Transaction Text"), ModelPrgClass("TransText"));
    if (!table)
        return texts;
    // Labels are decimal texts of the code, compared as numbers; the first row of a code wins.
    for (bool more = table->first(); more; more = table->next()) {
        bool ok = false;
        const int label = table->value(QStringLiteral("Label")).toString().trimmed().toInt(&ok);
        if (ok && !texts.contains(label))
            texts.insert(label, table->value(QStringLiteral("Description")).toString());
    }
    return texts;
}

std::optional<qint64> tEcrRptSharp410::ZCounterFor(const QString& reportName, int mode, int area,
                                                   const std::function<qint64(const QString&)>& counter)
{
    if (mode != 1 || (area != 0 && area != 1))
        return std::nullopt;
    for (const ZCounterRule& rule : kZCounterRules) {
        if (reportName != QLatin1String(rule.reportName))
            continue;
        const char* field = area == 0 ? rule.daily : rule.periodToDate;
        if (!field)
            return std::nullopt;
        return counter(QLatin1String(field)) + (area == 0 ? rule.dailyStep : rule.periodStep);
    }
    return std::nullopt;
}

void tEcrRptSharp410::CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                                       int machineNumber, int familyValue)
{
    PollNotes.clear();
    const int mode = GetOption(ReportOption::Mode);
    const int area = GetOption(ReportOption::AreaToPoll);
    // The counters are read first: a table that cannot be opened fails the poll.
    std::unique_ptr<platform::Table> counters;
    const auto counter = [this, &counters](const QString& field) -> qint64 {
        if (!counters) {
            std::unique_ptr<tEcrPrg> prg = CreateZCounterObject();
            if (!prg)
                throw std::runtime_error("The current Z counters of this register are not known");
            counters = OpenPrgTable(std::move(prg));
        }
        return counters->first() ? counters->value(field).toLongLong() : 0;
    };
    // 0 where no counter applies; empty where one does but the counters are not this session's.
    QVariant stamp = 0;
    if (const std::optional<qint64> zCounter = ZCounterFor(GetReportName(), mode, area, counter)) {
        const QString why = SaveAheadFault(ModelPrgClass("CurrentZ"));
        stamp = why.isEmpty() ? QVariant(*zCounter) : QVariant();
        if (!why.isEmpty())
            PollNotes << QStringLiteral("Z counter of %1 left empty: %2").arg(GetReportName(), why);
    }

    tEcrRptSharp::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, familyValue);
    platform::Table& poll = AllPollsRow();
    poll.edit();
    poll.setValue(AllPollsColumns::PollType.name(), mode == 0 ? "X" : "Z");
    poll.setValue(AllPollsColumns::ZCounter.name(), stamp);
    poll.post();
}

void tEcrRptSharp410::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    if (BlockCount == 1) {
        CloseLookupTables();
        m_fractional.reset();
    }
    tEcrRptSharp::ProcessBlock(table, block);
}

bool tEcrRptSharp410::CountsFractions()
{
    if (!m_fractional) {
        const std::unique_ptr<platform::Table> srv = OpenLookupTable(QStringLiteral("SRV Parameters"), SrvParametersClass());
        m_fractional = srv && srv->first() && srv->value(QStringLiteral("FractionalQuantity")).toBool();
    }
    return *m_fractional;
}
