#include "registers/sharp410/programming/sharppackedfile.h"

#include "platform/table/table.h"

int SharpPackedFile::PlaceChars() const
{
    return Spec()->layout.size;
}

std::optional<std::pair<qint64, qint64>> SharpPackedFile::ColumnRange(QLatin1String column) const
{
    if (column == NumberColumn())
        return std::pair<qint64, qint64>{1, Places()};
    return tEcrPrgSharp410::ColumnRange(column);
}

QString SharpPackedFile::CheckRow(const RecordRow& row) const
{
    if (row.value(NumberColumn()).isNull())
        return QStringLiteral("%1 is empty: every row is numbered 1 to %2").arg(NumberColumn()).arg(Places());
    return tEcrPrgSharp410::CheckRow(row);
}

int SharpPackedFile::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int)
{
    // the whole table is one record; EncodeRecord checks the row (its number too) before
    // writing at its place, and a refusal names the row by its index
    for (int index = 0; !table.eof(); table.next(), ++index) {
        const RecordRow row = ReadRow(table);
        int place = offset + (row.value(NumberColumn()).toInt() - 1) * PlaceChars();
        EncodeRecord(block, row, place, index);
    }
    return 1;
}

void SharpPackedFile::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    if (count < 1)
        return;
    for (int number = 1; number <= Places(); ++number) {
        RecordRow row = NewRow();
        int place = offset + (number - 1) * PlaceChars();
        DecodeRecord(row, block, place, 0);
        row.setValue(NumberColumn(), number);   // the place, which no field holds
        AfterDecodePlace(row);
        AppendRow(table, row);
    }
}
