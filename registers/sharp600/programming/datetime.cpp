/*
 * Sets the register's clock from a row or from the PC, and reads it back. The record is six
 * one-byte numbers: year, month, day, weekday, hour and minute. sendCurrent decides the source: at
 * 1 EncodeRecord takes the PC's clock at that moment, otherwise the row's registerDate and
 * registerTime. CheckRow follows the same choice, and DecodeRecord leaves sendCurrent at 1.
 */
#include "registers/sharp600/programming/datetime.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

// The clock fields are moved by the class: the six numbers are read and written together.
constexpr FieldSpec kDateTimeFields[] = {
    field::PcOnly("registerDateTime", FieldType::DateTime),
    field::PcOnly("sendCurrent", FieldType::Integer),
    field::Custom("registerTime", FieldType::Time, 4, 2),
    field::Custom("registerDate", FieldType::Date, 0, 4),
    field::PcOnly("ComputerTime", FieldType::Time),
};
constexpr IndexSpec kDateTimeIndexes[] = {{"", "registerDateTime", IndexOption::Primary}};

constexpr FileSpec dateTimeSpec(const char* className)
{
    return {.className = className,
            .prgName = "Date Time",
            .layout = {kDateTimeFields, kDateTimeIndexes, 6},
            .fileNumber = 208,
            .prgNumber = 6};
}
constexpr FileSpec kDateTime600 = dateTimeSpec("tEcrPrgSharp600DateTime");
constexpr FileSpec kDateTime700 = dateTimeSpec("tEcrPrgSharp700DateTime");

constexpr int kSendPcClock = 1;

// Returns an empty string for a usable date. It serves the row's date in CheckRow and the PC's
// date in EncodeRecord.
QString yearFault(const QDate& date)
{
    if (!date.isValid())
        return QStringLiteral("registerDate is no date");
    if (date.year() < 2000 || date.year() > 2099)
        return QStringLiteral("registerDate %1: the register keeps the years 2000 to 2099")
            .arg(date.toString(Qt::ISODate));
    return {};
}

} // namespace

const FileSpec* tEcrPrgSharp600DateTime::Spec() const { return &kDateTime600; }
const FileSpec* tEcrPrgSharp700DateTime::Spec() const { return &kDateTime700; }

void tEcrPrgSharp600DateTime::FillDefaults(platform::Table& table)
{
    const QDateTime now = WallClock().now();
    table.setValue(QStringLiteral("registerDateTime"), now);
    table.setValue(QStringLiteral("registerTime"), now.time());
    table.setValue(QStringLiteral("registerDate"), now.date());
    // 0 makes a new row send its own date and time, so an edit to them reaches the register.
    table.setValue(QStringLiteral("sendCurrent"), 0);
    // the PC's time beside the register's, as a save from the register keeps it: a row
    // without it would show the PC's time as midnight
    table.setValue(QStringLiteral("ComputerTime"), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

QString tEcrPrgSharp600DateTime::CheckRow(const RecordRow& row) const
{
    // The row's own date and time are not sent in this case, so faults in them do not matter. The
    // PC's year is checked in EncodeRecord, where the clock is read.
    if (row.value("sendCurrent").toInt() == kSendPcClock)
        return {};
    if (const QString fault = yearFault(row.value("registerDate").toDate()); !fault.isEmpty())
        return fault;
    if (!row.value("registerTime").toTime().isValid())
        return QStringLiteral("registerTime is no time of day");
    return {};
}

void tEcrPrgSharp600DateTime::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int origin = offset;
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);   // checks the row, clears the record
    // The row's date and time go to the register as they stand: its clock knows no summer
    // time, so a time the PC's clock skips is still one to set it to.
    const QDateTime now = WallClock().now();
    const bool pcClock = row.value("sendCurrent").toInt() == kSendPcClock;
    if (const QString fault = pcClock ? yearFault(now.date()) : QString(); !fault.isEmpty())
        RowError(recIndex, QStringLiteral("the PC's clock: ") + fault);
    const QDate date = pcClock ? now.date() : row.value("registerDate").toDate();
    const QTime time = pcClock ? now.time() : row.value("registerTime").toTime();
    // Qt counts Monday as 1 to Sunday as 7, and the remainder turns Sunday into 0. Friday 5
    // January 2024 at 14:30 gives 24, 1, 5, 5, 14, 30.
    const int numbers[] = {date.year() - 2000, date.month(), date.day(), date.dayOfWeek() % 7, time.hour(), time.minute()};
    WithRecordCodec(origin, [&](auto& codec) {
        for (int i = 0; i < 6; ++i)
            codec.writeNumber(buffer, i, 1, numbers[i], false);
    });
}

void tEcrPrgSharp600DateTime::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int origin = offset;
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);   // checks the record's room
    int numbers[6] = {};
    WithRecordCodec(origin, [&](auto& codec) {
        for (int i = 0; i < 6; ++i)
            numbers[i] = int(codec.readNumber(buffer, i, 1, false));
    });
    const QDateTime now = WallClock().now();
    // The weekday in numbers[3] is not used, since the date already determines it.
    QDate date(2000 + numbers[0], numbers[1], numbers[2]);
    QTime time(numbers[4], numbers[5]);
    // One bad half replaces both, so a row never joins a register date to a PC time. Month 13 or
    // hour 24 is enough to cause it.
    if (!date.isValid() || !time.isValid()) {
        date = now.date();
        time = QTime(now.time().hour(), now.time().minute(), now.time().second());
    }
    row.setValue("registerDate", date);
    row.setValue("registerTime", time);
    row.setValue("ComputerTime", QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // Sending a received row back unchanged thus sets the register to the PC's current time, not
    // to the older time read here.
    row.setValue("sendCurrent", kSendPcClock);
}

void RegisterSharp600DateTimeClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600DateTime>();
    EcrPrgClasses().add<tEcrPrgSharp700DateTime>();
}
