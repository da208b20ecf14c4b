/*
 * Turns one register record into an entry header row followed by a row for each of its totals.
 * StoreRecord hands the record to DecodeEntry, which decodes the header, names its cashier and
 * copies it for the totals. The names come from a per-object cache that OpenLookupTables fills on
 * first need and CloseLookupTables drops. Both report classes run this same code and field list;
 * virtual methods supply what differs, such as the cashier's position.
 */
#include "registers/sharp410/reports/pblu.h"

#include "platform/table/table.h"

#include <array>

namespace {

constexpr FieldSpec kPbluReportFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Number("PBLU", 0, 4),
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Cashier", FieldType::Integer),
    field::PcOnly("CashierName", FieldType::String, tEcrRptSharp410::kCashierNameColumn),
    field::Hex("DiscountFlag", 10, 2),
    field::Hex("SlipPrintLine", 12, 2),
    field::Flag("TrainMode", 18, 2, 6),
    field::Flag("PrintTax", 16, 2, 3),
    field::Flag("Final", 16, 2, 2),
    field::Flag("ItemEntry", 16, 2, 1),
    field::Flag("ReOrder", 16, 2, 0),
    field::PcOnly("Description", FieldType::String, 20),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
// Number is what keeps an entry's rows apart under this primary key, so the header's 0 and the
// totals' 8 to 47 must not overlap.
constexpr IndexSpec kPbluReportIndexes[] = {{"", "PollId;PBLU;Number", IndexOption::Primary}};

// Area "Daily (X1/Z1)" only, the four print choices, modes X and Z, the retrieve and custom
// range groups.
constexpr quint32 kPbluReportOptions = 15841;

constexpr ReportSpec pbluReportSpec(const char* className)
{
    return {.className = className,
            .reportName = "PBLU",
            .layout = {kPbluReportFields, kPbluReportIndexes, 420},
            .recordsPerBlock = 2,
            .keyFields = "PBLU;Number;Cashier;CashierName;DiscountFlag;SlipPrintLine;TrainMode;PrintTax;Final;ItemEntry;"
                         "ReOrder;Description",
            .displayFields = "PBLU;Number;Cashier;CashierName;DiscountFlag;SlipPrintLine;TrainMode;PrintTax;Final;"
                             "ItemEntry;ReOrder;Description;Amount;Quantity",
            .sumFields = "Amount;Quantity",
            .templateName = "Sharp410PBLU.rtm",
            .fileNumber = 145,
            .options = kPbluReportOptions,
            .rangeDigits = 4};
}

constexpr ReportSpec kPbluReport = pbluReportSpec("tEcrRptSharp410PBLU");
constexpr ReportSpec kPbluReport2A = pbluReportSpec("tEcrRptSharp410PBLU2A");

constexpr int kPbluFirstTotal = 8;
constexpr int kPbluLastTotal = 47;
// Indexed by total number minus 8, so the texts follow the record's order: 44 gives index 36,
// "Sales Qty". The bounds fix the size at 40; one text too few would still compile and leave a
// null pointer at the end.
constexpr std::array<const char*, kPbluLastTotal - kPbluFirstTotal + 1> kPbluTotals{
    "Previous Balance",   "Gross MDSE SBTL",    "Refund MDSE SBTL",   "Gross TAXABLE 1",    "Refund TAXABLE 1",
    "Gross TAXABLE 2",    "Refund TAXABLE 2",   "Gross TAXABLE 3",    "Refund TAXABLE 3",   "Gross TAXABLE 4",
    "Refund TAXABLE 4",   "Gross TAXABLE 1&3",  "Refund TAXABLE 1&3", "Gross TAXABLE 1&4",  "Refund TAXABLE 1&4",
    "Gross TAXABLE 2&3",  "Refund TAXABLE 2&3", "Gross TAXABLE 2&4",  "Refund TAXABLE 2&4", "Gross TAXABLE 3&4",
    "Refund TAXABLE 3&4", "FS MDSE SBTL",       "FS & TAXABLE 1",     "FS & TAXABLE 2",     "FS & TAXABLE 1&2",
    "FS & TAXABLE 3",     "FS & TAXABLE 1&3",   "FS & TAXABLE 2&3",   "FS & TAXABLE 1&2&3", "FS & TAXABLE 4",
    "Manual TAX",         "Deposit Cash",       "Deposit Check",      "Deposit Credit",     "Deposit (+)",
    "Deposit (-)",        "Sales Qty",          "DOUGHNUT TAX Qty",   "Balance FWD",        "Final",
};

bool isPbluCount(int number)
{
    return number == 44 || number == 45;
}

}  // namespace

const ReportSpec* tEcrRptSharp410PBLU::Spec() const { return &kPbluReport; }
const ReportSpec* tEcrRptSharp410PBLU2A::Spec() const { return &kPbluReport2A; }

void tEcrRptSharp410PBLU::OpenLookupTables()
{
    // The map is created before the table is opened, so a missing table leaves an empty map and is
    // not tried again for the next record. If a cashier number occurs twice, the later row's name
    // wins.
    if (!m_cashierNames) {
        m_cashierNames.emplace();
        const std::unique_ptr<platform::Table> cashiers =
            OpenLookupTable(QStringLiteral("Cashier"), ModelPrgClass("Cashier"));
        for (bool more = cashiers && cashiers->first(); more; more = cashiers->next())
            m_cashierNames->insert(cashiers->value(QStringLiteral("CashierNumber")).toInt(),
                                   cashiers->value(QStringLiteral("Name")).toString());
    }
}

void tEcrRptSharp410PBLU::CloseLookupTables()
{
    m_cashierNames.reset();
}

QList<RecordRow> tEcrRptSharp410PBLU::DecodeEntry(const QByteArray& data, int offset)
{
    // Makes the map exist before it is dereferenced below; after the first record this costs one
    // check.
    OpenLookupTables();
    RecordRow header = NewRow();
    // The base decoder moves the offset it is given, so it gets a copy and the reads below still
    // count from the record's start.
    int end = offset;
    tEcrRptSharp410::DecodeRecord(header, data, end, 0);
    const int cashier = int(ReadDecimal(data, offset + CashierOffset(), 2, false));
    const auto name = m_cashierNames->constFind(cashier);
    // An empty name is kept as a blank.
    const QString cashierName = name == m_cashierNames->cend() ? QStringLiteral("Undefined") : CashierNameOf(*name);
    header.setValue("Number", 0);
    header.setValue("Cashier", cashier);
    header.setValue("CashierName", cashierName.isEmpty() ? QStringLiteral(" ") : cashierName);

    QList<RecordRow> rows{header};
    for (int k = kPbluFirstTotal; k <= kPbluLastTotal; ++k) {
        // Starting from the header gives each total the entry's cashier and flags; just one of
        // Amount and Quantity is then set.
        RecordRow total = header;
        total.setValue("Number", k);
        total.setValue("Description", QString::fromLatin1(kPbluTotals[size_t(k - kPbluFirstTotal)]));
        // Totals lie end to end from character 20, ten digits each: number 8 at 20, 44 at 380 and
        // 47 at 410, which ends the record at 420.
        const qint64 value = ReadDecimal(data, offset + 20 + 10 * (k - kPbluFirstTotal), 10, false);
        // A raw 25 in total 44 becomes 2.5 or 25 by the register's setting; a raw 12500 in an
        // amount becomes 12.5.
        if (isPbluCount(k))
            total.setValue("Quantity", CountsFractions() ? double(value) / 10 : double(value));
        else
            total.setValue("Amount", double(value) / 1000);
        rows << total;
    }
    return rows;
}

void tEcrRptSharp410PBLU::StoreRecord(platform::Table& table, const QByteArray& block, int offset, int, bool intoHeaderRow)
{
    const QList<RecordRow> rows = DecodeEntry(block, offset);
    // DecodeEntry puts the entry's header first, so no total goes out with the flag set.
    for (qsizetype i = 0; i < rows.size(); ++i)
        StoreReportRow(table, rows[i], intoHeaderRow && i == 0);
}
