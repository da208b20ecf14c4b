// The Sharp 600 block format in both modes, worked by hand from the register's layouts: the
// header from the file allocation, records, block heads of table and RAM files, the refusals
// before a send and the faults a save must not store.
#include "registers/sharp600/testing/sharp600filebed.h"
#include "registers/sharp600/testing/sharp600testfiles.h"

#include "engine/ecrregistry.h"

#include <tuple>

using namespace sharp600test;

namespace {

QByteArray zeros(int pairs)
{
    return QByteArray(2 * pairs, '0');
}

const QStringList kItemColumns{"ItemNumber", "Price", "Name", "Code", "Group", "Taxed"};

Rows itemRows(int count)
{
    Rows rows;
    for (int i = 1; i <= count; ++i)
        rows << QVariantList{i, 0.25 * i, QStringLiteral("ITEM %1").arg(i), 100 + i, i % 16, i % 2 == 0};
    return rows;
}

Rows keyRows(int count)
{
    Rows rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{0x0900 + i};
    return rows;
}

// The PLU file's row of a register: table 2, 1000 records, sizes 7 1 44 18 96 9 8 of fields 0
// to 6, 1 of field 21 and 72 of field 36.
const Sharp600FileBed::Allocation kPluRow{17, 2, 1000, {{0, 7}, {1, 1}, {2, 44}, {3, 18}, {4, 96}, {5, 9}, {6, 8}, {21, 1}, {36, 72}}};
const Sharp600FileBed::Allocation kItemsRow{81, 3, 50, {{0, 2}, {1, 86}, {9, 5}}};
const Sharp600FileBed::Allocation kComboRow{172, 4, 20, {{0, 7}, {1, 135}, {36, 12}}};

class Sharp600BaseTest : public Sharp600FileBed {};

TEST_F(Sharp600BaseTest, AsciiHeadersCarryTheAllocationRowsSizes)
{
    allocate({kPluRow, kItemsRow, kComboRow});
    tEcrPrgSharp600TestMasked masked;
    // the mask loads fields 0, 1, 2, 3, 4, 6, 21 and 36: field 5 goes out as "00"
    EXPECT_EQ(sent(masked, {"Code"}, {}).value(0),
              "/HDR1/110203E80000000101" "07012C12600008" + zeros(14) + "01" + zeros(14) + "48" + zeros(43));
    tEcrPrgSharp600TestItems items;   // no mask: fields 0 to 7 only, first and last block 1
    EXPECT_EQ(sent(items, kItemColumns, {}).value(0), "/HDR1/510300320000000101" "0256" + zeros(78));
    tEcrPrgSharp600TestCombo combo;   // "Combo Meal Table": all 80 fields
    EXPECT_EQ(sent(combo, {"Code"}, {}).value(0), "/HDR1/AC0400140000000101" "0787" + zeros(34) + "0C" + zeros(43));
    tEcrPrgSharp600TestKeys keys;     // a RAM file's header names the file at 8 and nothing else
    EXPECT_EQ(sent(keys, {"KeyCode"}, {}).value(0), "/HDR1/00C3" + QByteArray(174, '0'));
}

TEST_F(Sharp600BaseTest, BinaryHeadersAre95BytesAndLeaveByte94Alone)
{
    allocate({kPluRow});
    tEcrPrgSharp600TestMasked masked;
    masked.TransferMode = 2;
    const QByteArray header = sent(masked, {"Code"}, {}).value(0);
    const QByteArray expected = "/HDR1/" + QByteArray::fromHex("110203E8" "000000" "0101" "07012C12600008" + zeros(14) + "01"
                                                               + zeros(14) + "48" + zeros(42) + "00");
    EXPECT_EQ(header.toHex(' '), expected.toHex(' '));
    tEcrPrgSharp600TestKeys keys;
    keys.TransferMode = 2;
    EXPECT_EQ(sent(keys, {"KeyCode"}, {}).value(0), "/HDR1/" + QByteArray::fromHex("00C3") + QByteArray(87, '\0'));
}

TEST_F(Sharp600BaseTest, RecordsInBothModes)
{
    tEcrPrgSharp600TestItems items;
    const ColumnValues bread{{"ItemNumber", 12}, {"Price", 12.34}, {"Name", "BREAD"}, {"Code", 300}, {"Group", 5}, {"Taxed", true}};
    const ColumnValues refund{{"ItemNumber", 3}, {"Price", -1.5}, {"Name", "A~B`"}, {"Code", 0}, {"Group", 0}, {"Taxed", false}};
    ExpectGoldenRecords(items, {
        {"ascii", "0012" "00012340" "4252454144" + zeros(11) + "012C" "85" + zeros(63), bread},
        {"ascii negative", "0003" "0000150D" "41FD42FF" + zeros(12) + "0000" "00" + zeros(63), refund},
        {"ascii B is negative", "0003" "0000150B" "41FD42FF" + zeros(12) + "0000" "00" + zeros(63), refund, GoldenWay::DecodeOnly},
    });
    items.TransferMode = 2;
    ExpectGoldenRecords(items, {
        {"binary", QByteArray::fromHex("0012" "00012340" "4252454144" + zeros(11) + "012C" "85" + zeros(63)), bread},
        {"binary negative", QByteArray::fromHex("0003" "00001501" "41FD42FF" + zeros(12) + "0000" "00" + zeros(63)), refund},
        {"binary D is negative", QByteArray::fromHex("0003" "0000150D" "41FD42FF" + zeros(12) + "0000" "00" + zeros(63)), refund,
         GoldenWay::DecodeOnly},
    });
}

TEST_F(Sharp600BaseTest, TableBlocksHoldWhatFitsAndMarkTheLast)
{
    allocate({kItemsRow});
    tEcrPrgSharp600TestItems items;
    EXPECT_EQ(sent(items, kItemColumns, {}).size(), 1);   // an empty table: the header alone
    // 176 characters a record: 5 a block (992 div 176)
    const QList<QByteArray> ascii = sent(items, kItemColumns, itemRows(10));
    ASSERT_EQ(ascii.size(), 3);
    EXPECT_EQ(ascii[1].left(8), "00000500");
    EXPECT_EQ(ascii[2].left(8), "00000501");
    EXPECT_EQ(ascii[1].size(), 8 + 5 * 176);
    // 88 bytes: 16 a block (1493 div 88), no last mark
    items.TransferMode = 2;
    const QList<QByteArray> binary = sent(items, kItemColumns, itemRows(17));
    ASSERT_EQ(binary.size(), 3);
    EXPECT_EQ(binary[1].left(4).toHex(), "00000010");
    EXPECT_EQ(binary[2].left(4).toHex(), "00000001");
    EXPECT_EQ(binary[1].size(), 4 + 16 * 88);
}

TEST_F(Sharp600BaseTest, RamBlocksAddressTheFileByByteOffset)
{
    tEcrPrgSharp600TestKeys keys;   // 300 keys of 2 bytes
    const QList<QByteArray> ascii = sent(keys, {"KeyCode"}, keyRows(300));
    ASSERT_EQ(ascii.size(), 3);
    EXPECT_EQ(ascii[1].left(14), "000001F000" "0900");   // offset 0, 496 bytes, not last, then the records
    EXPECT_EQ(ascii[2].left(14), "01F0006801" "09F8");   // offset 496, 104 bytes, last
    EXPECT_EQ(ascii[2].size(), 10 + 52 * 4);
    keys.TransferMode = 2;
    const QList<QByteArray> binary = sent(keys, {"KeyCode"}, keyRows(300));
    ASSERT_EQ(binary.size(), 2);
    EXPECT_EQ(binary[1].left(6).toHex(), "000002580900");
    EXPECT_EQ(binary[1].size(), 4 + 600);
}

// Sent, answered as a register answers a save, received, sent again: the same rows and bytes.
TEST_F(Sharp600BaseTest, TableToWorkFileToTableInBothModes)
{
    allocate({kItemsRow});
    for (const int mode : {3, 2}) {
        SCOPED_TRACE(mode);
        tEcrPrgSharp600TestItems items;
        items.TransferMode = mode;
        const QList<QByteArray> blocks = sent(items, kItemColumns, itemRows(23));
        const QByteArray first = workFileBytes();
        receive(items, registerAnswer(items, blocks));
        EXPECT_EQ(rowsOf(items, kItemColumns), itemRows(23));
        EXPECT_EQ(items.FieldSizes[1], mode == 2 ? 86 : 172);   // the received header's sizes
        tWorkFile work(workPath());
        platform::Table table(dataFolder(), items.GetTableName());
        items.TblToPrgFl(work, table, true);
        work.close();
        EXPECT_EQ(workFileBytes(), first);

        tEcrPrgSharp600TestKeys keys;
        keys.TransferMode = mode;
        const QList<QByteArray> keyBlocks = sent(keys, {"KeyCode"}, keyRows(300));
        receive(keys, registerAnswer(keys, keyBlocks));
        EXPECT_EQ(rowsOf(keys, {"KeyCode"}), keyRows(300));
    }
}

// Without the allocation a header would go out with size 0 and the register would divide by
// it: the send is refused before any block is made.
TEST_F(Sharp600BaseTest, ASendNeedsTheAllocationRowAndSizesThatFitTheRecord)
{
    tEcrPrgSharp600TestItems items;
    EXPECT_TRUE(sendError(items, kItemColumns, itemRows(2)).contains("Save File Allocations from the register first"));
    allocate({{81, 3, 50, {}}});
    EXPECT_TRUE(sendError(items, kItemColumns, itemRows(2)).contains("Save File Allocations from the register first"));
    allocate({{81, 3, 50, {{0, 2}, {1, 88}}}});
    EXPECT_TRUE(sendError(items, kItemColumns, itemRows(2)).contains("are 90 bytes, this program's 88"));
    // the Sharp 700's file reads the Sharp 700 allocation, never the 600's
    allocate({kItemsRow}, 2);
    tEcrPrgSharp700TestItems items700;
    EXPECT_TRUE(sendError(items700, kItemColumns, itemRows(2)).contains("Save File Allocations from the register first"));
    allocate({{81, 9, 40, {{0, 8}, {1, 80}}}}, 3);
    EXPECT_EQ(sent(items700, kItemColumns, {}).value(0).left(28), "/HDR1/51090028000000010108" "50");
    EXPECT_EQ(MakeSharpFileAlloc(items700.Model())->ClassName(), "tEcrPrgSharp700FileAlloc");
}

TEST_F(Sharp600BaseTest, ARowAFieldCannotHoldFailsTheSendNamingRowAndField)
{
    allocate({kItemsRow});
    tEcrPrgSharp600TestItems items;
    Rows rows = itemRows(3);
    rows[2][1] = 100000.0;   // 7 digits of cents hold 99999.99
    EXPECT_EQ(sendError(items, kItemColumns, rows), "Test Items, row 3: Price 100000 does not fit the register's 7 digits");
    rows = itemRows(7);
    rows[6][4] = 16;
    items.TransferMode = 2;
    EXPECT_EQ(sendError(items, kItemColumns, rows), "Test Items, row 7: Group 16 is not between 0 and 15");
    rows[6][4] = 1;
    rows[6][3] = 65536;
    EXPECT_EQ(sendError(items, kItemColumns, rows), "Test Items, row 7: Code 65536 does not fit the register's 4 hex digits");
}

// A save whose header or blocks this class cannot place stores nothing; the rows stay.
TEST_F(Sharp600BaseTest, ABrokenSaveLeavesTheTableAsItWas)
{
    allocate({kItemsRow});
    tEcrPrgSharp600TestItems items;
    items.TransferMode = 2;
    QList<QByteArray> binary = registerAnswer(items, sent(items, kItemColumns, itemRows(2)));
    binary[1].chop(1);
    items.TransferMode = 3;
    const QList<QByteArray> good = registerAnswer(items, sent(items, kItemColumns, itemRows(6)));
    receive(items, good);
    const Rows before = rowsOf(items, kItemColumns);
    ASSERT_EQ(before.size(), 6);

    // a received block as the text the register framed
    const auto text = [](const QByteArray& block) { return block.mid(2, block.size() - 5); };
    QList<QByteArray> badSizes = good;                // fields 0 and 1 sum to 90 bytes
    badSizes[0] = sharp::dataBlock("0" + text(good[0]).replace(26, 2, "58"));
    QList<QByteArray> otherFile = good;               // the header of file 82
    otherFile[0] = sharp::dataBlock("0" + text(good[0]).replace(6, 2, "52"));
    QList<QByteArray> cutBlock = good;                // not a whole number of records
    cutBlock[1] = sharp::dataBlock("0" + text(good[1]).chopped(100));
    for (const auto& [name, blocks, why] : {std::tuple{"sizes", badSizes, "are 90 bytes, this program's 88"},
                                            std::tuple{"file", otherFile, "answered with file 82"},
                                            std::tuple{"cut", cutBlock, "Block Size Mismatch"}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(receiveError(items, blocks).contains(why)) << receiveError(items, blocks).toStdString();
        EXPECT_EQ(rowsOf(items, kItemColumns), before);
    }
    items.TransferMode = 2;
    EXPECT_TRUE(receiveError(items, binary).contains("not a whole number of 88-byte records"));
    EXPECT_EQ(rowsOf(items, kItemColumns), before);
}

TEST_F(Sharp600BaseTest, EmptyRecordsAndMasksThatNameNoField)
{
    struct ThreeHundred : tEcrPrgSharp600TestKeys {
        int GetRecordCount() const override { return 300; }
    } many;
    many.TransferMode = 2;   // made through the ASCII layout whatever the mode
    auto table = tableOf(many, {"KeyCode"}, {});
    table->open();
    many.CreateEmptyRecords(*table);
    EXPECT_EQ(table->recordCount(), 300);
    EXPECT_EQ(many.TransferMode, 2);
    table->close();
    EXPECT_THROW(EcrPrgClasses().add<tEcrPrgSharp600TestBadMask>(), BadLayout);
    EXPECT_NO_THROW(EcrPrgClasses().add<tEcrPrgSharp600TestMasked>());
}

} // namespace
