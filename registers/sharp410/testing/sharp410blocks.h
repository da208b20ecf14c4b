#pragma once
// Tests of Sharp 410 files: one record made from a row and read back, the blocks a send
// writes, and a save of blocks as the register sends them (each framed as a received block).
#include "engine/ecrprg.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpframe.h"

#include <QList>

// `record` with the characters from `at` on replaced by `text`.
inline QByteArray Changed(QByteArray record, int at, const QByteArray& text)
{
    return record.replace(at, text.size(), text);
}

// `row` as the record of `size` characters (a block's '0' fill around what it writes).
inline QByteArray EncodedRecord(tEcrPrg& prg, const RecordRow& row, int size)
{
    QByteArray record(size, '0');
    int offset = 0;
    prg.EncodeRecord(record, row, offset, 0);
    return record;
}

inline RecordRow DecodedRecord(tEcrPrg& prg, const QByteArray& record)
{
    RecordRow row = prg.NewRow();
    int offset = 0;
    prg.DecodeRecord(row, record, offset, 0);
    return row;
}

// `texts`: what follows the sequence digit of each block.
inline void SaveFromRegister(tEcrPrg& prg, platform::Table& table, const QList<QByteArray>& texts, const QString& workPath)
{
    tWorkFile work(workPath);
    work.create();
    for (const QByteArray& text : texts)
        work.appendBlock(sharp::dataBlock("0" + text));
    work.finish(int(texts.size()));
    work.close();
    prg.PrgFlToTbl(work, table);
    work.close();
}
