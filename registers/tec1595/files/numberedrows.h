#pragma once
// Whole default tables of the TEC 1595's numbered files: rows 1 to n, each filled by the
// file, inserted in one transaction.
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "protocols/tec/teccodec.h"

#include <functional>

namespace tec1595 {

// The family's field codec, for the fields a file moves by its own hooks.
inline const tec::TecCodec kCodec{};

// Rows `numberColumn` 1 to `count`, each filled by `fill(table, number)` before its post;
// the table is left on its first row.
inline void InsertNumberedRows(platform::Table& table, const char* numberColumn, int count,
                               const std::function<void(platform::Table&, int)>& fill)
{
    {
        platform::Transaction transaction = table.session().transaction();
        for (int number = 1; number <= count; ++number) {
            table.append();
            table.setValue(QLatin1String(numberColumn), number);
            fill(table, number);
            table.post();
        }
        transaction.commit();
    }
    table.first();
}

// The columns "<prefix>1" to "<prefix><count>" (Bit1 ... Bit8).
inline QString NumberedColumn(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

}  // namespace tec1595
