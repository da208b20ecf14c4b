#pragma once
// Casio 8500 files through their send and receive in tests: the blocks a send writes, and
// the rows blocks of records (as the register sends them, header gone) leave in the table.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "protocols/casio/casiofaces.h"

namespace casio8500test {

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Each row holding one of `cases` (a column and a value it cannot hold) is refused with a
// message that begins with that column.
inline void ExpectRefused(const tEcrPrgCasio8500& prg, std::initializer_list<ColumnValues> cases)
{
    for (const ColumnValues& c : cases) {
        SCOPED_TRACE(c.first().first.toStdString() + " " + c.first().second.toString().toStdString());
        const QString fault = prg.CheckRow(RowOf(prg.NewRow(), c));
        EXPECT_TRUE(fault.startsWith(c.first().first)) << fault.toStdString();
    }
}

inline QList<QByteArray> ReadBlocks(const QString& path)
{
    tWorkFile work(path);
    work.openForReading();
    QList<QByteArray> blocks;
    QByteArray block;
    while (work.readBlock(block))
        blocks << block;
    return blocks;
}

inline void WriteBlocks(const QString& path, const QList<QByteArray>& blocks)
{
    tWorkFile work(path);
    work.create();
    for (const QByteArray& b : blocks)
        work.appendBlock(b);
    work.finish(qint32(blocks.size()));
}

// The blocks `prg`'s send writes of `table` (through a work file at `path`).
inline QList<QByteArray> SendTable(tEcrPrg& prg, platform::Table& table, const QString& path)
{
    {
        tWorkFile work(path);
        prg.TblToPrgFl(work, table, true);
    }
    return ReadBlocks(path);
}

// `blocks` received into `table` (through a work file at `path`).
inline void ReceiveInto(tEcrPrg& prg, platform::Table& table, const QString& path, const QList<QByteArray>& blocks)
{
    WriteBlocks(path, blocks);
    tWorkFile work(path);
    prg.PrgFlToTbl(work, table);
}

inline QList<QByteArray> sendRows(tEcrPrg& prg, const QString& folder, const QStringList& columns, const Rows& rows)
{
    auto table = FilePrgTable(prg, folder, columns, rows);
    return SendTable(prg, *table, folder + "/casio.wrk");
}

inline Rows receiveBlocks(tEcrPrg& prg, const QString& folder, const QStringList& columns, const QList<QByteArray>& blocks)
{
    auto table = FilePrgTable(prg, folder, columns, {});
    ReceiveInto(prg, *table, folder + "/casio.wrk", blocks);
    return ReadRows(*table, columns);
}

}  // namespace casio8500test
