#pragma once
// Tests every family shares for its declared files and reports.
//
// Golden records: a table of {bytes, row} cases checked at record level, with no folder,
// table or machine. A programming file's case decodes its bytes into exactly the row given
// (columns not named stay empty) and encodes that row back into exactly the bytes; a
// report's case decodes only.
//
// Round trips: rows into the file's table, table to work file through the file's send,
// work file to table through its receive, and the rows read back (EcrTestBed: the
// selected machine's table in the data folder).
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "engine/tableschema.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"

#include <QFile>
#include <QPair>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>
#include <vector>

using ColumnValues = QList<QPair<QString, QVariant>>;

enum class GoldenWay { Both, DecodeOnly, EncodeOnly };

struct GoldenRecord {
    const char* name;
    QByteArray bytes;
    ColumnValues row;
    GoldenWay way = GoldenWay::Both;
    // The record's index in its block: a file numbered by the record's place (and whose
    // record depends on that number) gives its row number index + 1.
    int recIndex = 0;
};

// A row of `templateRow`'s layout holding `values` only.
inline RecordRow RowOf(RecordRow row, const ColumnValues& values)
{
    for (const auto& [column, value] : values)
        row.setValue(column, value);
    return row;
}

namespace golden_detail {
template <class Owner>
void expectRecords(Owner& owner, const std::vector<GoldenRecord>& cases, bool encodes)
{
    for (const GoldenRecord& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordRow expected = RowOf(owner.NewRow(), c.row);
        if (c.way != GoldenWay::EncodeOnly) {
            RecordRow row = owner.NewRow();
            int offset = 0;
            owner.DecodeRecord(row, c.bytes, offset, c.recIndex);
            EXPECT_EQ(offset, c.bytes.size());
            EXPECT_TRUE(row == expected) << "decoded: " << row.toString().toStdString()
                                         << "\nexpected: " << expected.toString().toStdString();
        }
        if (encodes && c.way != GoldenWay::DecodeOnly) {
            QByteArray bytes(c.bytes.size(), '\0');
            int offset = 0;
            if constexpr (std::is_base_of_v<tEcrPrg, Owner>)
                owner.EncodeRecord(bytes, expected, offset, c.recIndex);
            EXPECT_EQ(bytes.toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString());
        }
    }
}
}  // namespace golden_detail

inline void ExpectGoldenRecords(tEcrPrg& prg, const std::vector<GoldenRecord>& cases)
{
    golden_detail::expectRecords(prg, cases, true);
}

inline void ExpectGoldenRecords(tEcrRpt& rpt, const std::vector<GoldenRecord>& cases)
{
    golden_detail::expectRecords(rpt, cases, false);
}

// Rows as lists of values in the order of a column list.
using Rows = QList<QVariantList>;

inline Rows ReadRows(platform::Table& table, const QStringList& columns)
{
    Rows rows;
    const bool wasOpen = table.isOpen();
    if (!wasOpen)
        table.open();
    for (bool more = table.first(); more; more = table.next()) {
        QVariantList row;
        for (const QString& c : columns)
            row << table.value(c);
        rows << row;
    }
    if (!wasOpen)
        table.close();
    return rows;
}

// Rows as "a | b | c" lines ("-" for an empty value), for readable failures.
inline std::string RowTextsOf(const Rows& rows)
{
    QStringList out;
    for (const QVariantList& row : rows) {
        QStringList r;
        for (const QVariant& v : row)
            r << (v.isNull() ? QStringLiteral("-") : v.toString());
        out << r.join(QStringLiteral(" | "));
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

// `prg`'s table (its machine's, in `folder`) created or brought up to date and holding
// `rows` only; returned closed.
inline std::unique_ptr<platform::Table> FilePrgTable(tEcrPrg& prg, const QString& folder, const QStringList& columns,
                                                     const Rows& rows)
{
    const QString name = prg.GetTableName();
    EXPECT_TRUE(CreateOrRestructureTable(folder, prg.GetFieldDefs(), prg.GetIndexDefs(), name)) << LastTableError().toStdString();
    auto table = std::make_unique<platform::Table>(folder, name);
    table->open();
    // one transaction: hundreds of rows, one write to the disk
    platform::Transaction transaction = table->session().transaction();
    table->emptyTable();
    for (const QVariantList& r : rows) {
        table->append();
        for (int i = 0; i < r.size(); ++i)
            table->setValue(columns[i], r[i]);
        table->post();
    }
    transaction.commit();
    table->close();
    return table;
}

// The blocks a send of `table` through `prg` writes to the work file at `workPath`.
inline QList<QByteArray> SentBlocks(tEcrPrg& prg, platform::Table& table, const QString& workPath)
{
    tWorkFile work(workPath);
    prg.TblToPrgFl(work, table, true);
    QList<QByteArray> blocks;
    work.openForReading();
    for (QByteArray block; work.readBlock(block);)
        blocks << block;
    work.close();
    return blocks;
}

struct RoundTrip {
    QByteArray workFile;   // what the send wrote
    Rows rowsBack;         // what the receive left in the table
};

// `rows` sent from `prg`'s table to `workFilePath` and received back into the emptied table.
inline RoundTrip RoundTripRows(tEcrPrg& prg, const QString& folder, const QString& workFilePath,
                               const QStringList& columns, const Rows& rows)
{
    auto table = FilePrgTable(prg, folder, columns, rows);
    tWorkFile work(workFilePath);
    prg.TblToPrgFl(work, *table, true);
    work.close();
    RoundTrip trip;
    QFile file(workFilePath);
    if (file.open(QIODevice::ReadOnly))
        trip.workFile = file.readAll();
    table->open();
    table->emptyTable();
    table->close();
    prg.PrgFlToTbl(work, *table);
    work.close();
    trip.rowsBack = ReadRows(*table, columns);
    return trip;
}
