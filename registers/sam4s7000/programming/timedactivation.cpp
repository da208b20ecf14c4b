/*
 * Moves timed entries between table rows and the register's records for four files that differ in
 * layout, entry count and file number. The field tables let the base class's codecs handle
 * weekdays, flags and numbers, while the shared class moves Time and Enable itself once the base
 * call is done. Both directions find the hour byte at TimeOffset() from the record's start.
 * Default rows are built from the same field tables, so a column added there also gets a starting
 * value.
 */
#include "registers/sam4s7000/programming/timedactivation.h"

#include "registers/sam4s7000/programming/codec.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"

namespace {

// Time and Enable share the hour and minute bytes: the class moves them. The weekdays are
// bits 6, 5, 4, 2, 1, 0 of byte D (Sunday to Friday) and bit 6 of D + 1 (Saturday).
constexpr FieldSpec kTALevelFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Custom("Time", FieldType::Time, 0, 2),
    field::Flag("Sun", 2, 1, 6),
    field::Flag("Mon", 2, 1, 5),
    field::Flag("Tue", 2, 1, 4),
    field::Flag("Wed", 2, 1, 2),
    field::Flag("Thur", 2, 1, 1),
    field::Flag("Fri", 2, 1, 0),
    field::Flag("Sat", 3, 1, 6),
    field::Custom("Enable", FieldType::Boolean, 0, 2),
};
// The two bytes of RepeatEvery come between the time and the weekdays, so the day bytes are 4 and
// 5 here instead of 2 and 3.
constexpr FieldSpec kTAMacroFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Custom("Time", FieldType::Time, 0, 2),
    field::Number("RepeatEvery", 2, 2),
    field::Flag("Sun", 4, 1, 6),
    field::Flag("Mon", 4, 1, 5),
    field::Flag("Tue", 4, 1, 4),
    field::Flag("Wed", 4, 1, 2),
    field::Flag("Thur", 4, 1, 1),
    field::Flag("Fri", 4, 1, 0),
    field::Flag("Sat", 5, 1, 6),
    field::Custom("Enable", FieldType::Boolean, 0, 2),
};
// The flag byte in front moves the time to byte 1. That position is stated twice, here and in the
// class's TimeOffset(), and the two must change together.
constexpr FieldSpec kTAStringReportFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("IRC", 0, 1, 6),
    field::Custom("Time", FieldType::Time, 1, 2),
    field::Number("RepeatEvery", 3, 2),
    field::Flag("Sun", 5, 1, 6),
    field::Flag("Mon", 5, 1, 5),
    field::Flag("Tue", 5, 1, 4),
    field::Flag("Wed", 5, 1, 2),
    field::Flag("Thur", 5, 1, 1),
    field::Flag("Fri", 5, 1, 0),
    field::Flag("Sat", 6, 1, 6),
    field::Number("Register", 7, 1),
    field::Custom("Enable", FieldType::Boolean, 1, 2),
};

constexpr IndexSpec kTimedIndexes[] = {{"", "Number", IndexOption::Primary}};

// `size` has to reach the end of the last field: Register at byte 7, one byte wide, makes a record
// of 8.
constexpr FileSpec timedFile(const char* className, const char* prgName, std::span<const FieldSpec> fields, int size,
                             int perBlock, int fileNumber)
{
    return {.className = className,
            .prgName = prgName,
            .layout = {fields, kTimedIndexes, size},
            .recordsPerBlock = perBlock,
            .fileNumber = quint8(fileNumber),
            .defaultsPerRecord = false};
}

constexpr FileSpec kTAKeyboardLevel = timedFile("tEcrPrgSam4s7000TAKeyboardLevel", "TA Keyboard Level", kTALevelFields, 4, 20, 37);
constexpr FileSpec kTAPriceLevel = timedFile("tEcrPrgSam4s7000TAPriceLevel", "TA Price Level", kTALevelFields, 4, 20, 38);
constexpr FileSpec kTAMacro = timedFile("tEcrPrgSam4s7000TAMacro", "TA Macro", kTAMacroFields, 6, 40, 39);
constexpr FileSpec kTAStringReport =
    timedFile("tEcrPrgSam4s7000TAStringReport", "TA String Report", kTAStringReportFields, 8, 4, 40);

// Compared with the decoded number, not the raw byte: 0x99 reads as 99, and writing 99 gives 0x99
// again.
constexpr int kDisabled = 99;

// One byte of two decimal digits; a hexadecimal digit past 9 is no time.
int decimalByte(const QByteArray& buffer, int pos)
{
    // Through quint8 because a plain char may be signed: 0x99 would turn negative and slip past
    // the digit checks below.
    const int byte = quint8(buffer[pos]);
    if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
        throw EConvertError(
            QStringLiteral("Time: %1 is not two decimal digits").arg(QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper()));
    return (byte >> 4) * 10 + (byte & 0x0F);
}

// Takes 0 to 99 and does not check it: 45 becomes 4 << 4 | 5, the byte 0x45.
void writeDecimalByte(QByteArray& buffer, int pos, int value)
{
    buffer[pos] = char((value / 10) << 4 | (value % 10));
}

}  // namespace

void tEcrPrgSam4s7000TimedActivation::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // Taken before the base call, which moves `offset` past this record; afterwards the same sum
    // would point into the next one.
    const int at = offset + TimeOffset();
    tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    try {
        // The hour is judged alone first, so 99 FF is a disabled entry and not a bad minute.
        const int hour = decimalByte(buffer, at);
        if (hour == kDisabled) {
            row.setValue("Time", QTime(0, 0));
            row.setValue("Enable", false);
            return;
        }
        const int minute = decimalByte(buffer, at + 1);
        // 99 has already returned, so this refuses hours 24 to 98 and minutes 60 to 99.
        if (hour > 23 || minute > 59)
            throw EConvertError(QStringLiteral("Time: %1:%2 is no time of day")
                                    .arg(hour, 2, 10, QLatin1Char('0'))
                                    .arg(minute, 2, 10, QLatin1Char('0')));
        row.setValue("Time", QTime(hour, minute));
        row.setValue("Enable", true);
    } catch (const EConvertError& e) {
        // The helpers know neither file nor record, so both are added here, with the record
        // counted from 1.
        throw ERecMismatch(QStringLiteral("%1, record %2: %3").arg(GetPrgName()).arg(RowNumber(recIndex)).arg(QString::fromUtf8(e.what())));
    }
}

void tEcrPrgSam4s7000TimedActivation::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int at = offset + TimeOffset();
    tEcrPrgSam4s7000::EncodeRecord(buffer, row, offset, recIndex);
    const QTime time = row.value("Time").toTime();
    const bool enabled = row.value("Enable").toBool();
    // An invalid QTime gives -1 for its hour, which would be written as FF; an enabled entry
    // without a time goes out as 00:00 instead.
    writeDecimalByte(buffer, at, enabled ? (time.isValid() ? time.hour() : 0) : kDisabled);
    writeDecimalByte(buffer, at + 1, enabled ? (time.isValid() ? time.minute() : 0) : kDisabled);
}

void tEcrPrgSam4s7000TimedActivation::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    for (int number = 1; number <= DefaultRows(); ++number) {
        table.append();
        // Flags other than IRC are the seven weekdays and start true; Enable is a Custom field and
        // so starts false.
        for (const FieldSpec& f : Spec()->layout.fields) {
            if (f.type == FieldType::Boolean)
                table.setValue(f.name(), f.codec == Codec::Flag && f.name() != QLatin1String("IRC"));
            else if (f.type == FieldType::Integer)
                table.setValue(f.name(), 0);
        }
        // Must follow the loop, which has just set Number to 0 along with the other integers. The
        // numbers run from 1 without a gap, as a place key requires.
        table.setValue(QStringLiteral("Number"), number);
        table.setValue(QStringLiteral("Time"), QTime(0, 0));
        table.setValue(QStringLiteral("Enable"), false);
        table.post();
    }
}

const FileSpec* tEcrPrgSam4s7000TAKeyboardLevel::Spec() const { return &kTAKeyboardLevel; }
const FileSpec* tEcrPrgSam4s7000TAPriceLevel::Spec() const { return &kTAPriceLevel; }
const FileSpec* tEcrPrgSam4s7000TAMacro::Spec() const { return &kTAMacro; }
const FileSpec* tEcrPrgSam4s7000TAStringReport::Spec() const { return &kTAStringReport; }
