#pragma once
// A sandbox for the Sharp 410 file tests: the register framework's test bed, a file's table
// filled with rows, the blocks a send writes and a save of blocks as the register sends them.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "platform/table/table.h"
#include "registers/sharp410/testing/sharp410blocks.h"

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
    QList<QByteArray> sent(tEcrPrg& prg, platform::Table& table) { return SentBlocks(prg, table, workPath()); }

    // A save of `texts` as the register sends them (each framed as a received block).
    void receive(tEcrPrg& prg, platform::Table& table, const QList<QByteArray>& texts)
    {
        SaveFromRegister(prg, table, texts, workPath());
    }

    QList<QVariantList> rowsOf(platform::Table& table, const QStringList& columns)
    {
        const QList<QVariantList> rows = ReadRows(table, columns);
        table.close();
        return rows;
    }

    QString workPath() const { return dataFolder() + "/work.blk"; }
};
