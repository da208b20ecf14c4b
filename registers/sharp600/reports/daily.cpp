/*
 * Declares the Daily Net and Hourly reports of the Sharp 600 and completes their decoded rows. In
 * both, the base DecodeRecord fills the row from the field table, and the override then sets the
 * column marked as PC-only: a date text built from three bytes, or a time of day worked out from
 * the period number. For the daily report the file number and the request parameter both depend on
 * forMaster() and have to change together.
 */
#include "registers/sharp600/reports/daily.h"

namespace {

// The date's three bytes (year, month, day) are read by DecodeRecord into the text column.
constexpr FieldSpec kDailyFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Date", FieldType::String, 10),
    field::Signed("Amount", 3, 5).cents(),
    field::Signed("Quantity", 8, 3).as(FieldType::Float),
};
// Date is text with the month first, so its order is not that of the calendar: "01/05/2024" sorts
// ahead of "12/31/2023".
constexpr IndexSpec kDailyIndexes[] = {{"", "PollId;Date", IndexOption::Primary}};

// Area X2/Z2 only, the four print choices, read and reset, register list.
constexpr ReportSpec kDaily{.className = "tEcrRptSharp600Daily",
                            .reportName = "Daily Net",
                            .layout = {kDailyFields, kDailyIndexes, 11},
                            .keyFields = "Date",
                            .displayFields = "Date;Amount;Quantity",
                            .sumFields = "Amount;Quantity",
                            .templateName = "Sharp600Daily.rtm",
                            .options = 69090};

// The record is 1 + 5 + 3 + 3 = 12 bytes. Hour takes none of them, as DecodeRecord derives it from
// Period.
constexpr FieldSpec kHourlyFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Number("Period", 0, 1),
    field::PcOnly("Hour", FieldType::Time),
    field::Signed("Amount", 1, 5).cents(),
    field::Signed("Quantity", 6, 3).as(FieldType::Float),
    field::Signed("GuestCount", 9, 3),
};
constexpr IndexSpec kHourlyIndexes[] = {{"", "PollId;Period", IndexOption::Primary}};

// Area X1/Z1 only, the four print choices, read and reset, retrieve choice, register list.
// The graph leaves out the periods without sales; a printout with Zero Skip only those
// without amount and quantity.
constexpr ReportSpec kHourly{.className = "tEcrRptSharp600Hourly",
                             .reportName = "Hourly",
                             .layout = {kHourlyFields, kHourlyIndexes, 12},
                             .keyFields = "Period;Hour",
                             .displayFields = "Period;Hour;Amount;Quantity;GuestCount",
                             .sumFields = "Amount;Quantity;GuestCount",
                             .graphFields = "Hour;Amount",
                             .templateName = "Sharp600Hourly.rtm",
                             .fileNumber = 97,
                             .options = 73185,
                             .zeroSkipFields = "Amount;Quantity;GuestCount"};

}  // namespace

const ReportSpec* tEcrRptSharp600Daily::Spec() const { return &kDaily; }
const ReportSpec* tEcrRptSharp600Hourly::Spec() const { return &kHourly; }

int tEcrRptSharp600Daily::GetFileNumber() const
{
    return forMaster() ? 113 : 121;
}

QString tEcrRptSharp600Daily::GetRequestParam() const
{
    return forMaster() ? QStringLiteral("010000000000") : QStringLiteral("001000000000");
}

QString tEcrRptSharp600Daily::DateText(int yy, int mm, int dd)
{
    // Pads month and day to two digits: 24, 3, 5 gives "03/05/2024". The parts are not checked, so
    // three zeros give "00/00/2000".
    return QStringLiteral("%1/%2/%3").arg(mm, 2, 10, QLatin1Char('0')).arg(dd, 2, 10, QLatin1Char('0')).arg(2000 + yy);
}

void tEcrRptSharp600Daily::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    // Kept because the base call may move offset, while the date is read from the first three
    // bytes of this record.
    const int start = offset;
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    row.setValue("Date", DateText(int(ReadNumberAt(data, start, 0, 1, false)), int(ReadNumberAt(data, start, 1, 1, false)),
                                  int(ReadNumberAt(data, start, 2, 1, false))));
}

QTime tEcrRptSharp600Hourly::PeriodStart(int period)
{
    // Period 1 adds nothing, and period 20 adds 19 * 1800 seconds, which is 09:30. Period 48 is
    // the last of the day at 23:30; QTime wraps at midnight, so 49 would give 00:00 again.
    return QTime(0, 0).addSecs((period - 1) * 30 * 60);
}

void tEcrRptSharp600Hourly::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    // Has to come first, because the hour is worked out from the Period it puts into the row.
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    row.setValue("Hour", PeriodStart(row.value("Period").toInt()));
}
