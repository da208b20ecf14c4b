/*
 * Turns the record blocks of the financial, cashier and salesperson reports into table rows, and
 * defines the specs that give their columns, keys and options. Each DecodeRecords takes one block,
 * reads its records in order, fills a row for each line it keeps and appends it. The financial
 * lines are numbered by their position; the other two reports count lines in members that last
 * from block to block, so StartReading has to run before a reading's first block and the blocks
 * have to come in the order sent. Lookup tables are needed only for texts: without them rows are
 * still stored, with an empty description or a made-up salesperson name.
 */
#include "registers/tec1595/reports/financialreports.h"

#include "platform/table/table.h"
#include "registers/tec1595/reports/reportlines.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr quint32 kFinReadResetBothAreas = 953347;   // daily and period-to-date, read and reset, register type, consolidation
constexpr quint32 kFinCashierOptions = 1215491;      // the same with the floating cashiers
// Goes with GetRequestCode of the salesperson report, which refuses the period-to-date requests;
// the two have to agree.
constexpr quint32 kFinDailyReadReset = 953345;       // daily only

constexpr ReportSpec kFinFinancial{.className = "tEcrRptTEC1595Financial",
                                   .reportName = "Financial",
                                   .layout = {tec1595::kReportLineFields, tec1595::kReportLineIndexes, 16},
                                   .recordsPerBlock = 29,
                                   .keyFields = "Number;Description",
                                   .displayFields = "Number;Description;Amount;Quantity",
                                   .sumFields = "Amount;Quantity",
                                   .templateName = "TEC1595Financial.rtm",
                                   .options = kFinReadResetBothAreas};

constexpr FieldSpec kFinCashierFields[] = {
    field::PcOnly("PollId", FieldType::Integer),          field::PcOnly("CashierId", FieldType::Integer),
    field::PcOnly("Number", FieldType::Float),            field::PcOnly("CashierName", FieldType::String, 16),
    field::PcOnly("Description", FieldType::String, 16), field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
// A cashier can have one row per line number in a poll. The 92-line cycle in DecodeRecords
// supplies those distinct numbers.
constexpr IndexSpec kFinCashierIndexes[] = {{"", "PollId;CashierId;Number", IndexOption::Primary}};
constexpr ReportSpec kFinCashier{.className = "tEcrRptTEC1595Cashier",
                                 .reportName = "Cashier",
                                 .layout = {kFinCashierFields, kFinCashierIndexes, 16},
                                 .recordsPerBlock = 29,
                                 .keyFields = "CashierId;Number;CashierName;Description",
                                 .displayFields = "CashierId;Number;CashierName;Description;Amount;Quantity",
                                 .sumFields = "Amount;Quantity",
                                 .templateName = "TEC1595Cashier.rtm",
                                 .options = kFinCashierOptions};

constexpr FieldSpec kFinSalesPersonFields[] = {
    field::PcOnly("PollId", FieldType::Integer),          field::PcOnly("SalesPId", FieldType::Integer),
    field::PcOnly("Number", FieldType::Float),            field::PcOnly("SalesPName", FieldType::String, 16),
    field::PcOnly("Description", FieldType::String, 16), field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
constexpr IndexSpec kFinSalesPersonIndexes[] = {{"", "PollId;SalesPId;Number", IndexOption::Primary}};
constexpr ReportSpec kFinSalesPerson{.className = "tEcrRptTEC1595SalesPerson",
                                     .reportName = "Salesperson",
                                     .layout = {kFinSalesPersonFields, kFinSalesPersonIndexes, 16},
                                     .recordsPerBlock = 92,
                                     .keyFields = "SalesPId;Number;SalesPName;Description",
                                     .displayFields = "SalesPId;Number;SalesPName;Description;Amount;Quantity",
                                     .sumFields = "Amount;Quantity",
                                     .templateName = "TEC1595Salesperson.rtm",
                                     .options = kFinDailyReadReset};

// Compared with the type as ReadRecord gives it, the two digits of the record's first byte: 0x31
// there is 31 here.
constexpr int kFinLine = 31, kFinLongLine = 32, kFinHeading = 33, kFinNameRecord = 35, kFinCountLine = 36;

// The lines whose count the register keeps in hundredths.
constexpr int kFinFinancialHundredths[] = {3, 6, 12, 13, 14, 53, 54, 55, 88};
constexpr int kFinCashierHundredths[] = {3, 6, 12, 13, 14, 19, 53, 54, 55, 88};

bool finAmong(std::span<const int> lines, int line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The unsigned count of a count line (6 bytes at 5).
qint64 finCountOf(const tEcrRptTEC1595& rpt, const QByteArray& block, int index)
{
    // Read without a sign because the last half-byte is a digit here, not a sign: 000000000120 is
    // 120.
    return rpt.ReadBCD(block, tEcrRptTEC1595::kHeadBytes + index * tEcrRptTEC1595::kRecordBytes + 5, 6, false);
}

}  // namespace

const ReportSpec* tEcrRptTEC1595Financial::Spec() const { return &kFinFinancial; }
const ReportSpec* tEcrRptTEC1595Cashier::Spec() const { return &kFinCashier; }
const ReportSpec* tEcrRptTEC1595SalesPerson::Spec() const { return &kFinSalesPerson; }

// --- Financial -------------------------------------------------------------------------------

void tEcrRptTEC1595Financial::OpenLookupTables() { m_items = OpenLookup("tEcrPrgTEC1595FinancialMsg"); }
// The cashier report inherits this pair, so its descriptions come from the same item table.
void tEcrRptTEC1595Financial::CloseLookupTables() { m_items.reset(); }

QString tEcrRptTEC1595Financial::LineText(platform::Table* items, int line)
{
    // A successful locate also moves the table to the item found, which is the record the value
    // below is read from.
    if (!items || !items->isOpen() || !items->locate({QStringLiteral("Code")}, {line}))
        return {};
    return items->value(QStringLiteral("Description")).toString();
}

// "Consolidate Report Only" sets the count back by two after the two opening answers (the
// register's loop: by one, then counts from the block before), so the first line is 1
// either way.
void tEcrRptTEC1595Financial::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        const int line = PositionNumber(i);
        RecordRow row = NewRow();
        row.setValue("Number", line);
        row.setValue("Description", LineText(m_items.get(), line));
        if (r.type == kFinLine) {
            row.setValue("Amount", r.amount());
            row.setValue("Quantity", finAmong(kFinFinancialHundredths, line) ? r.count100() : double(r.count));
        } else if (r.type == kFinLongLine) {
            // The long amount fills 9 bytes, 17 digits and a sign, and so runs over the place
            // where an ordinary line has its count; Quantity is therefore left without a value.
            // 00000000000001234C is 1234 cents, stored as 12.34.
            const qint64 cents = ReadBCD(block, kHeadBytes + i * kRecordBytes + 5, 9, true);
            row.setValue("Amount", double(cents) / 100);
        } else if (r.type == kFinCountLine) {
            // An explicit zero, since a field that is not set is stored as no value.
            row.setValue("Amount", 0.0);
            row.setValue("Quantity", double(finCountOf(*this, block, i)));
        }
        // Records of other types are appended too, with their number and description alone, so no
        // line is missing from the report.
        AppendRow(table, row);
    }
}

// --- Cashier ---------------------------------------------------------------------------------

void tEcrRptTEC1595Cashier::StartReading()
{
    m_lineNo = 0;
    m_currentId = 0;
    m_currentName.clear();
}

void tEcrRptTEC1595Cashier::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    int strays = 0;
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        if (r.type == kFinNameRecord && i == 0)
            m_lineNo = 1;
        const int line = m_lineNo;
        // Stepped before any of the exits below, so records that are left out still take their
        // line. 91 goes to 92, 92 goes to 92 % 92 + 1 = 1, and 0 stays 0.
        m_lineNo = m_lineNo == 0 ? 0 : m_lineNo % kLinesPerCashier + 1;
        if (line == 0 || (r.type == kFinNameRecord && line > 2)) {
            ++strays;
            continue;
        }
        if (r.type == kFinNameRecord) {
            if (line == 1)
                m_currentName.clear();
            m_currentId = r.number;
            m_currentName += ReadText(block, kHeadBytes + i * kRecordBytes + 5, 6);
            continue;
        }
        if (line <= 2 || line >= kLinesPerCashier)
            continue;
        RecordRow row = NewRow();
        row.setValue("Number", line);
        row.setValue("Description", LineText(m_items.get(), line));
        if (r.type == kFinLine) {
            row.setValue("Amount", r.amount());
            row.setValue("Quantity", finAmong(kFinCashierHundredths, line) ? r.count100() : double(r.count));
        } else if (r.type == kFinLongLine) {
            row.setValue("Amount", r.amount());
            row.setValue("Quantity", double(r.count));
        }
        // Taken from the members because the lines do not name their cashier, and 92 records do
        // not fit in a block of 29: the name records may have come several blocks earlier.
        row.setValue("CashierId", m_currentId);
        row.setValue("CashierName", m_currentName);
        AppendRow(table, row);
    }
    if (strays > 0)
        PollNotes << QStringLiteral("Block %1 of %2: %3 records belong to no cashier's lines (no name record opened "
                                    "them, or a name record stood past line 2); they were left out")
                         .arg(BlockCount)
                         .arg(GetReportName())
                         .arg(strays);
}

// --- Salesperson -----------------------------------------------------------------------------

char tEcrRptTEC1595SalesPerson::GetRequestCode(int k) const
{
    // 0 and 2 go on to the base class and give X and Z; 1 and 3 throw, so no request code is
    // returned for them.
    if (k == 1 || k == 3)
        throw tec::TecRangeError(QStringLiteral("The Salesperson report has no period-to-date reading"));
    return tEcrRptTEC1595::GetRequestCode(k);
}

void tEcrRptTEC1595SalesPerson::OpenLookupTables() { m_names = OpenLookup("tEcrPrgTEC1595Salesperson"); }
void tEcrRptTEC1595SalesPerson::CloseLookupTables() { m_names.reset(); }

void tEcrRptTEC1595SalesPerson::StartReading()
{
    m_lineNo = 0;
    m_currentId = 0;
}

void tEcrRptTEC1595SalesPerson::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        if (r.type == kFinHeading) {
            m_lineNo = 3;
            // Set from headings alone: in a total line the same field holds the kind of line, not
            // a salesperson.
            m_currentId = r.number;
        }
        const int line = m_lineNo++;
        if (r.type == kFinCountLine)
            continue;
        RecordRow row = NewRow();
        row.setValue("Number", line);
        if (r.type == kFinLine || r.type == kFinHeading) {
            row.setValue("Amount", r.amount());
            // Every count here is in hundredths, whatever the line: 200 is stored as 2.
            row.setValue("Quantity", r.count100());
        }
        if (r.type == kFinHeading) {
            row.setValue("Description", QStringLiteral("GS"));
        } else if (r.type == kFinLine) {
            // A line of another kind is still stored with its amount and quantity, but without a
            // description.
            static constexpr std::pair<int, const char*> kKinds[] = {{63, "RTN"}, {84, "NS WITHOUT TAX"}, {86, "NS WITH TAX"}};
            for (const auto& [kind, text] : kKinds)
                if (r.number == kind)
                    row.setValue("Description", QLatin1String(text));
        }
        // Without the table or an entry in it the name is made from the number, such as "SP 4".
        const bool named = m_names && m_names->isOpen() && m_names->locate({QStringLiteral("Number")}, {m_currentId});
        row.setValue("SalesPId", m_currentId);
        row.setValue("SalesPName", named ? m_names->value(QStringLiteral("Name")).toString()
                                         : QStringLiteral("SP %1").arg(m_currentId));
        AppendRow(table, row);
    }
}
