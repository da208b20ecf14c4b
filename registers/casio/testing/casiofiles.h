#pragma once
// Casio files through their send and receive in tests, for every Casio model: the blocks a
// send writes, the rows blocks of records (as the register sends them, header gone) leave in
// the table, and the overlay of a case's values on a row of defaults.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"

namespace casiotest {

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// `row` with each of `set` in place of the value its column had there.
inline ColumnValues Overlay(ColumnValues row, const ColumnValues& set)
{
    for (const auto& [column, value] : set)
        for (auto& entry : row)
            if (entry.first == column)
                entry.second = value;
    return row;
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

}  // namespace casiotest
