#pragma once
// A Sharp 410 file's table, what its send writes and what a save of the register's blocks
// leaves in it, for the file tests (EcrTestBed: the selected machine's table in the data
// folder).
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "protocols/sharp/sharpcodec.h"
#include "registers/sharp410/testing/sharp410blocks.h"

#include <vector>

class Sharp410FileBed : public EcrTestBed {
protected:
    // The blocks a send of `prg`'s table holding `rows` writes.
    QList<QByteArray> sent(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        return SentBlocks(prg, *FilePrgTable(prg, dataFolder(), columns, rows), workPath());
    }

    // Each send of `refused` fails before its first block with a message starting with its
    // own (the file, the row and the field).
    struct RefusedSend {
        tEcrPrg* prg;
        QStringList columns;
        Rows rows;
        const char* message;
    };
    void expectRefused(const std::vector<RefusedSend>& refused)
    {
        for (const RefusedSend& r : refused) {
            SCOPED_TRACE(r.message);
            try {
                sent(*r.prg, r.columns, r.rows);
                ADD_FAILURE() << "the send passed";
            } catch (const sharp::SharpRangeError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(r.message)) << e.what();
            }
            tWorkFile work(workPath());
            EXPECT_EQ(work.openForReading(), 0) << "a refused send leaves no block to transfer";
        }
    }

    // A save of `texts` into `prg`'s table.
    void receive(tEcrPrg& prg, const QList<QByteArray>& texts)
    {
        platform::Table table(dataFolder(), prg.GetTableName());
        SaveFromRegister(prg, table, texts, workPath());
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
