#pragma once
// Casio 8500 files through their send and receive in tests: the blocks a send writes, and
// the rows blocks of records (as the register sends them, header gone) leave in the table.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"

namespace casio8500test {

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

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
