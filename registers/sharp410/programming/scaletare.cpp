#include "registers/sharp410/programming/scaletare.h"

#include "platform/table/table.h"

namespace {

// One tare's place in the record; the number says which place.
constexpr FieldSpec kTareFields[] = {
    field::PcOnly("TareNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 15),
    field::Number("Tare", 0, 4).scaled(2),
};
constexpr IndexSpec kTareIndexes[] = {{"", "TareNumber", IndexOption::Primary}};
constexpr int kPlace = 4;

constexpr FileSpec tareSpec(const char* className)
{
    return {.className = className,
            .prgName = "Scale Tare Preset",
            .layout = {kTareFields, kTareIndexes, kPlace},
            .fileNumber = 218,
            .prgNumber = 19,
            .keepSavedCopy = true,
            .defaultsPerRecord = false};
}

constexpr FileSpec kScaleTare410 = tareSpec("tEcrPrgSharp410ScaleTare");
constexpr FileSpec kScaleTare420 = tareSpec("tEcrPrgSharp420ScaleTare");

} // namespace

const FileSpec* tEcrPrgSharp410ScaleTare::Spec() const
{
    return &kScaleTare410;
}

const FileSpec* tEcrPrgSharp420ScaleTare::Spec() const
{
    return &kScaleTare420;
}

int tEcrPrgSharp410ScaleTare::GetRecordSize() const
{
    return kTares * kPlace;
}

void tEcrPrgSharp410ScaleTare::InsertDefaults(platform::Table& table)
{
    InsertDefaultTable(table, kTares, [](RecordRow& row, int number) { row.setValue("TareNumber", number); });
}

int tEcrPrgSharp410ScaleTare::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int)
{
    // the whole table is one record; EncodeRecord checks the row (its number too) before
    // writing at its place, and a refusal names the row by its index
    for (int index = 0; !table.eof(); table.next(), ++index) {
        const RecordRow row = ReadRow(table);
        int place = offset + (row.value("TareNumber").toInt() - 1) * kPlace;
        EncodeRecord(block, row, place, index);
    }
    return 1;
}

QString tEcrPrgSharp410ScaleTare::CheckRow(const RecordRow& row) const
{
    const QVariant number = row.value("TareNumber");
    if (number.isNull() || number.toInt() < 1 || number.toInt() > kTares)
        return QStringLiteral("TareNumber %1 is not between 1 and %2").arg(number.toString()).arg(kTares);
    return tEcrPrgSharp410::CheckRow(row);
}

void tEcrPrgSharp410ScaleTare::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    if (count < 1)
        return;
    for (int number = 1; number <= kTares; ++number) {
        RecordRow row = NewRow();
        int place = offset + (number - 1) * kPlace;
        DecodeRecord(row, block, place, 0);
        table.append();
        StoreRow(table, row);
        table.setValue(QStringLiteral("TareNumber"), number);   // the place, which no field holds
        table.post();
    }
}
