/*
 * Gives the Sharp 410 reports their shared block arithmetic, Z counter rules and lookup access.
 * The block frame is taken off before the Sharp base counts records, and the class names built by
 * ModelPrgClass decide which machine's programming files are opened. The first block of a poll
 * resets the lookups before the base handles it.
 */
#include "registers/sharp410/reports/tecrrptsharp410.h"

#include "engine/ecrregistry.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/pollcontext.h"
#include "platform/table/tableerror.h"
#include "platform/table/table.h"
#include "registers/sharp/sharplabeltexts.h"

namespace {

// Which counter a reset of a report raises, by area; step 0 where the area's report is
// counted by another reset.
constexpr tEcrRptSharp::ZCounterRule kZCounterRules[] = {
    {"Dept/Trans Z", 0, "GeneralZ1", 1}, {"Dept/Trans Z", 1, "GeneralZ2", 1},
    {"Hourly", 0, "HourlyZ1", 1},
    {"PLU", 0, "PluZ", 1},               {"PLU", 1, "PluZ", 0},
    {"Cashier", 0, "CashierZ", 1},       {"Cashier", 1, "CashierZ", 0},
    {"PBLU", 0, "PBLUZ1", 1},
    {"Daily Net", 1, "DailyZ2", 1},
};

}  // namespace

std::span<const tEcrRptSharp::ZCounterRule> tEcrRptSharp410::ZCounterRuleTable()
{
    return kZCounterRules;
}

int tEcrRptSharp410::GetRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const
{
    // Two 20-character records arrive as 53 characters; without the 13 of frame, 40 go to the
    // base.
    return tEcrRptSharp::GetRecordCount(dataBytes - kBlockFrame, recordSize, recordsPerBlock);
}

int tEcrRptSharp410::RecordsPerBlock() const
{
    const int size = GetRecordSize();
    // Integer division drops a partial record: a size of 22 gives 45 records, 990 characters. A
    // size of zero gives 0 instead of dividing by it.
    return size > 0 ? 1000 / size : 0;
}

std::unique_ptr<tEcrPrg> tEcrRptSharp410::CreateZCounterObject() const
{
    return EcrPrgClasses().create(ModelPrgClass("CurrentZ"));
}

QString tEcrRptSharp410::ModelPrgClass(const char* file) const
{
    // A class name containing "420" with file "Dept2A" gives "tEcrPrgSharp420Dept2A".
    return (ClassName().contains(QLatin1String("420")) ? QStringLiteral("tEcrPrgSharp420") : QStringLiteral("tEcrPrgSharp410"))
         + QLatin1String(file);
}

QHash<int, QString> tEcrRptSharp410::TransactionTexts() const
{
    return sharp::LabelTexts(OpenLookupTable(QStringLiteral("Transaction Text"), ModelPrgClass("TransText")));
}

void tEcrRptSharp410::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    if (BlockCount == 1)
        StartPollLookups();
    tEcrRptSharp::ProcessBlock(table, block);
}

std::unique_ptr<platform::Table> tEcrRptSharp410::OpenSrvParameters() const
{
    return OpenLookupTable(QStringLiteral("SRV Parameters"), SrvParametersClass());
}
