/*
 * Maps a file of one record to a single table row. Decoding numbers the row 1, encoding refuses a
 * second row, and the factory row is built from the field list, the subclass's Defaults and its
 * DefaultNumber.
 */
#include "registers/sam4s7000/programming/onerecordfile.h"

#include "registers/sam4s7000/programming/codec.h"

#include "platform/table/table.h"

void tEcrPrgSam4s7000OneRecord::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    if (const char* number = NumberColumn())
        row.setValue(number, 1);
}

void tEcrPrgSam4s7000OneRecord::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // The check comes before the base writes, so the second row's bytes never reach the buffer.
    if (RowNumber(recIndex) > 1)
        throw sam4s::RangeError(
            QStringLiteral("Got Exception Converting Data, Aborting: %1 holds one record, the table more").arg(GetPrgName()));
    tEcrPrgSam4s7000::EncodeRecord(buffer, row, offset, recIndex);
}

void tEcrPrgSam4s7000OneRecord::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    table.append();
    for (const FieldSpec& f : Spec()->layout.fields) {
        if (!f.column)
            continue;
        // Text and time columns are left unset here; a subclass gives them a value through
        // Defaults.
        if (f.type == FieldType::Boolean)
            table.setValue(f.name(), false);
        else if (f.type != FieldType::String && f.type != FieldType::Time)
            table.setValue(f.name(), 0);
    }
    // Set after the zeros so that a listed default replaces them, and before the key, which
    // therefore has the last word on its column.
    for (const Default& d : Defaults())
        table.setValue(QLatin1String(d.column), d.value);
    if (const char* number = NumberColumn())
        table.setValue(QLatin1String(number), DefaultNumber());
    table.post();
}
