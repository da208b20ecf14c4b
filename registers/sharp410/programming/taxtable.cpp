#include "registers/sharp410/programming/taxtable.h"

#include "platform/table/table.h"

#include <array>

namespace {

const sharp::SharpCodec kTaxCodec;
constexpr int kStepsAt = 32;

constexpr const char* kBreakNames[tEcrPrgSharp410TaxTable::kBreaks] = {
    "BreakPoint1", "BreakPoint2", "BreakPoint3", "BreakPoint4", "BreakPoint5", "BreakPoint6", "BreakPoint7", "BreakPoint8",
    "BreakPoint9", "BreakPoint10", "BreakPoint11", "BreakPoint12", "BreakPoint13", "BreakPoint14", "BreakPoint15", "BreakPoint16",
    "BreakPoint17", "BreakPoint18", "BreakPoint19", "BreakPoint20", "BreakPoint21", "BreakPoint22", "BreakPoint23", "BreakPoint24",
    "BreakPoint25", "BreakPoint26", "BreakPoint27", "BreakPoint28", "BreakPoint29", "BreakPoint30", "BreakPoint31", "BreakPoint32",
    "BreakPoint33", "BreakPoint34", "BreakPoint35", "BreakPoint36", "BreakPoint37", "BreakPoint38", "BreakPoint39", "BreakPoint40",
    "BreakPoint41", "BreakPoint42", "BreakPoint43", "BreakPoint44", "BreakPoint45", "BreakPoint46", "BreakPoint47", "BreakPoint48",
    "BreakPoint49", "BreakPoint50", "BreakPoint51", "BreakPoint52", "BreakPoint53", "BreakPoint54", "BreakPoint55", "BreakPoint56",
    "BreakPoint57", "BreakPoint58", "BreakPoint59", "BreakPoint60", "BreakPoint61", "BreakPoint62", "BreakPoint63", "BreakPoint64",
    "BreakPoint65", "BreakPoint66", "BreakPoint67", "BreakPoint68", "BreakPoint69", "BreakPoint70", "BreakPoint71", "BreakPoint72",
    "BreakPoint73"};

constexpr auto taxFields()
{
    std::array<FieldSpec, 7 + tEcrPrgSharp410TaxTable::kBreaks> fields{
        field::PcOnly("Number", FieldType::Integer),
        field::Number("Type", 0, 2),
        field::Number("Rate", 2, 8).scaled(4),
        field::Number("Cycle", 10, 4).cents(),
        field::Number("LowerLimit", 14, 8).cents(),
        field::Number("InitialTax", 22, 4).cents(),
        field::Zeros(26, 6),
    };
    for (int n = 0; n < tEcrPrgSharp410TaxTable::kBreaks; ++n)
        fields[size_t(7 + n)] = field::PcOnly(kBreakNames[n], FieldType::Currency);
    return fields;
}

constexpr auto kTaxFields = taxFields();
constexpr IndexSpec kTaxIndexes[] = {{"", "Number", IndexOption::Primary}};

constexpr FileSpec taxSpec(const char* className)
{
    return {.className = className,
            .prgName = "Tax Table",
            .layout = {kTaxFields, kTaxIndexes, 178},
            .fileNumber = 215,
            .prgNumber = 24,
            .defaultsPerRecord = false};
}

constexpr FileSpec kTax410 = taxSpec("tEcrPrgSharp410TaxTable");
constexpr FileSpec kTax420 = taxSpec("tEcrPrgSharp420TaxTable");

// An amount in cents, ties to even.
qint64 taxCents(const QVariant& amount)
{
    static constexpr FieldSpec kCents = field::Number("", 0, 1).cents();
    return amount.isNull() ? 0 : recordcodec::rawValue(amount, kCents);
}

// The break table's layout for `type`: digits a step and steps; none for the other types.
struct Steps {
    int width = 0;
    int count = 0;
};

Steps stepsOf(qint64 type)
{
    if (type == tEcrPrgSharp410TaxTable::SmallSteps)
        return {2, tEcrPrgSharp410TaxTable::kBreaks};
    if (type == tEcrPrgSharp410TaxTable::LargeSteps)
        return {4, tEcrPrgSharp410TaxTable::kBreaksType3};
    return {};
}

// The steps in cents from the lower limit up to the first empty break.
QList<qint64> stepsOfRow(const RecordRow& row, int count)
{
    QList<qint64> steps;
    qint64 previous = taxCents(row.value("LowerLimit"));
    for (int n = 1; n <= count; ++n) {
        const qint64 next = taxCents(row.value(tEcrPrgSharp410TaxTable::BreakColumn(n)));
        if (next == 0)
            break;
        steps << next - previous;
        previous = next;
    }
    return steps;
}

} // namespace

const FileSpec* tEcrPrgSharp410TaxTable::Spec() const { return &kTax410; }
const FileSpec* tEcrPrgSharp420TaxTable::Spec() const { return &kTax420; }

void tEcrPrgSharp410TaxTable::InsertDefaults(platform::Table& table)
{
    InsertDefaultTable(table, kTaxes, [](RecordRow& row, int number) { row.setValue("Number", number); });
}

void tEcrPrgSharp410TaxTable::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int start = offset;
    tEcrPrgSharp410::EncodeRecord(buffer, row, offset, recIndex);   // checks the row first
    const qint64 type = row.value("Type").toLongLong();
    if (type == Inhibit || type == Rate) {
        kTaxCodec.writeNumber(buffer, start + kStepsAt, 2 * kBreaks, 0, false);
        return;
    }
    const Steps layout = stepsOf(type);
    const QList<qint64> steps = stepsOfRow(row, layout.count);
    for (int n = 0; n < layout.count; ++n) {
        const int pos = start + kStepsAt + layout.width * n;
        if (n < steps.size())
            kTaxCodec.writeNumber(buffer, pos, layout.width, steps[n], false);
        else
            buffer.replace(pos, layout.width, QByteArray(layout.width, 'F'));
    }
    if (type == LargeSteps)
        kTaxCodec.writeNumber(buffer, start + kStepsAt + 4 * kBreaksType3, 2, 0, false);
}

// The number is the record's place in the file; the breaks add the steps up to the end mark
// (the characters FF / FFFF, whatever other pairs read as the same digits).
void tEcrPrgSharp410TaxTable::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int start = offset;
    tEcrPrgSharp410::DecodeRecord(row, buffer, offset, recIndex);
    row.setValue("Number", GetRecordsPerBlock() * std::max(0, BlockNo - GetFirstDataBlock()) + recIndex + 1);
    const Steps layout = stepsOf(row.value("Type").toLongLong());
    qint64 amount = taxCents(row.value("LowerLimit"));
    bool ended = false;
    for (int n = 1; n <= kBreaks; ++n) {
        const int pos = start + kStepsAt + layout.width * (n - 1);
        ended = ended || n > layout.count || buffer.mid(pos, layout.width) == QByteArray(layout.width, 'F');
        if (!ended)
            amount += kTaxCodec.readNumber(buffer, pos, layout.width, false);
        row.setValue(BreakColumn(n), ended ? 0.0 : double(amount) / 100);
    }
}

QString tEcrPrgSharp410TaxTable::CheckRow(const RecordRow& row) const
{
    const qint64 number = row.value("Number").toLongLong();
    if (number < 1 || number > kTaxes)
        return QStringLiteral("Table Only allows 4 Records: Number %1 is not between 1 and 4").arg(row.value("Number").toString());
    const qint64 type = row.value("Type").toLongLong();
    if (type < Inhibit || type > LargeSteps)
        return QStringLiteral("Type %1 is not between 0 and 3").arg(row.value("Type").toString());
    const Steps layout = stepsOf(type);
    if (layout.count > 0 && taxCents(row.value("Cycle")) <= 0)
        return QStringLiteral("Cycle %1: must enter a value for Cycle that is greater than 0")
            .arg(row.value("Cycle").isNull() ? QStringLiteral("0") : row.value("Cycle").toString());
    const QList<qint64> steps = stepsOfRow(row, layout.count);
    // the register's table ends at the first empty break: one after it would be lost
    for (int n = int(steps.size()) + 2; n <= layout.count; ++n)
        if (taxCents(row.value(BreakColumn(n))) != 0)
            return QStringLiteral("%1 %2 follows an empty %3; there can not be 0's between break points")
                .arg(BreakColumn(n), row.value(BreakColumn(n)).toString(), BreakColumn(int(steps.size()) + 1));
    for (int n = 0; n < steps.size(); ++n) {
        const QString name = BreakColumn(n + 1);
        const QString value = row.value(name).toString();
        if (steps[n] <= 0)
            return QStringLiteral("%1 %2 is not above the amount before it").arg(name, value);
        if (steps[n] >= (type == SmallSteps ? 100 : 10000))
            return QStringLiteral("%1 %2 is %3 above the amount before it; a type-%4 table steps by less than %5")
                .arg(name, value, QString::number(double(steps[n]) / 100, 'f', 2), QString::number(type),
                     type == SmallSteps ? QStringLiteral("1.00") : QStringLiteral("100.00"));
    }
    return tEcrPrgSharp410::CheckRow(row);
}
