/*
 * Turns blocks of counter-and-total records into report rows: one count and amount for each day,
 * or the numbered financial totals of a shift. Spec returns one of the constant specs at the top,
 * which carry the report's name, layout, template and file number. ParseRecord fills the row it is
 * given and moves offset past the bytes of that record. The four shifts share the parsing written
 * for the first one and differ only in the spec each returns.
 */
#include "registers/sam4s7000/reports/daily.h"

#include "platform/table/table.h"

namespace {

constexpr FieldSpec kDailyFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Day", FieldType::Integer),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
// A day can stand only once in a poll. ParseRecord numbers days by their place in the block, so a
// second block starts again at day 1 and its rows collide on this key.
constexpr IndexSpec kDailyIndexes[] = {{"", "PollId;Day", IndexOption::Primary}};
constexpr ReportSpec kDaily{.className = "tEcrRptSam4s7000Daily",
                            .reportName = "Daily",
                            .layout = {kDailyFields, kDailyIndexes, 0},
                            .keyFields = "Day",
                            .displayFields = "Day;Amount;Quantity",
                            .sumFields = "Amount;Quantity",
                            .graphFields = "Day;Amount",
                            .templateName = "Sam4s7000Daily.rtm",
                            .fileNumber = 195,
                            .options = tEcrRptSam4s7000Daily::kOptions};

// Builds a shift's spec around the shared totals layout, so a shift varies only in names, template
// and file number. No graph fields are set, unlike the daily spec.
constexpr ReportSpec shift(const char* className, const char* reportName, const char* templateName, quint8 file)
{
    return ReportSpec{.className = className,
                      .reportName = reportName,
                      .layout = sam4stotals::kLayout,
                      .keyFields = sam4stotals::kKeyFields,
                      .displayFields = sam4stotals::kDisplayFields,
                      .sumFields = "Amount;Quantity",
                      .templateName = templateName,
                      .fileNumber = file,
                      .options = tEcrRptSam4s7000DayShift1::kOptions};
}
constexpr ReportSpec kShifts[] = {
    shift("tEcrRptSam4s7000DayShift1", "Day Shift 1", "Sam4s7000DayShift1.rtm", 207),
    shift("tEcrRptSam4s7000DayShift2", "Day Shift 2", "Sam4s7000DayShift2.rtm", 208),
    shift("tEcrRptSam4s7000DayShift3", "Day Shift 3", "Sam4s7000DayShift3.rtm", 209),
    shift("tEcrRptSam4s7000DayShift4", "Day Shift 4", "Sam4s7000DayShift4.rtm", 210),
};

// Totals past the financial report's 180 have no TotalType.
constexpr int kLastTypedTotal = 180;
constexpr int kLastHundredthsCount = 41;

}  // namespace

const ReportSpec* tEcrRptSam4s7000Daily::Spec() const
{
    return &kDaily;
}

void tEcrRptSam4s7000Daily::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    // the block's last record closes the month: not a day
    storeRecords(table, block, 1);
}

void tEcrRptSam4s7000Daily::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    table.setValue(QStringLiteral("Day"), index + 1);
    // The counter comes first in a record and the total directly behind it, so the total is read
    // at offset plus the counter width.
    table.setValue(QStringLiteral("Quantity"), double(number(data, offset, CounterWidth())));
    table.setValue(QStringLiteral("Amount"), double(number(data, offset + CounterWidth(), TotalWidth())) / 100);
    offset += CounterWidth() + TotalWidth();
}

const ReportSpec* tEcrRptSam4s7000DayShift1::Spec() const
{
    return &kShifts[0];
}

const ReportSpec* tEcrRptSam4s7000DayShift2::Spec() const
{
    return &kShifts[1];
}

const ReportSpec* tEcrRptSam4s7000DayShift3::Spec() const
{
    return &kShifts[2];
}

const ReportSpec* tEcrRptSam4s7000DayShift4::Spec() const
{
    return &kShifts[3];
}

void tEcrRptSam4s7000DayShift1::OpenLookupTables()
{
    m_messages.read(Machine());
}

void tEcrRptSam4s7000DayShift1::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    OpenLookupTables();
    // BlockCount is 2 at the first data block, which makes the middle term 0 there. With 9-byte
    // records a block holds 1300 div 9 = 144, so the first record of the next block is 0 + 144 x 1
    // + 1 = total 145.
    const int n = index + RecordsPerBlock() * (BlockCount - 2) + 1;
    table.setValue(QStringLiteral("TotalNum"), n);
    table.setValue(QStringLiteral("Description"), m_messages.description(n));
    double quantity = 0, amount = 0;
    if (n != kUnreadTotal) {
        const qint64 count = number(data, offset, CounterWidth());
        // The digits 1250 give 12.5 for total 12 but 1250 for total 60.
        quantity = n <= kLastHundredthsCount ? double(count) / 100 : double(count);
        amount = double(number(data, offset + CounterWidth(), TotalWidth())) / 100;
    }
    table.setValue(QStringLiteral("Quantity"), quantity);
    table.setValue(QStringLiteral("Amount"), amount);
    // Past the last typed total the field is not set at all, so it stays null instead of holding a
    // type of 0.
    if (n <= kLastTypedTotal)
        table.setValue(QStringLiteral("TotalType"), tEcrRptSam4s7000Financial::TotalType(n));
    // Runs for the unread total too, since its bytes still take up a place before the next record.
    offset += CounterWidth() + TotalWidth();
}
