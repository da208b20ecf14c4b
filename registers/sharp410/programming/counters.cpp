/*
 * Defines three single-purpose files: the Z counters, the grand totals and the register's clock.
 * The first two are plain field tables whose columns are all receive-only, and their defaults are
 * one inserted row. The clock has its own EncodeRecord and DecodeRecord, because its date and time
 * are checked and replaced as a pair. Its sendCurrent column decides whether a send takes the PC's
 * clock or the row's own values. Each 420 class reuses its 410 class under another class name.
 */
#include "registers/sharp410/programming/counters.h"

#include "platform/table/table.h"

#include <QDateTime>

namespace {

// Characters 4 to 7 hold a counter the PC does not keep.
constexpr FieldSpec kZFields[] = {
    field::Number("GeneralZ1", 0, 4).receiveOnly(), field::Number("HourlyZ1", 8, 4).receiveOnly(),
    field::Number("PluZ", 12, 4).receiveOnly(),     field::Number("CashierZ", 16, 4).receiveOnly(),
    field::Number("PBLUZ1", 20, 4).receiveOnly(),   field::Number("GeneralZ2", 24, 4).receiveOnly(),
    field::Number("DailyZ2", 28, 4).receiveOnly(),
};
constexpr IndexSpec kZIndexes[] = {{"", "GeneralZ1", IndexOption::Primary}};

// Five signed amounts of 14 characters each, back to back: 5 x 14 = 70, the record size in gtSpec.
constexpr FieldSpec kGTFields[] = {
    field::Signed("GT1", 0, 14).cents().receiveOnly(),     field::Signed("GT2", 14, 14).cents().receiveOnly(),
    field::Signed("GT3", 28, 14).cents().receiveOnly(),    field::Signed("TrainGT", 42, 14).cents().receiveOnly(),
    field::Signed("BalanceGT", 56, 14).cents().receiveOnly(),
};
constexpr IndexSpec kGTIndexes[] = {{"", "GT1", IndexOption::Primary}};

// The clock fields are moved by the class: they are read and written together.
constexpr FieldSpec kDateTimeFields[] = {
    field::PcOnly("registerDateTime", FieldType::DateTime),
    field::PcOnly("sendCurrent", FieldType::Integer),
    field::Custom("registerTime", FieldType::Time, 8, 4),
    field::Custom("registerDate", FieldType::Date, 0, 8),
};
constexpr IndexSpec kDateTimeIndexes[] = {{"", "registerDateTime", IndexOption::Primary}};

constexpr quint8 kSaveAndMaintain = 6, kMaintainOnly = 4;

// defaultsPerRecord is false here and in gtSpec, where FillDefaults inserts the row itself;
// dateTimeSpec leaves it out, and its FillDefaults only sets values in the current row.
constexpr FileSpec zSpec(const char* className)
{
    return {.className = className, .prgName = "Current Z Counters", .layout = {kZFields, kZIndexes, 32},
            .fileNumber = 200, .prgNumber = 3, .capabilities = kSaveAndMaintain, .defaultsPerRecord = false};
}
constexpr FileSpec gtSpec(const char* className)
{
    return {.className = className, .prgName = "Current GT", .layout = {kGTFields, kGTIndexes, 70},
            .fileNumber = 196, .prgNumber = 2, .capabilities = kSaveAndMaintain, .defaultsPerRecord = false};
}
constexpr FileSpec dateTimeSpec(const char* className)
{
    return {.className = className, .prgName = "Date / Time", .layout = {kDateTimeFields, kDateTimeIndexes, 12},
            .fileNumber = 208, .prgNumber = 4, .capabilities = kMaintainOnly};
}

constexpr FileSpec kZ410 = zSpec("tEcrPrgSharp410CurrentZ"), kZ420 = zSpec("tEcrPrgSharp420CurrentZ");
constexpr FileSpec kGT410 = gtSpec("tEcrPrgSharp410CurrentGT"), kGT420 = gtSpec("tEcrPrgSharp420CurrentGT");
constexpr FileSpec kDateTime410 = dateTimeSpec("tEcrPrgSharp410DateTime");
constexpr FileSpec kDateTime420 = dateTimeSpec("tEcrPrgSharp420DateTime");

}  // namespace

const FileSpec* tEcrPrgSharp410CurrentZ::Spec() const { return &kZ410; }
const FileSpec* tEcrPrgSharp420CurrentZ::Spec() const { return &kZ420; }
const FileSpec* tEcrPrgSharp410CurrentGT::Spec() const { return &kGT410; }
const FileSpec* tEcrPrgSharp420CurrentGT::Spec() const { return &kGT420; }
const FileSpec* tEcrPrgSharp410DateTime::Spec() const { return &kDateTime410; }
const FileSpec* tEcrPrgSharp420DateTime::Spec() const { return &kDateTime420; }

void tEcrPrgSharp410CurrentZ::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, 1);
}

void tEcrPrgSharp410CurrentGT::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, 1);
}

void tEcrPrgSharp410DateTime::FillDefaults(platform::Table& table)
{
    // Read once, so that the three clock columns describe the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    table.setValue(QStringLiteral("registerDateTime"), now);
    table.setValue(QStringLiteral("registerTime"), now.time());
    table.setValue(QStringLiteral("registerDate"), now.date());
    // A new row sends its own date and time, whereas a row read by DecodeRecord is set to send the
    // PC's clock.
    table.setValue(QStringLiteral("sendCurrent"), 0);
}

void tEcrPrgSharp410DateTime::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int)
{
    // The row's date and time go to the register as they stand: its clock knows no summer
    // time, so a time the PC's clock skips is still one to set it to.
    const QDateTime now = QDateTime::currentDateTime();
    // Anything but 1, an empty column included, means the row's own values.
    const bool current = row.value("sendCurrent").toInt() == 1;
    const QDate date = current ? now.date() : row.value("registerDate").toDate();
    const QTime stored = row.value("registerTime").toTime();   // a date without a time is its midnight
    const QTime time = current ? now.time() : stored.isValid() ? stored : QTime(0, 0);
    // Six two-digit numbers fill the 12 characters. Qt counts Monday as 1 and Sunday as 7, so % 7
    // turns Sunday into 0: Sunday 9 March 2025, 14:05 gives 25, 3, 9, 0, 14, 5.
    const int fields[] = {date.year() % 100, date.month(), date.day(), date.dayOfWeek() % 7, time.hour(), time.minute()};
    // Without a valid date all six numbers are written as 0, the time too, so no half-set clock
    // goes out.
    for (int i = 0; i < 6; ++i)
        WriteNumber(buffer, offset + 2 * i, 2, date.isValid() && time.isValid() ? fields[i] : 0, false);
    offset += row.layout()->size;
}

void tEcrPrgSharp410DateTime::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int)
{
    int fields[6];
    for (int i = 0; i < 6; ++i)
        fields[i] = int(ReadNumber(buffer, offset + 2 * i, 2, false));
    // The two-digit year is taken as 2000 to 2099. The weekday in fields[3] is not used, since the
    // date already determines it.
    QDate date(2000 + fields[0], fields[1], fields[2]);
    QTime time(fields[4], fields[5]);
    // If either half is invalid, both are replaced, so a register date is never paired with a PC
    // time. An all-zero record ends up here, as month 0 is no date.
    if (!date.isValid() || !time.isValid()) {
        const QDateTime now = QDateTime::currentDateTime();
        date = now.date();
        time = now.time();
    }
    row.setValue("registerDate", date);
    row.setValue("registerTime", time);
    // Sending the saved row later sets the register to the PC's time at that moment, not to the
    // time saved here, unless the column is changed first.
    row.setValue("sendCurrent", 1);
    // Moves past the whole record, as EncodeRecord does, so the caller's offset stands at the next
    // one.
    offset += row.layout()->size;
}
