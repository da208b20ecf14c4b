/*
 * Decodes the half-hour totals and labels each period with its time span. The base class reads
 * period, amount and count by the field table, and DecodeRecord then has PeriodLabel turn the
 * period into text. The choice of clock is read from the preset options at the first record and
 * kept until CloseLookupTables.
 */
#include "registers/sharp410/reports/hourly.h"

#include "platform/table/table.h"

namespace {

constexpr FieldSpec kHourlyReportFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Number("Hour", 0, 2),
    field::PcOnly("Description", FieldType::String, 20),
    field::Signed("Amount", 2, 10).cents(),
    field::Signed("Quantity", 12, 6).as(FieldType::Float),
};
constexpr IndexSpec kHourlyReportIndexes[] = {{"", "PollId;Hour", IndexOption::Primary}};

// Area "Daily (X1/Z1)" only, the four print choices, modes X and Z, the retrieve and custom
// range groups.
constexpr quint32 kHourlyReportOptions = 15841;

constexpr ReportSpec hourlyReportSpec(const char* className)
{
    return {.className = className,
            .reportName = "Hourly",
            .layout = {kHourlyReportFields, kHourlyReportIndexes, 18},
            .recordsPerBlock = 55,
            .keyFields = "Hour;Description",
            .displayFields = "Hour;Description;Amount;Quantity",
            .sumFields = "Amount;Quantity",
            .graphFields = "Description;Amount",
            .templateName = "Sharp410Hourly.rtm",
            .fileNumber = 97,
            .options = kHourlyReportOptions,
            .rangeDigits = 2};
}

constexpr ReportSpec kHourly = hourlyReportSpec("tEcrRptSharp410Hourly");
constexpr ReportSpec kHourly2A = hourlyReportSpec("tEcrRptSharp410Hourly2A");

}  // namespace

const ReportSpec* tEcrRptSharp410Hourly::Spec() const { return &kHourly; }
const ReportSpec* tEcrRptSharp410Hourly2A::Spec() const { return &kHourly2A; }

QString tEcrRptSharp410Hourly::PeriodLabel(int period, bool twelveHour)
{
    // Periods outside 1..48 are labelled by the same arithmetic (whole hours rounded down).
    const auto span = [](int n, const QString& suffix) {
        const int h = (n - 1) / 2;
        // Odd periods start on the hour, even ones on the half: 1 gives 0:00 - 0:30, 48 gives
        // 23:30 - 24:00.
        return n % 2 ? QStringLiteral("%1:00 - %1:30%2").arg(h).arg(suffix)
                     : QStringLiteral("%1:30 - %2:00%3").arg(h).arg(n / 2).arg(suffix);
    };
    if (!twelveHour)
        return span(period, QString());
    int n = period;
    const QString suffix = n > 24 ? QStringLiteral(" PM") : QStringLiteral(" AM");
    if (n > 24)
        n -= 24;
    // The first half hour of either half-day must read 12, not 0, so it borrows period 25: 25
    // becomes 1, then 25 again, 12:00 - 12:30 PM.
    if (n == 1)
        n = 25;
    // No period gives this span by arithmetic: 2 would read 0:30 - 1:00 and 26 would read 12:30 -
    // 13:00.
    if (n == 2)
        return QStringLiteral("12:30 - 1:00") + suffix;
    return span(n, suffix);
}

void tEcrRptSharp410Hourly::OpenLookupTables()
{
    // Tests whether the setting has been read, not its value: a stored false also returns here.
    if (m_twelveHour)
        return;
    const std::unique_ptr<platform::Table> preset = OpenLookupTable(QStringLiteral("Preset Options"), PresetOptionsClass());
    // A table that is missing or empty gives the 24-hour clock.
    m_twelveHour = preset && preset->first() && preset->value(QStringLiteral("HourlyReportType")).toInt() != 0;
}

void tEcrRptSharp410Hourly::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    OpenLookupTables();
    tEcrRptSharp410::DecodeRecord(row, data, offset, index);
    row.setValue("Description", PeriodLabel(row.value("Hour").toInt(), *m_twelveHour));
}
