#pragma once
// Tests of TEC 1595 files: a file's table (the selected machine's, in the data folder), the
// blocks its send writes, and a save of records framed as the register's reply blocks.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "protocols/tec/tecfaces.h"

#include <QtEndian>
#include <functional>
#include <gmock/gmock.h>

// One reply block as the TEC module stores it: the 35-byte reply header, the record count
// at 35, in the first block 4 unread bytes and the file's total at 41, then the records.
inline QByteArray TecReplyBlock(const QByteArray& records, int count, bool first, int total)
{
    const auto be16 = [](int v) { return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF)); };
    QByteArray block = QByteArray("TC") + QByteArray(33, '\0') + be16(count);
    if (first)
        block += QByteArray(4, '\0') + be16(total);
    return block + records;
}

// `records` in reply blocks of `perBlock`, as the register answers a save.
inline QList<QByteArray> TecReplyBlocks(const QList<QByteArray>& records, int perBlock)
{
    QList<QByteArray> blocks;
    for (qsizetype at = 0; at < records.size() || (at == 0 && blocks.isEmpty()); at += perBlock) {
        const QList<QByteArray> part = records.mid(at, perBlock);
        blocks << TecReplyBlock(part.join(), int(part.size()), at == 0, int(records.size()));
        if (records.isEmpty())
            break;
    }
    return blocks;
}

// The records of sent blocks, each `size` bytes.
inline QList<QByteArray> TecRecordsOf(const QList<QByteArray>& blocks, int size)
{
    QList<QByteArray> records;
    for (const QByteArray& block : blocks)
        for (qsizetype at = 0; at + size <= block.size(); at += size)
            records << block.mid(at, size);
    return records;
}

inline std::string RowTexts(const Rows& rows) { return RowTextsOf(rows); }

// A row a file's record cannot hold: what the post and the send say of it, and the row the
// send names.
struct TecRefusal {
    const char* name;
    std::function<std::unique_ptr<tEcrPrg>()> make;
    ColumnValues row;
    const char* fault;
    int rowNumber;
};

class Tec1595FileBed : public EcrTestBed {
protected:
    QString workPath() const { return dataFolder() + "/work.blk"; }

    std::unique_ptr<platform::Table> tableOf(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        return FilePrgTable(prg, dataFolder(), columns, rows);
    }

    QList<QByteArray> sendTable(tEcrPrg& prg, platform::Table& table) { return SentBlocks(prg, table, workPath()); }

    QList<QByteArray> sent(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        return sendTable(prg, *tableOf(prg, columns, rows));
    }

    // A save of these reply blocks into `prg`'s table.
    void receive(tEcrPrg& prg, const QList<QByteArray>& blocks)
    {
        {
            tWorkFile work(workPath());
            work.create();
            for (const QByteArray& block : blocks)
                work.appendBlock(block);
            work.finish(int(blocks.size()));
            work.close();
        }
        tWorkFile work(workPath());
        platform::Table table(dataFolder(), prg.GetTableName());
        prg.PrgFlToTbl(work, table);
        work.close();
    }

    Rows rowsOf(tEcrPrg& prg, const QStringList& columns)
    {
        platform::Table table(dataFolder(), prg.GetTableName());
        return ReadRows(table, columns);
    }

    // Each row is refused at the post (CheckTableRow) and fails the send before a block,
    // naming the row and the field.
    void expectRefused(const std::vector<TecRefusal>& cases)
    {
        for (const TecRefusal& c : cases) {
            SCOPED_TRACE(c.name);
            const std::unique_ptr<tEcrPrg> prg = c.make();
            QStringList columns;
            QVariantList values;
            for (const auto& [column, value] : c.row) {
                columns << column;
                values << value;
            }
            const std::unique_ptr<platform::Table> table = tableOf(*prg, columns, {values});
            table->open();
            table->first();
            EXPECT_THAT(prg->CheckTableRow(*table).toStdString(), testing::HasSubstr(c.fault));
            table->close();
            try {
                sendTable(*prg, *table);
                ADD_FAILURE() << "the send went through";
            } catch (const tec::TecRangeError& e) {
                EXPECT_THAT(e.what(), testing::HasSubstr("Got Exception Converting Data, Aborting"));
                EXPECT_THAT(e.what(), testing::HasSubstr(QStringLiteral("row %1: ").arg(c.rowNumber).toStdString()));
                EXPECT_THAT(e.what(), testing::HasSubstr(c.fault));
            }
            tWorkFile work(workPath());
            EXPECT_EQ(work.openForReading(), 0) << "no block written";
            work.close();
        }
    }

    // `rows` sent, and the records sent saved back as the register answers.
    Rows roundTrip(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        const QList<QByteArray> records = TecRecordsOf(sent(prg, columns, rows), prg.GetRecordSize());
        receive(prg, TecReplyBlocks(records, prg.GetRecordsPerBlock()));
        return rowsOf(prg, columns);
    }
};
