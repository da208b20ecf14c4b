#pragma once
// A sandbox for the Sharp 410 file tests: the register framework's test bed, a file's table
// filled with rows, the blocks a send writes and a save of blocks as the register sends them.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpframe.h"

class Sharp410FileTest : public EcrTestBed {
protected:
    using RowValues = QList<QPair<QString, QVariant>>;

    // `prg`'s table holding `rows` (column -> value each), closed.
    std::unique_ptr<platform::Table> tableOf(tEcrPrg& prg, const QList<RowValues>& rows)
    {
        EXPECT_TRUE(CreateOrRestructureTable(dataFolder(), prg.GetFieldDefs(), prg.GetIndexDefs(), prg.GetTableName()));
        auto table = std::make_unique<platform::Table>(dataFolder(), prg.GetTableName());
        table->open();
        table->emptyTable();
        for (const auto& row : rows) {
            table->append();
            for (const auto& [column, value] : row)
                table->setValue(column, value);
            table->post();
        }
        table->close();
        return table;
    }

    // The blocks a send of the table writes.
    QList<QByteArray> sent(tEcrPrg& prg, platform::Table& table)
    {
        tWorkFile work(workPath());
        prg.TblToPrgFl(work, table, true);
        QList<QByteArray> blocks;
        work.openForReading();
        for (QByteArray block; work.readBlock(block);)
            blocks << block;
        work.close();
        return blocks;
    }

    // A save of `texts` as the register sends them (each framed as a received block).
    void receive(tEcrPrg& prg, platform::Table& table, const QList<QByteArray>& texts)
    {
        tWorkFile work(workPath());
        work.create();
        for (const QByteArray& text : texts)
            work.appendBlock(sharp::dataBlock("0" + text));
        work.finish(int(texts.size()));
        work.close();
        prg.PrgFlToTbl(work, table);
        work.close();
    }

    QList<QVariantList> rowsOf(platform::Table& table, const QStringList& columns)
    {
        const QList<QVariantList> rows = ReadRows(table, columns);
        table.close();
        return rows;
    }

    QString workPath() const { return dataFolder() + "/work.blk"; }
};
