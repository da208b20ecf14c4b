// The Sam4s 7000 block format through the Group file: its record against the register's
// bytes, the blocks a send writes, the frames a save reads, and what fails either.
#include "registers/sam4s7000/programming/group.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sgrouptest {

const QStringList kColumns{"Number", "Description", "AddToTotal"};

// Rows 1 to `count`, with odd groups adding to the total and even ones not, so a row that slips by
// one place shows. `skip` leaves out one number; its default 0 matches none, since counting starts
// at 1.
Rows groups(int count, int skip = 0)
{
    Rows rows;
    for (int n = 1; n <= count; ++n)
        if (n != skip)
            rows << QVariantList{n, QStringLiteral("GROUP%1").arg(n), n % 2 == 1};
    return rows;
}

// Builds the expected bytes without the codec: the text padded with zero bytes to 12, then bit 6
// of byte 12 for the total. Longer text is not cut here.
QByteArray record(const QByteArray& text, bool addToTotal)
{
    return text.leftJustified(12, '\0') + char(addToTotal ? 0x40 : 0x00);
}

class Sam4sGroupTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000Group group;
};

}  // namespace sam4sgrouptest

using namespace sam4sgrouptest;

TEST_F(Sam4sGroupTest, TheRecordIsTheRegistersBytes)
{
    // The tilde travels as FD. The cut name is checked on encoding alone, since its lost letters
    // cannot come back. BF has every bit but bit 6 set, so it reads as no total, while encoding
    // that row would give 00.
    ExpectGoldenRecords(group, {
        {"adds to the total", QByteArray::fromHex("47524F555031000000000000" "40"),
         {{"Number", 1}, {"Description", "GROUP1"}, {"AddToTotal", true}}},
        {"tilde and no total", QByteArray::fromHex("41FD42000000000000000000" "00"),
         {{"Number", 1}, {"Description", "A~B"}, {"AddToTotal", false}}},
        {"cut at 12", QByteArray::fromHex("4142434445464748494A4B4C" "00"),
         {{"Number", 1}, {"Description", "ABCDEFGHIJKLMNOP"}, {"AddToTotal", false}}, GoldenWay::EncodeOnly},
        {"other bits of byte 12 ignored", QByteArray::fromHex("580000000000000000000000" "BF"),
         {{"Number", 1}, {"Description", "X"}, {"AddToTotal", false}}, GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(group.GetRecordSize(), 13);
    EXPECT_EQ(group.GetRecordsPerBlock(), 99);
    EXPECT_EQ(group.GetFileNumber(), 1);
    EXPECT_FALSE(group.DefaultsPerRecord());
}

TEST_F(Sam4sGroupTest, ASendWritesBlocksOfNinetyNineRecordsNumberedFromOne)
{
    const QList<QByteArray> full = sent(group, *tableOf(group, kColumns, groups(99)));
    ASSERT_EQ(full.size(), 1);
    // 7 bytes of head and 99 records of 13 make 7 + 1287 = 1294.
    EXPECT_EQ(full[0].size(), 1294);
    // Block 1, low byte first, file 1, then the first and last record counted from zero: 0 and 98,
    // which is 0x62.
    EXPECT_EQ(full[0].left(7).toHex(' '), "01 00 01 00 00 62 00");
    EXPECT_EQ(full[0].mid(7, 13), record("GROUP1", true));
    EXPECT_EQ(full[0].right(13), record("GROUP99", true));

    const QList<QByteArray> two = sent(group, *tableOf(group, kColumns, groups(100)));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], full[0]);
    // The hundredth row opens a second block, where first and last record are both 99, 0x63. Group
    // 100 is even, so its total bit is off.
    EXPECT_EQ(two[1].toHex(' '), (QByteArray::fromHex("02000163006300") + record("GROUP100", false)).toHex(' '));

    EXPECT_TRUE(sent(group, *tableOf(group, kColumns, {})).isEmpty()) << "an empty table sends no block";
}

TEST_F(Sam4sGroupTest, ASendRefusesARowItCannotPlaceOrHoldNamingRowAndField)
{
    // Returns the text of the range error. When nothing is thrown it returns a plain phrase, so
    // the comparison fails legibly.
    const auto failure = [this](const Rows& rows) -> std::string {
        try {
            sent(group, *tableOf(group, kColumns, rows));
        } catch (const sam4s::RangeError& e) {
            return e.what();
        }
        return "no error";
    };
    // keyed by place: without number 7, number 8 would become the register's group 7
    EXPECT_EQ(failure(groups(9, 7)), "Got Exception Converting Data, Aborting: Group: Number 7 is missing");
    Rows zero = groups(3);
    zero[0][0] = 0;
    EXPECT_EQ(failure(zero), "Got Exception Converting Data, Aborting: Group, row 1, Number: 0 is out of order");
    Rows euro = groups(3);
    // A character the register's text cannot hold is refused and not replaced. Only the start of
    // the message is compared, up to the field name.
    euro[1][1] = QStringLiteral("EURO \u20AC");
    const std::string message = failure(euro);
    EXPECT_EQ(message.rfind("Got Exception Converting Data, Aborting: Group, row 2, Description: ", 0), 0u) << message;
}

TEST_F(Sam4sGroupTest, ReceivedFramesBecomeRowsNumberedByTheirPlace)
{
    auto table = tableOf(group, kColumns, groups(3));
    // A frame opens with 10 02, and its block number has the high byte first, unlike a sent block.
    // The tail is 10 03 and two more bytes, so head and tail alone make 9 + 4 = 13 bytes.
    const QByteArray head = QByteArray::fromHex("1002" "0001" "01" "0000" "0000");
    const QByteArray tail = QByteArray::fromHex("1003" "0000");
    // Both frames carry the same head, so the number comes from the frame's position in the list:
    // 1 * 99 + 0 + 1 = 100. The three rows already in the table are replaced.
    receive(group, *table, {head + tail, head + record("BREAD", true) + tail});
    EXPECT_EQ(ReadRows(*table, kColumns), (Rows{{100, "BREAD", true}}))
        << "13 bytes hold no record; record 0 of block 2 is group 100";

    QByteArray full = head;
    for (int n = 1; n <= 99; ++n)
        full += record("G" + QByteArray::number(n), false);
    try {
        receive(group, *table, {full + QByteArray(1, 'x') + tail});
        FAIL() << "a block one byte long was taken";
    } catch (const ERecMismatch& e) {
        // The sizes count records alone, without head and tail: 99 * 13 = 1287, plus the stray
        // byte.
        EXPECT_STREQ(e.what(), "Block Size Mismatch, got: 1288  expecting: 1287");
    }
    EXPECT_EQ(ReadRows(*table, kColumns), (Rows{{100, "BREAD", true}})) << "the failed save left the table as it was";
}

TEST_F(Sam4sGroupTest, WhatASendWritesComesBackFromTheRegistersFramesUnchanged)
{
    auto table = tableOf(group, kColumns, groups(100));
    QList<QByteArray> frames;
    for (const QByteArray& block : sent(group, *table))
        frames << RegisterFrame(block);
    ASSERT_EQ(frames.size(), 2);
    // Block number 2 is now 00 02, while the record numbers keep their low byte first as in the
    // sent block.
    EXPECT_EQ(frames[1].left(9).toHex(' '), "10 02 00 02 01 63 00 63 00");
    table = tableOf(group, kColumns, {});
    receive(group, *table, frames);
    // 100 rows make the trip cross a block boundary, so the numbering has to carry on from 99 to
    // 100.
    EXPECT_EQ(ReadRows(*table, kColumns), groups(100));
}

TEST_F(Sam4sGroupTest, TheDefaultsAreNinetyNineGroupsAddingToTheTotal)
{
    auto table = tableOf(group, kColumns, {});
    table->open();
    group.InsertDefaults(*table);
    group.InsertDefaults(*table);   // a table with rows gets none
    const Rows rows = ReadRows(*table, kColumns);
    // The count also shows that the second InsertDefaults added nothing; the first and last row
    // then fix both ends of the numbering.
    ASSERT_EQ(rows.size(), 99);
    EXPECT_EQ(rows.first(), (QVariantList{1, "GROUP1", true}));
    EXPECT_EQ(rows.last(), (QVariantList{99, "GROUP99", true}));
}
