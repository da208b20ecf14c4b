#pragma once
// A sandbox for the Sharp 600 file tests: the selected machine's file allocation, a file's
// table holding rows, the blocks a send writes in either mode, and a save of blocks as the
// register answers them (ASCII: framed as received; binary: six bytes ahead of the header,
// records alone in the data blocks).
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "protocols/sharp/sharpframe.h"
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/tecrprgsharp600.h"

#include <QMap>

class Sharp600FileBed : public EcrTestBed {
public:
    struct Allocation {
        int fileNumber = 0;
        int tableNumber = 0;
        int records = 0;
        QMap<int, int> sizes;   // field -> bytes
    };

protected:

    // The machine's allocation table of `model` (2 or 3) holding `rows` only.
    void allocate(const QList<Allocation>& rows, int model = 2)
    {
        const std::unique_ptr<tEcrPrgSharp600FileAlloc> alloc = MakeSharpFileAlloc(model);
        QStringList columns{"FileNumber", "TableNumber", "Records", "FirstBlock", "MaxBlock"};
        for (int i = 0; i < 80; ++i)
            columns << QStringLiteral("Field%1").arg(i, 2, 10, QLatin1Char('0'));
        Rows values;
        for (const Allocation& a : rows) {
            QVariantList row{a.fileNumber, a.tableNumber, a.records, 7, 9};   // first/last as a register may hold them
            for (int i = 0; i < 80; ++i)
                row << a.sizes.value(i, 0);
            values << row;
        }
        FilePrgTable(*alloc, dataFolder(), columns, values);
    }

    std::unique_ptr<platform::Table> tableOf(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        return FilePrgTable(prg, dataFolder(), columns, rows);
    }

    // The blocks a send of `prg`'s table writes (mode as `prg` has it).
    QList<QByteArray> sent(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        auto table = tableOf(prg, columns, rows);
        tWorkFile work(workPath());
        prg.TblToPrgFl(work, *table, true);
        QList<QByteArray> blocks;
        work.openForReading();
        for (QByteArray block; work.readBlock(block);)
            blocks << block;
        work.close();
        return blocks;
    }

    // Why a send of `rows` from `prg`'s table failed; empty when it did not.
    QString sendError(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        try {
            sent(prg, columns, rows);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    QByteArray workFileBytes()
    {
        QFile file(workPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What a register answers a save with, from what a send of the same file wrote.
    static QList<QByteArray> registerAnswer(const tEcrPrgSharp600& prg, const QList<QByteArray>& sentBlocks)
    {
        QList<QByteArray> answer;
        for (qsizetype i = 0; i < sentBlocks.size(); ++i) {
            if (!prg.Binary())
                answer << sharp::dataBlock("0" + sentBlocks[i]);
            else if (i == 0)
                answer << QByteArray(6, '\0') + sentBlocks[i];
            else
                answer << sentBlocks[i].mid(4 + (prg.IsRamFile() ? prg.RAMFileExtraBytes() : 0));
        }
        return answer;
    }

    // A save of `blocks` (each as received) into `prg`'s table.
    void receive(tEcrPrg& prg, const QList<QByteArray>& blocks)
    {
        tWorkFile work(workPath());
        work.create();
        for (const QByteArray& b : blocks)
            work.appendBlock(b);
        work.finish(int(blocks.size()));
        work.close();
        platform::Table table(dataFolder(), prg.GetTableName());
        prg.PrgFlToTbl(work, table);
        work.close();
    }

    // Why a save of `blocks` failed; empty when it did not.
    QString receiveError(tEcrPrg& prg, const QList<QByteArray>& blocks)
    {
        try {
            receive(prg, blocks);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    Rows rowsOf(tEcrPrg& prg, const QStringList& columns)
    {
        platform::Table table(dataFolder(), prg.GetTableName());
        return ReadRows(table, columns);
    }

    QString workPath() const { return dataFolder() + "/work.blk"; }
};
