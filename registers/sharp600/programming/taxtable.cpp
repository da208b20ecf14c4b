#include "registers/sharp600/programming/taxtable.h"

#include "engine/ecrerrors.h"
#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "registers/sharp/sharptaxbreaks.h"

namespace {

using namespace sharp::taxbreaks;

constexpr int kStepsAt = 16;    // bytes
constexpr int kEndMark = 0xFF;  // the first byte of the step after the last

constexpr auto kTaxFields = [] {
    auto fields = Fields(1);   // bytes
    fields[0] = fields[0].key();
    return fields;
}();
constexpr IndexSpec kTaxIndexes[] = {{"", "Number", IndexOption::Primary}};

constexpr FileSpec taxSpec(const char* className)
{
    return {.className = className,
            .prgName = "Tax Table",
            .layout = {kTaxFields, kTaxIndexes, 89},
            .recordsPerBlock = kTaxes,
            .fileNumber = 214,
            .defaultsPerRecord = false};
}
constexpr FileSpec kTax600 = taxSpec("tEcrPrgSharp600TaxTable");
constexpr FileSpec kTax700 = taxSpec("tEcrPrgSharp700TaxTable");

} // namespace

const FileSpec* tEcrPrgSharp600TaxTable::Spec() const { return &kTax600; }
const FileSpec* tEcrPrgSharp700TaxTable::Spec() const { return &kTax700; }

void tEcrPrgSharp600TaxTable::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, kTaxes, [](RecordRow& row, int number) { row.setValue("Number", number); });
}

QString tEcrPrgSharp600TaxTable::CheckRow(const RecordRow& row) const
{
    if (const QString fault = RowFault(row); !fault.isEmpty())
        return fault;
    return tEcrPrgSharp600::CheckRow(row);
}

int tEcrPrgSharp600TaxTable::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount)
{
    // Numbers are 1 to 4 and unique (the row check, the key), so four rows are the four taxes.
    if (table.recordCount() != kTaxes)
        throw ERecMismatch(QStringLiteral("%1: the register takes taxes 1 to 4 in turn; the table holds %2 of them")
                               .arg(GetPrgName())
                               .arg(table.recordCount()));
    return tEcrPrgSharp600::EncodeDataRecords(block, offset, table, maxCount);
}

// Serial lines: every step after the last holds the end mark (FF, FFFF). TCP/IP: the first
// byte after the last step is FF, the rest stays 0.
void tEcrPrgSharp600TaxTable::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int origin = offset;
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);   // checks the row, clears the record
    const qint64 type = row.value("Type").toLongLong();
    const int count = StepsOf(type).count;
    if (count == 0)
        return;
    const int width = StepUnits(type);
    const QList<qint64> steps = RowSteps(row, count);
    WithRecordCodec(origin, [&](auto& codec) {
        for (int n = 0; n < count; ++n) {
            const int pos = kStepsAt + width * n;
            if (n < steps.size()) {
                codec.writeNumber(buffer, pos, width, steps[n], false);
            } else if (Binary()) {
                codec.writeHex(buffer, pos, 1, kEndMark);
                break;
            } else {
                codec.writeHex(buffer, pos, width, width == 2 ? 0xFFFF : kEndMark);
            }
        }
    });
}

// A step whose first byte is FF ends the list, whatever follows it: a register's type-3 list
// may end FFFF or FF00, and FFFF read as digits would add 166.65 a step.
void tEcrPrgSharp600TaxTable::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int origin = offset;
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);
    const int number = GetRecordsPerBlock() * std::max(0, BlockNo - GetFirstDataBlock()) + recIndex + 1;
    if (number > kTaxes)
        throw ERecMismatch(QStringLiteral("%1: the register sent a tax %2; it has taxes 1 to 4").arg(GetPrgName()).arg(number));
    row.setValue("Number", number);
    const qint64 type = row.value("Type").toLongLong();
    const int width = StepUnits(type);
    QList<qint64> steps;
    WithRecordCodec(origin, [&](auto& codec) {
        steps = ReadSteps(type, [&](int n) -> std::optional<qint64> {
            const int pos = kStepsAt + width * n;
            if (codec.readHex(buffer, pos, 1) == kEndMark)
                return std::nullopt;
            return codec.readNumber(buffer, pos, width, false);
        });
    });
    SetBreaks(row, steps);
}

void RegisterSharp600TaxTableClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600TaxTable>();
    EcrPrgClasses().add<tEcrPrgSharp700TaxTable>();
}
