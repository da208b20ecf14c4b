#pragma once
// Whole default tables of the TEC 1595's numbered files: rows 1 to n, each filled by the
// file (inside the transaction of tEcrPrg::InsertDefaults).
#include "platform/table/table.h"
#include "protocols/tec/teccodec.h"

#include <array>
#include <functional>

namespace tec1595 {

// The family's field codec, for the fields a file moves by its own hooks.
inline const tec::TecCodec kCodec{};

// Rows `numberColumn` 1 to `count`, each filled by `fill(table, number)` before its post;
// the table is left on its first row.
inline void InsertNumberedRows(platform::Table& table, const char* numberColumn, int count,
                               const std::function<void(platform::Table&, int)>& fill)
{
    for (int number = 1; number <= count; ++number) {
        table.append();
        table.setValue(QLatin1String(numberColumn), number);
        fill(table, number);
        table.post();
    }
    table.first();
}

// The columns "<prefix>1" to "<prefix><count>" (Bit1 ... Bit8).
inline QString NumberedColumn(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// A file of eight switches an entry: its number (the entry's place in the file) and Bit1 to
// Bit8, bits 0 to 7 of the entry's one byte.
constexpr std::array<FieldSpec, 9> EightSwitches(const char* numberColumn)
{
    return {field::PcOnly(numberColumn, FieldType::Integer),
            field::Flag("Bit1", 0, 1, 0), field::Flag("Bit2", 0, 1, 1), field::Flag("Bit3", 0, 1, 2),
            field::Flag("Bit4", 0, 1, 3), field::Flag("Bit5", 0, 1, 4), field::Flag("Bit6", 0, 1, 5),
            field::Flag("Bit7", 0, 1, 6), field::Flag("Bit8", 0, 1, 7)};
}

// Bit1 to Bit8 of the table's current row from the bits of `byte`.
inline void SetSwitches(platform::Table& table, quint8 byte)
{
    for (int bit = 0; bit < 8; ++bit)
        table.setValue(NumberedColumn("Bit", bit + 1), ((byte >> bit) & 1) != 0);
}

}  // namespace tec1595
