/*
 * Builds table rows whose data is spread over several register records. A shared loop in
 * DecodeRecords holds the row under construction in m_open and decides when it is stored, while
 * Start and Complete of the concrete report decide only what goes into it. The open row outlives a
 * block, so a row begun by the last record of one block can be completed by the first record of
 * the next. This needs StartReading before the first block and EndDecode after the last one, since
 * the final row has no later starting record to push it out.
 */
#include "registers/tec1595/reports/hourlyreports.h"

#include "platform/table/table.h"

namespace {

constexpr quint32 kHrlDailyReadReset = 953345;   // daily area, read and reset, register type, consolidation
constexpr quint32 kHrlDailyRange = 11265;        // daily area, read and reset, custom range

constexpr FieldSpec kHrlHourlyFields[] = {
    field::PcOnly("PollId", FieldType::Integer),          field::PcOnly("Number", FieldType::Float),
    field::PcOnly("Description", FieldType::String, 16), field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),          field::PcOnly("CustCount", FieldType::Integer),
};
constexpr IndexSpec kHrlHourlyIndexes[] = {{"", "PollId;Number", IndexOption::Primary}};
// Consolidation matches lines on both number and time text, then sums the rest: two polls with
// 250.00, 12 and 7 at 14:00 print 500.00, 24 and 14.
constexpr ReportSpec kHrlHourly{.className = "tEcrRptTEC1595Hourly",
                                .reportName = "Hourly",
                                .layout = {kHrlHourlyFields, kHrlHourlyIndexes, 16},
                                .recordsPerBlock = 29,
                                .keyFields = "Number;Description",
                                .displayFields = "Number;Description;Amount;Quantity;CustCount",
                                .sumFields = "Amount;Quantity;CustCount",
                                .templateName = "TEC1595Hourly.rtm",
                                .options = kHrlDailyReadReset,
                                .zeroSkipFields = "Amount;Quantity;CustCount"};

constexpr FieldSpec kHrlCheckFields[] = {
    field::PcOnly("PollId", FieldType::Integer),          field::PcOnly("CheckTrackId", FieldType::Float),
    field::PcOnly("Description", FieldType::String, 16), field::PcOnly("Amount", FieldType::Currency),
};
constexpr IndexSpec kHrlCheckIndexes[] = {{"", "PollId;CheckTrackId", IndexOption::Primary}};
// Amount is the only figure here, so it alone is summed and decides Zero Skip: -12.50 in two polls
// prints as -25.00, and a check at 0.00 is left out.
constexpr ReportSpec kHrlCheckTrack{.className = "tEcrRptTEC1595CheckTrack",
                                    .reportName = "Check Track",
                                    .layout = {kHrlCheckFields, kHrlCheckIndexes, 16},
                                    .recordsPerBlock = 29,
                                    .keyFields = "CheckTrackId;Description",
                                    .displayFields = "CheckTrackId;Description;Amount",
                                    .sumFields = "Amount",
                                    .templateName = "TEC1595CheckTrack.rtm",
                                    .options = kHrlDailyRange,
                                    .zeroSkipFields = "Amount"};

constexpr int kHrlLine = 31, kHrlCountLine = 36;

}  // namespace

const ReportSpec* tEcrRptTEC1595Hourly::Spec() const { return &kHrlHourly; }
const ReportSpec* tEcrRptTEC1595CheckTrack::Spec() const { return &kHrlCheckTrack; }

// --- rows of two records ---------------------------------------------------------------------

void tEcrRptTEC1595PairedRows::StartReading()
{
    // Drops any row and count left from an earlier reading, so that a reading cut short cannot
    // leak into the next one.
    m_open.reset();
    m_orphans = 0;
}

void tEcrRptTEC1595PairedRows::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        // Tested first, so that a count line neither opens nor completes a row, nor is counted as
        // an orphan.
        if (r.type == kHrlCountLine)
            continue;
        if (r.type == StartingType()) {
            // A new start is what closes the previous row, even one that no record completed. It
            // must be stored before m_open is overwritten.
            if (m_open)
                AppendRow(table, *m_open);
            m_open = NewRow();
            Start(*m_open, r, i);
        } else if (m_open) {
            Complete(*m_open, r, i);
        } else {
            ++m_orphans;
        }
    }
}

void tEcrRptTEC1595PairedRows::EndDecode(platform::Table& table)
{
    // Stores the last row of the reading, then empties m_open so that it cannot be stored again.
    if (m_open)
        AppendRow(table, *m_open);
    m_open.reset();
    if (m_orphans > 0)
        PollNotes << QStringLiteral("%1: %2 records came before any row they could complete; they were left out")
                         .arg(GetReportName())
                         .arg(m_orphans);
}

// --- Hourly ----------------------------------------------------------------------------------

void tEcrRptTEC1595Hourly::Start(RecordRow& row, const Record& r, int index)
{
    row.setValue("Number", PositionNumber(index));
    const qint64 hour = ReadBCD(r.bytes, 3, 1, false), minute = ReadBCD(r.bytes, 4, 1, false);
    // Hour and minute are one BCD byte each, padded to two digits, so 9 and 5 give "09:05".
    row.setValue("Description",
                 QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0')));
    row.setValue("Amount", r.amount());
    row.setValue("Quantity", r.count100());
}

void tEcrRptTEC1595Hourly::Complete(RecordRow& row, const Record& r, int index)
{
    row.setValue("Number", PositionNumber(index));
    if (r.type == kHrlLine)
        row.setValue("CustCount", r.count);
}

// --- Check Track -----------------------------------------------------------------------------

void tEcrRptTEC1595CheckTrack::OpenLookupTables() { m_checks = OpenLookup("tEcrPrgTEC1595CheckTrack"); }
void tEcrRptTEC1595CheckTrack::CloseLookupTables() { m_checks.reset(); }

void tEcrRptTEC1595CheckTrack::Start(RecordRow& row, const Record& r, int)
{
    const qint64 check = ReadBCD(r.bytes, 11, 5, false);
    row.setValue("CheckTrackId", double(check));
    // A lookup that is absent or closed counts as an unnamed check, so the poll still stores the
    // row. The name read below relies on findKey having moved the table to the check's row.
    const bool named = m_checks && m_checks->isOpen() && m_checks->findKey({double(check)});
    row.setValue("Description", named ? m_checks->value(QStringLiteral("Name")).toString() : QStringLiteral("Undefined"));
}

void tEcrRptTEC1595CheckTrack::Complete(RecordRow& row, const Record& r, int)
{
    if (r.type == kHrlLine)
        row.setValue("Amount", r.amount());
}
