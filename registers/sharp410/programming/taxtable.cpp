/*
 * Turns tax records into table rows and back, leaving the plain fields to the base class and
 * treating the break area from character 32 on itself. Encoding goes from absolute breaks to
 * steps, then marks or zeroes the places the type leaves unused; decoding reads steps up to the
 * mark and rebuilds the breaks. The base encoder reaches the row check here through a virtual
 * call, so steps are computed only for rows that passed it.
 */
#include "registers/sharp410/programming/taxtable.h"

#include "platform/table/table.h"

#include <array>

namespace {

using namespace sharp::taxbreaks;

const sharp::SharpCodec kTaxCodec;
constexpr int kStepsAt = 32;

constexpr auto kTaxFields = Fields(2);   // characters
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

// Characters a step takes in the record.
int stepWidth(qint64 type)
{
    return 2 * StepUnits(type);
}

} // namespace

const FileSpec* tEcrPrgSharp410TaxTable::Spec() const { return &kTax410; }
const FileSpec* tEcrPrgSharp420TaxTable::Spec() const { return &kTax420; }

void tEcrPrgSharp410TaxTable::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, kTaxes, [](RecordRow& row, int number) { row.setValue("Number", number); });
}

void tEcrPrgSharp410TaxTable::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // The base call moves offset past all 178 characters, so the record's start has to be kept for
    // placing the steps.
    const int start = offset;
    tEcrPrgSharp410::EncodeRecord(buffer, row, offset, recIndex);   // checks the row first
    const qint64 type = row.value("Type").toLongLong();
    if (type == Inhibit || type == Rate) {
        kTaxCodec.writeNumber(buffer, start + kStepsAt, 2 * kBreaks, 0, false);
        return;
    }
    const int width = stepWidth(type);
    const int count = StepsOf(type).count;
    const QList<qint64> steps = RowSteps(row, count);
    for (int n = 0; n < count; ++n) {
        const int pos = start + kStepsAt + width * n;
        // Every unused place gets the mark, not just the first one; a table that fills all its
        // places carries no mark.
        if (n < steps.size())
            kTaxCodec.writeNumber(buffer, pos, width, steps[n], false);
        else
            buffer.replace(pos, width, QByteArray(width, 'F'));
    }
    // 36 steps of 4 characters end at 32 + 144 = 176, so this fills the last two characters of the
    // 178.
    if (type == LargeSteps)
        kTaxCodec.writeNumber(buffer, start + kStepsAt + 4 * kBreaksType3, 2, 0, false);
}

// The number is the record's place in the file; the breaks add the steps up to the end mark
// (the characters FF / FFFF, whatever other pairs read as the same digits).
void tEcrPrgSharp410TaxTable::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int start = offset;
    tEcrPrgSharp410::DecodeRecord(row, buffer, offset, recIndex);
    // A received header is block 1 and data starts at block 2. With 1000 / 178 = 5 records a
    // block, index 3 of block 2 gives 5 * 0 + 3 + 1 = 4.
    row.setValue("Number", GetRecordsPerBlock() * std::max(0, BlockNo - GetFirstDataBlock()) + recIndex + 1);
    const qint64 type = row.value("Type").toLongLong();
    const int width = stepWidth(type);
    SetBreaks(row, ReadSteps(type, [&](int n) -> std::optional<qint64> {
                  const int pos = start + kStepsAt + width * n;
                  if (buffer.mid(pos, width) == QByteArray(width, 'F'))
                      return std::nullopt;
                  return kTaxCodec.readNumber(buffer, pos, width, false);
              }));
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp410TaxTable::ColumnRange(QLatin1String column) const
{
    if (column == QLatin1String("Number"))
        return std::pair<qint64, qint64>{1, kTaxes};
    if (column == QLatin1String("Type"))
        return std::pair<qint64, qint64>{Inhibit, LargeSteps};
    return tEcrPrgSharp410::ColumnRange(column);
}

QString tEcrPrgSharp410TaxTable::CheckRow(const RecordRow& row) const
{
    if (const QString fault = RowFault(row); !fault.isEmpty())
        return fault;
    return tEcrPrgSharp410::CheckRow(row);
}
