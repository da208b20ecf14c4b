#pragma once
// A Sharp 410 file's table, what its send writes and what a save of the register's blocks
// leaves in it, for the file tests (EcrTestBed: the selected machine's table in the data
// folder).
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "protocols/sharp/sharpframe.h"

// The blocks a send of `table` writes (through the work file at `path`).
inline QList<QByteArray> SentBlocks(tEcrPrg& prg, platform::Table& table, const QString& path)
{
    tWorkFile work(path);
    prg.TblToPrgFl(work, table, true);
    QList<QByteArray> blocks;
    work.openForReading();
    for (QByteArray block; work.readBlock(block);)
        blocks << block;
    work.close();
    return blocks;
}

// A save of `texts`, each framed as the register sends it, into `table`.
inline void ReceiveBlocks(tEcrPrg& prg, platform::Table& table, const QList<QByteArray>& texts, const QString& path)
{
    tWorkFile work(path);
    work.create();
    for (const QByteArray& text : texts)
        work.appendBlock(sharp::dataBlock("0" + text));
    work.finish(int(texts.size()));
    work.close();
    prg.PrgFlToTbl(work, table);
    work.close();
}

class Sharp410FileBed : public EcrTestBed {
protected:
    // The blocks a send of `prg`'s table holding `rows` writes.
    QList<QByteArray> sent(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        return SentBlocks(prg, *FilePrgTable(prg, dataFolder(), columns, rows), workPath());
    }

    // A save of `texts` into `prg`'s table.
    void receive(tEcrPrg& prg, const QList<QByteArray>& texts)
    {
        platform::Table table(dataFolder(), prg.GetTableName());
        ReceiveBlocks(prg, table, texts, workPath());
    }

    Rows rowsOf(tEcrPrg& prg, const QStringList& columns)
    {
        platform::Table table(dataFolder(), prg.GetTableName());
        return ReadRows(table, columns);
    }

    // `rows` sent, then the sent blocks saved back as the register would answer.
    Rows roundTrip(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        const QList<QByteArray> blocks = sent(prg, columns, rows);
        receive(prg, blocks);
        return rowsOf(prg, columns);
    }

    QString workPath() const { return dataFolder() + "/work.blk"; }
};
