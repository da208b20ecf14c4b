// Mix and match and the PBLU code format against the register's records and blocks.
#include "engine/ecrerrors.h"
#include "registers/sharp410/programming/mixmatch.h"

#include "registers/sharp410/testing/sharp410filetest.h"

namespace mixmatchtest {

// 15 is file number 21 in hex, as 00E9 below is 233. Both headers are 56 characters long.
const QByteArray kMixMatchHeader = "/HDR1/15" + QByteArray(12, '0') + "0101" + "0104" + QByteArray(28, '0');

QByteArray tenDefaultRecords()
{
    // Gives 0100000000 to 1000000000: the number is padded to two digits, which 10 already fills.
    QByteArray records;
    for (int n = 1; n <= 10; ++n)
        records += QByteArray::number(n).rightJustified(2, '0') + "00000000";
    return records;
}

using MixMatchTest = Sharp410FileTest;

} // namespace mixmatchtest

using namespace mixmatchtest;

TEST_F(MixMatchTest, RecordsAndTheDefaultTable)
{
    tEcrPrgSharp410MixMatch mix;
    ExpectGoldenRecords(mix, {
        {"table 3, two items, 12.34", "0302001234", {{"TableNumber", 3}, {"MatchCount", 2}, {"AdjustAmount", 12.34}}},
        {"table 10, nothing", "1000000000", {{"TableNumber", 10}, {"MatchCount", 0}, {"AdjustAmount", 0.0}}},
    });

    auto table = tableOf(mix, {});
    table->open();
    mix.InsertDefaults(*table);
    mix.InsertDefaults(*table);   // a full table gets nothing more
    EXPECT_EQ(table->recordCount(), 10);
    table->close();
    const QList<QByteArray> out = sent(mix, *table);
    // The rows hold only their numbers, so this also proves that empty fields are sent as zeros.
    // The 0A in front of the records is their count, ten.
    EXPECT_EQ(out, (QList<QByteArray>{kMixMatchHeader, "00000A01" + tenDefaultRecords()}));
    EXPECT_EQ(mix.GetRecordSize(), 10);
    // 100 records of 10 characters make 1000 characters; the 83 PBLU records of 12 further down
    // come to 996.
    EXPECT_EQ(mix.GetRecordsPerBlock(), 100);
    EXPECT_FALSE(mix.DefaultsPerRecord()) << "an import never inserts the ten tables per row";
}

TEST_F(MixMatchTest, ASaveKeepsTheDescriptions)
{
    tEcrPrgSharp410MixMatch mix;
    // Row 1 has a count that the save must replace, row 2 has none; both descriptions exist on the
    // PC alone.
    auto table = tableOf(mix, {{{"TableNumber", 1}, {"Description", "Two for one"}, {"MatchCount", 2}},
                               {{"TableNumber", 2}, {"Description", "Bulk"}}});
    // The records read table 1, three items, 2.50 and table 2, no items, 12.34.
    receive(mix, *table, {kMixMatchHeader, "00000201" + QByteArray("0103000250") + "0200001234"});
    EXPECT_EQ(rowsOf(*table, {"TableNumber", "Description", "MatchCount", "AdjustAmount"}),
              (QList<QVariantList>{{1, "Two for one", 3, 2.5}, {2, "Bulk", 0, 12.34}}));
}

TEST_F(MixMatchTest, ValuesTheRegisterCannotHoldAndAnEleventhTableAreRefused)
{
    tEcrPrgSharp410MixMatch mix;
    // Each case is stopped by a different rule: the sign check of the class, the six digits of the
    // field (10000.00 is 1000000 cents, seven digits) and the column range.
    const struct {
        const char* what;
        ColumnValues row;
        const char* message;
    } cases[] = {
        {"a negative amount", {{"TableNumber", 4}, {"AdjustAmount", -5.0}}, "AdjustAmount -5 is below 0"},
        {"an amount above 9999.99", {{"TableNumber", 4}, {"AdjustAmount", 10000.0}}, "AdjustAmount 10000 does not fit"},
        {"table 11", {{"TableNumber", 11}}, "TableNumber 11 is not between 1 and 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = tableOf(mix, {c.row});
        // The same row must fail in both ways: sending it throws, while CheckTableRow returns the
        // text.
        EXPECT_THROW(sent(mix, *table), sharp::SharpRangeError);
        table->open();
        table->first();
        EXPECT_TRUE(mix.CheckTableRow(*table).startsWith(c.message)) << mix.CheckTableRow(*table).toStdString();
        table->close();
    }

    auto table = tableOf(mix, {});
    table->open();
    mix.InsertDefaults(*table);
    table->append();
    table->setValue("TableNumber", 11);
    // The full table is reported before the number 11 is looked at, since CheckTableRow counts the
    // rows first.
    EXPECT_EQ(mix.CheckTableRow(*table), "Table Only allows 10 Records");
    table->cancel();
    // After the cancel the table is no longer inserting, so the row count does not matter.
    table->first();
    EXPECT_EQ(mix.CheckTableRow(*table), "") << "an imported row updating a table";
}

TEST_F(MixMatchTest, PbluCodeFormatIsOneRamRecord)
{
    tEcrPrgSharp410PBLU pblu;
    ExpectGoldenRecords(pblu, {{"the defaults", "000110000000", {{"StartCode", 1}, {"EndCode", 1000}, {"CurrentCode", 0}}}});
    auto table = tableOf(pblu, {});
    table->open();
    pblu.InsertDefaults(*table);
    // The second call must add nothing, as the file holds one record.
    pblu.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 1);
    table->close();
    EXPECT_EQ(sent(pblu, *table), (QList<QByteArray>{"/HDR1/00E9" + QByteArray(46, '0'), "0000000601000110000000"}));
    EXPECT_EQ(pblu.GetRecordsPerBlock(), 83);

    // The split literals join to 0050, 0900 and 0123, the start, end and current code.
    receive(pblu, *table, {"/HDR1/00E9" + QByteArray(46, '0'), "00000006010050" + QByteArray("09000123")});
    EXPECT_EQ(rowsOf(*table, {"StartCode", "EndCode", "CurrentCode"}), (QList<QVariantList>{{50, 900, 123}}));

    // the register's file holds one record: a save of two fails and keeps the row, and a
    // second row is refused before it is posted or imported
    EXPECT_THROW(receive(pblu, *table, {"/HDR1/00E9" + QByteArray(46, '0'), "0000000C01" "005009000123" "090099990000"}),
                 ERecMismatch);
    // Still the row of the save before: the failed one left nothing behind.
    EXPECT_EQ(rowsOf(*table, {"StartCode", "EndCode", "CurrentCode"}), (QList<QVariantList>{{50, 900, 123}}));
    table->open();
    table->append();
    table->setValue("StartCode", 901);
    EXPECT_EQ(pblu.CheckTableRow(*table), "PBLU Code Format keeps one row only");
    table->cancel();
    table->close();
}
