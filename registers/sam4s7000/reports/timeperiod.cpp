/*
 * Reads eight time period reports with one parser. The variants inherit everything from
 * tEcrRptSam4s7000TimePeriod and override only Spec, which picks their entry from a shared table.
 * ProcessBlock loads the period names and passes the block to the base's storeRecords, leaving out
 * the last record; ParseRecord then fills one row from a signed counter and total. The byte widths
 * come from the base and are current because storeRecords calls GetRecordSize before the first
 * record is parsed.
 */
#include "registers/sam4s7000/reports/timeperiod.h"

#include "platform/table/table.h"

namespace {

constexpr FieldSpec kTimePeriodFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("TimePeriod", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 50),
    field::PcOnly("Quantity", FieldType::Integer),
    field::PcOnly("Amount", FieldType::Currency),
};
// Period numbers start again at 1 in each block, so this key is what refuses a second data block's
// rows within the same poll.
constexpr IndexSpec kTimePeriodIndexes[] = {{"", "PollId;TimePeriod", IndexOption::Primary}};

// Keeps the fields, index, key and sums the same for all eight reports; only the names, the
// template and the file number vary. The layout size is 0 because ParseRecord reads by position.
constexpr ReportSpec timePeriod(const char* className, const char* reportName, const char* templateName, quint8 file)
{
    return ReportSpec{.className = className,
                      .reportName = reportName,
                      .layout = {kTimePeriodFields, kTimePeriodIndexes, 0},
                      .keyFields = "TimePeriod;Description",
                      .displayFields = "TimePeriod;Description;Amount;Quantity",
                      .sumFields = "Amount;Quantity",
                      .templateName = templateName,
                      .fileNumber = file,
                      .options = tEcrRptSam4s7000::kOptions};
}

// The Spec methods below pick entries by index, so the order matters: a new entry belongs at the
// end, or the indexes must change with it. The file numbers are not in sequence here.
constexpr ReportSpec kTimePeriods[] = {
    timePeriod("tEcrRptSam4s7000TimePeriod", "Time Period", "Sam4s7000TimePeriod.rtm", 191),
    timePeriod("tEcrRptSam4s7000TimePeriodDT", "Time Period Drive Thru", "Sam4s7000TimePeriodDT.rtm", 199),
    timePeriod("tEcrRptSam4s7000TimePeriodEatIn", "Time Period Eat In", "Sam4s7000TimePeriodEatIn.rtm", 197),
    timePeriod("tEcrRptSam4s7000TimePeriodTakeOut", "Time Period Take Out", "Sam4s7000TimePeriodTakeOut.rtm", 198),
    timePeriod("tEcrRptSam4s7000TimePeriodTrack1", "Time Period Track 1", "Sam4s7000TimePeriodTrack1.rtm", 200),
    timePeriod("tEcrRptSam4s7000TimePeriodTrack2", "Time Period Track 2", "Sam4s7000TimePeriodTrack2.rtm", 201),
    timePeriod("tEcrRptSam4s7000TimePeriodTrack3", "Time Period Track 3", "Sam4s7000TimePeriodTrack3.rtm", 202),
    timePeriod("tEcrRptSam4s7000TimePeriodTrack4", "Time Period Track 4", "Sam4s7000TimePeriodTrack4.rtm", 203),
};

}  // namespace

const ReportSpec* tEcrRptSam4s7000TimePeriod::Spec() const
{
    return &kTimePeriods[0];
}

// clang-format off
const ReportSpec* tEcrRptSam4s7000TimePeriodDT::Spec() const { return &kTimePeriods[1]; }
const ReportSpec* tEcrRptSam4s7000TimePeriodEatIn::Spec() const { return &kTimePeriods[2]; }
const ReportSpec* tEcrRptSam4s7000TimePeriodTakeOut::Spec() const { return &kTimePeriods[3]; }
const ReportSpec* tEcrRptSam4s7000TimePeriodTrack1::Spec() const { return &kTimePeriods[4]; }
const ReportSpec* tEcrRptSam4s7000TimePeriodTrack2::Spec() const { return &kTimePeriods[5]; }
const ReportSpec* tEcrRptSam4s7000TimePeriodTrack3::Spec() const { return &kTimePeriods[6]; }
const ReportSpec* tEcrRptSam4s7000TimePeriodTrack4::Spec() const { return &kTimePeriods[7]; }
// clang-format on

void tEcrRptSam4s7000TimePeriod::OpenLookupTables()
{
    // Must run before records are parsed, since ParseRecord takes each description from these
    // rows.
    m_periods.read(Machine());
}

// A block of 25 records gives periods 1 to 24, and a block of a single record gives no row.
void tEcrRptSam4s7000TimePeriod::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    OpenLookupTables();
    // the register closes each block with a record that is no period
    storeRecords(table, block, 1);
}

void tEcrRptSam4s7000TimePeriod::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    // Taken from the place in the block alone, with no part for BlockCount, unlike the clerk
    // numbers of the Time Keeping report.
    const int period = index + 1;
    table.setValue(QStringLiteral("TimePeriod"), period);
    table.setValue(QStringLiteral("Description"), TimeSpanText(m_periods, period, QStringLiteral("-")));
    // With widths of 4 and 5 the counter is bytes 0 to 3 of the record and the total bytes 4 to 8.
    // A total read as 12345 is stored as 123.45, while the counter is stored unscaled.
    table.setValue(QStringLiteral("Quantity"), number(data, offset, CounterWidth()));
    table.setValue(QStringLiteral("Amount"), double(number(data, offset + CounterWidth(), TotalWidth())) / 100);
    offset += CounterWidth() + TotalWidth();
}
