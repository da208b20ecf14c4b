/*
 * Defines a settings table that lives on the PC: its columns, its single default row and the
 * checks a row must pass. CheckRow first tests each code against the limits, then hands both
 * ranges to RangeEndRefusal, which finds the opposite end through OtherEndOf. Those two are static
 * and keep no state, so a single field can be tested without a row. The 700's class has a spec of
 * its own and shares all the rest.
 */
#include "registers/sharp600/programming/glu.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

#include <algorithm>

namespace {

constexpr FieldSpec kGluFields[] = {
    field::PcOnly("GluStartCode", FieldType::Integer),
    field::PcOnly("GluEndCode", FieldType::Integer),
    field::PcOnly("GluTime", FieldType::Time),
    field::PcOnly("DriveCode", FieldType::Integer),
    field::PcOnly("DriveStartCode", FieldType::Integer),
    field::PcOnly("DriveEndCode", FieldType::Integer),
};
constexpr IndexSpec kGluIndexes[] = {{"", "", IndexOption::Primary}};   // the row order

// The models differ only in class name and program number. No file number is given and the record
// length is 0, because no column has a place in a register record.
constexpr FileSpec gluSpec(const char* className, int prgNumber)
{
    return {.className = className,
            .prgName = "GLU Table",
            .layout = {kGluFields, kGluIndexes, 0},
            .prgNumber = prgNumber,
            .capabilities = kCapMaintainList,
            .defaultsPerRecord = false};
}
constexpr FileSpec kGlu600 = gluSpec("tEcrPrgSharp600GLU", 9);
constexpr FileSpec kGlu700 = gluSpec("tEcrPrgSharp700GLU", 16);

constexpr int kGluHighestCode = 9999;
// The columns that hold codes, for both the zero defaults and the limit check. GluTime is a time,
// so it is handled apart.
const char* const kGluCodes[] = {"GluStartCode", "GluEndCode", "DriveCode", "DriveStartCode", "DriveEndCode"};

} // namespace

const FileSpec* tEcrPrgSharp600GLU::Spec() const { return &kGlu600; }
const FileSpec* tEcrPrgSharp700GLU::Spec() const { return &kGlu700; }

void tEcrPrgSharp600GLU::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, 1, [](RecordRow& row, int) {
        for (const char* code : kGluCodes)
            row.setValue(code, 0);
        row.setValue("GluTime", QTime(0, 0));
    });
}

QString tEcrPrgSharp600GLU::CheckRow(const RecordRow& row) const
{
    // An empty field passes. 0 and 9999 are accepted, 10000 and -1 are refused.
    for (const char* code : kGluCodes) {
        const QVariant& value = row.value(code);
        if (!value.isNull() && (value.toLongLong() < 0 || value.toLongLong() > kGluHighestCode))
            return QStringLiteral("%1 %2 is not a code of 0 to %3").arg(QLatin1String(code), value.toString()).arg(kGluHighestCode);
    }
    // Asking about the end alone tests each range once. With a start of 50 and an end of 20 the
    // message names the end field as below 50.
    for (const char* end : {"GluEndCode", "DriveEndCode"}) {
        const QString start = OtherEndOf(QLatin1String(end));
        if (const QString refusal = RangeEndRefusal(QLatin1String(end), row.value(end), row.value(start)); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

namespace {

struct CodeRange {
    const char* start;
    const char* end;
};
constexpr CodeRange kRanges[] = {{"GluStartCode", "GluEndCode"}, {"DriveStartCode", "DriveEndCode"}};

} // namespace

QString tEcrPrgSharp600GLU::OtherEndOf(const QString& field)
{
    // Field names match in any letter case, and the answer comes back in the table's own spelling.
    for (const CodeRange& r : kRanges) {
        if (field.compare(QLatin1String(r.start), Qt::CaseInsensitive) == 0)
            return QLatin1String(r.end);
        if (field.compare(QLatin1String(r.end), Qt::CaseInsensitive) == 0)
            return QLatin1String(r.start);
    }
    return {};
}

QString tEcrPrgSharp600GLU::RangeEndRefusal(const QString& field, const QVariant& value, const QVariant& otherEnd)
{
    const QString other = OtherEndOf(field);
    // A range with one end still empty can't be judged yet, so it passes.
    if (other.isEmpty() || value.isNull() || otherEnd.isNull())
        return {};
    // OtherEndOf gives the partner's name but not which side the field is on, and the side decides
    // the direction of the comparison.
    const bool isStart = std::any_of(std::begin(kRanges), std::end(kRanges), [&field](const CodeRange& r) {
        return field.compare(QLatin1String(r.start), Qt::CaseInsensitive) == 0;
    });
    const qint64 code = value.toLongLong();
    const qint64 against = otherEnd.toLongLong();
    // Equal ends pass, so 100 to 100 is a valid range of one code.
    if (isStart && code > against)
        return QStringLiteral("%1 \"%2\" is above %3, the %4: a range starts at or below its end")
            .arg(field, value.toString(), otherEnd.toString(), other);
    if (!isStart && code < against)
        return QStringLiteral("%1 \"%2\" is below %3, the %4: a range ends at or above its start")
            .arg(field, value.toString(), otherEnd.toString(), other);
    return {};
}

void RegisterSharp600GluClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600GLU>();
    EcrPrgClasses().add<tEcrPrgSharp700GLU>();
}
