#include "registers/casio8500/programming/timekeeping.h"

#include <stdexcept>

namespace {

// --- employees ----------------------------------------------------------------------------

// The clock-in options share byte 24, two packed digits: bits 0-2 of the tens digit are
// "specify job" (10), "clock in without job code" (20) and "use the job code window" (40),
// bits 0-1 of the units digit "minor" (1) and "ignore schedule" (2). Each column holds 0 or
// its weight, so the weights add up to the byte's value. A digit above its options' sum
// (8 or more, 4 or more) sets none of them, as the register reads it.
constexpr int optionWeight(int bit) { return (bit >= 4 ? 10 : 1) << (bit % 4); }

QVariant readOption(const QByteArray& buffer, int pos, const FieldSpec& f)
{
    const int tens = f.bit >= 4;
    const int digit = (quint8(buffer[pos]) >> (tens ? 4 : 0)) & 0x0F;
    const int options = tens ? 8 : 4;
    const bool set = digit < options && ((digit >> (f.bit % 4)) & 1);
    return set ? optionWeight(f.bit) : 0;
}

void writeOption(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    const qint64 v = value.toLongLong();
    if (v != 0 && v != optionWeight(f.bit))
        throw std::invalid_argument("an option holds 0 or " + std::to_string(optionWeight(f.bit)));
    const quint8 bit = quint8(1u << f.bit);
    buffer[pos] = char(v ? quint8(buffer[pos]) | bit : quint8(buffer[pos]) & ~bit);
}

constexpr FieldSpec Option(const char* column, int bit)
{
    return field::BitHook(column, FieldType::Integer, 24, 1, bit, 1, readOption, writeOption);
}

constexpr FieldSpec kEmployeeFields[] = {
    field::PcOnly("RecNumber", FieldType::Integer),
    field::Number("EmployeeNumber", 0, 3),
    field::Text("Name", 3, 16),
    // Ten digits, more than the table's 32-bit integers hold: a Float column keeps every
    // ten-digit number exactly (as the PLU code's), so no identification number fails a save.
    field::Number("EmployeeID", 19, 5).as(FieldType::Float),
    Option("SpecifyJob", 4),
    Option("MinorEmp", 0),
    Option("UseJCWindow", 6),
    Option("IgnoreSchedule", 1),
    Option("ClockInWithoutJC", 5),
    field::Number("Job1", 25, 1),
    field::Number("Job2", 26, 1),
    field::Number("Job3", 27, 1),
    field::Number("Job4", 28, 1),
    field::Number("ClerkNumber", 29, 1),
    field::Number("Work1", 30, 2),
    field::Number("Work2", 32, 2),
    field::Number("Work3", 34, 2),
};
constexpr IndexSpec kRecNumberIndexes[] = {{"", "RecNumber", IndexOption::Primary}};

constexpr quint8 kEmployeeDescriptor[] = {0x1F, 0x03, 0x21, 0x00, 0x0C, 0x0C, 0x00, 0x00, 0xDF, 0x03, 0x06,
                                          0x10, 0xE0, 0x05, 0x07, 0x01, 0xE2, 0x01, 0xE3, 0x01, 0xE4, 0x01,
                                          0xE5, 0x01, 0xFA, 0x01, 0xE6, 0x02, 0xE7, 0x02, 0xE8, 0x02, 0x46,
                                          0x03, 0x21, 0x01, 0x00, 0x01, 0x00, 0x24, 0x00, 0x01, 0x00, 0x0A};

constexpr quint8 kCapsTimeKeeping = kCapSend | kCapSave | kCapMaintainList;

constexpr Casio8500FileSpec kEmployee{.file = {.className = "tEcrPrgCasio8500Employee",
                                               .prgName = "Employee",
                                               .layout = {kEmployeeFields, kRecNumberIndexes, 36},
                                               .prgNumber = 801,
                                               .capabilities = kCapsTimeKeeping},
                                      .fileCode = "0801",
                                      .headerSize = 69,
                                      .descriptor = kEmployeeDescriptor};

// --- job codes ----------------------------------------------------------------------------

constexpr FieldSpec kJobCodeFields[] = {
    field::PcOnly("RecNumber", FieldType::Integer),
    field::Text("Description", 0, 16),
    field::Number("PayRate", 17, 3).cents(),
    field::Number("OvertimeRatio", 20, 2).scaled(2),
    // the tens digit 1 of byte 16, as the register reads it (10 to 19 set)
    casio8500::TensDigitFlag<1>("TipDeclare", 16),
};

// 27 bytes, the record size (22) in one byte where the other files give it two: these are
// the bytes registers are known to take for the job codes, so they go out as they are,
// though the length byte (0F) would make the descriptor one byte longer.
constexpr quint8 kJobCodeDescriptor[] = {0x0F, 0x03, 0x22, 0x00, 0x04, 0x04, 0x00, 0x00, 0x06,
                                         0x10, 0x07, 0x01, 0xE9, 0x03, 0xEA, 0x02, 0x46, 0x03,
                                         0x22, 0x01, 0x00, 0x01, 0x16, 0x00, 0x01, 0x00, 0x05};

constexpr Casio8500FileSpec kJobCode{.file = {.className = "tEcrPrgCasio8500JobCode",
                                              .prgName = "Job Code",
                                              .layout = {kJobCodeFields, kRecNumberIndexes, 22},
                                              .prgNumber = 802,
                                              .capabilities = kCapsTimeKeeping},
                                     .fileCode = "0802",
                                     .headerSize = 53,
                                     .descriptor = kJobCodeDescriptor};

// --- schedules ----------------------------------------------------------------------------

constexpr FieldSpec kScheduleFields[] = {
    field::PcOnly("RecNumber", FieldType::Integer),
    field::PcOnly("WeekDay", FieldType::Integer),
    field::PcOnly("Shift", FieldType::Integer),
    field::Number("JobCode", 0, 1),
    field::Time("StartTime", 1, 2),
    field::Time("EndTime", 3, 2),
    field::Time("BreakTime", 5, 2),
    field::Number("GraceBeforeSt", 7, 1),
    field::Number("GraceAfterSt", 8, 1),
    field::Number("GraceBeforeEnd", 9, 1),
    field::Number("GraceAfterEnd", 10, 1),
};
constexpr IndexSpec kScheduleIndexes[] = {{"", "RecNumber;WeekDay;Shift", IndexOption::Primary}};
// A record without a job: its times go out 0 (its graces as they are), and it reads with
// neither times nor graces.
constexpr const char* kShiftTimes[] = {"StartTime", "EndTime", "BreakTime"};
constexpr const char* kShiftColumns[] = {"StartTime",    "EndTime",        "BreakTime",    "GraceBeforeSt",
                                         "GraceAfterSt", "GraceBeforeEnd", "GraceAfterEnd"};

constexpr quint8 kScheduleDescriptor[] = {0x17, 0x03, 0x23, 0x00, 0x08, 0x08, 0x00, 0x00, 0xE1, 0x01, 0xDC, 0x02,
                                          0xDD, 0x02, 0xEB, 0x02, 0xEC, 0x01, 0xED, 0x01, 0xEE, 0x01, 0xEF, 0x01,
                                          0x46, 0x03, 0x23, 0x01, 0x00, 0x01, 0x00, 0x0B, 0x00, 0x01, 0x00, 0xD2};

constexpr Casio8500FileSpec kSchedule{.file = {.className = "tEcrPrgCasio8500Schedule",
                                               .prgName = "Schedule",
                                               .layout = {kScheduleFields, kScheduleIndexes, 11},
                                               .prgNumber = 803,
                                               .capabilities = kCapsTimeKeeping},
                                      .fileCode = "0803",
                                      .headerSize = 61,
                                      .descriptor = kScheduleDescriptor};

bool withoutJob(const RecordRow& row)
{
    return row.value("JobCode").toLongLong() == 0;
}

}  // namespace

const Casio8500FileSpec* tEcrPrgCasio8500Employee::CasioSpec() const { return &kEmployee; }
const Casio8500FileSpec* tEcrPrgCasio8500JobCode::CasioSpec() const { return &kJobCode; }
const Casio8500FileSpec* tEcrPrgCasio8500Schedule::CasioSpec() const { return &kSchedule; }

void tEcrPrgCasio8500Schedule::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgCasio8500::DecodeRecord(row, buffer, offset, recIndex);
    if (withoutJob(row))
        for (const char* column : kShiftColumns)
            row.setValue(column, QVariant());
    if (recIndex <= 0)
        return;
    const Place place = PlaceOf(recIndex);
    row.setValue("RecNumber", place.employee);
    row.setValue("WeekDay", place.day);
    row.setValue("Shift", place.shift);
}

void tEcrPrgCasio8500Schedule::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    if (!withoutJob(row)) {
        tEcrPrgCasio8500::EncodeRecord(buffer, row, offset, recIndex);
        return;
    }
    RecordRow idle = row;
    for (const char* column : kShiftTimes)
        idle.setValue(column, QVariant());
    tEcrPrgCasio8500::EncodeRecord(buffer, idle, offset, recIndex);
}

QString tEcrPrgCasio8500Schedule::CheckPlace(const RecordRow& row, int place) const
{
    const Place p = PlaceOf(place);
    if (row.value("RecNumber").toInt() == p.employee && row.value("WeekDay").toInt() == p.day &&
        row.value("Shift").toInt() == p.shift)
        return {};
    return QStringLiteral("employee %1, day %2, shift %3 would go to the register's place of employee %4, day %5, "
                          "shift %6; every employee has his 21 rows (7 days of 3 shifts) in order")
        .arg(row.value("RecNumber").toString(), row.value("WeekDay").toString(), row.value("Shift").toString())
        .arg(p.employee)
        .arg(p.day)
        .arg(p.shift);
}
