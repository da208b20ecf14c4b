// The Sharp 600/700 direct keys worked by hand from their slots in both modes, the numbering
// of a received file, the default and empty tables, and the keys the record cannot hold.
#include "registers/sharp600/programming/directkey.h"
#include "registers/sharp600/testing/sharp600filebed.h"

namespace directkeytest {

using Sharp600DirectKeyTest = Sharp600FileBed;

// One empty slot as 14 hex characters, which is seven bytes. It is a QByteArray so that the joins
// with + below build byte arrays rather than add pointers.
const QByteArray kNone = "FF000000000000";
// The two field sizes, 1 and 35, add up to the 36 bytes of a record: the key position and the five
// slots.
const Sharp600FileBed::Allocation kDirectAlloc{179, 14, 142, {{0, 1}, {1, 35}}};
const QStringList kColumns{"Number", "KeyPos", "KeyType", "DeptNumber", "Level1", "Level2", "Level3", "Level4", "Level5"};

// Values go to Level1, Level2 and so on in list order. A shorter list leaves the later levels out
// of the row, and DeptNumber is never part of it.
ColumnValues levels(int pos, int type, std::initializer_list<double> values)
{
    ColumnValues row{{"KeyPos", pos}, {"KeyType", type}};
    int s = 1;
    for (double v : values)
        row << qMakePair(QStringLiteral("Level%1").arg(s++), QVariant(v));
    return row;
}

} // namespace directkeytest

using namespace directkeytest;

TEST_F(Sharp600DirectKeyTest, SlotsByKeyTypeInBothModes)
{
    tEcrPrgSharp600DirectKey keys;
    // Spelled out by hand because a department row has a DeptNumber and says nothing of Level1,
    // whose slot the department takes.
    const ColumnValues dept{{"KeyPos", 10}, {"KeyType", 1}, {"DeptNumber", 12}, {"Level2", 0.0}, {"Level3", 0.0},
                            {"Level4", 0.0}, {"Level5", 0.0}};
    // Each image is 72 characters: two for the position in hex (0A is position 10), then five
    // slots of 14. The PLU key with an empty level 1 is the odd one: its 70 characters are all
    // zeros, without an FF mark, while an empty level behind a filled one is written as FF.
    const std::vector<GoldenRecord> cases = {
        {"PLU levels 1234, 0, 5678", "05" "00000000001234" + kNone + "00000000005678" + kNone + kNone,
         levels(5, 2, {1234, 0, 5678, 0, 0})},
        {"PLU of fourteen digits and one past a million", "06" "99999999999999" "00000001000000" + kNone + kNone + kNone,
         levels(6, 2, {99999999999999.0, 1000000, 0, 0, 0})},
        {"PLU with level 1 empty", "07" + QByteArray(70, '0'), levels(7, 2, {0, 0, 0, 0, 0})},
        {"department 12", "0A" "FE000000000012" + kNone + kNone + kNone + kNone, dept},
        {"combo with level 1 empty", "0B" "FC000000000000" "FC000000000003" + kNone + kNone + "FC999999999999",
         levels(11, 3, {0, 3, 0, 0, 999999999999.0})},
        {"unused", "FF" + kNone + kNone + kNone + kNone + kNone, levels(255, 0, {0, 0, 0, 0, 0})},
    };
    ExpectGoldenRecords(keys, cases);
    // The same cases again as packed bytes: fromHex turns the 72 characters into 36 bytes, and the
    // expected rows stay the same.
    keys.TransferMode = 2;
    std::vector<GoldenRecord> binary;
    for (const GoldenRecord& c : cases)
        binary.push_back({c.name, QByteArray::fromHex(c.bytes), c.row});
    ExpectGoldenRecords(keys, binary);
}

TEST_F(Sharp600DirectKeyTest, ARegistersFileOf142KeysIsNumberedThroughItsBlocks)
{
    allocate({kDirectAlloc});
    tEcrPrgSharp600DirectKey keys;
    auto table = tableOf(keys, kColumns, {});
    table->open();
    keys.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 142);
    table->last();
    EXPECT_EQ(table->value("KeyPos"), 142);
    EXPECT_EQ(table->value("KeyType"), 0);
    EXPECT_TRUE(table->value("DeptNumber").isNull());
    table->close();

    // the register answers with its keys from position 200 on, numbered 1 to 142
    Rows rows;
    // Sent as numbers 1001 to 1142 at positions 59 to 200, so neither column matches a row's place
    // in the file. Numbers 1 to 142 coming back can then only stem from the place.
    for (int n = 1; n <= 142; ++n)
        rows << QVariantList{1000 + n, n % 200 + 58, 2, QVariant(), double(n), 0.0, 0.0, 0.0, 0.0};
    const QList<QByteArray> blocks = sent(keys, kColumns, rows);
    // One block ahead of the data, then 142 keys at 13 a block: ten full blocks make 130 and an
    // eleventh carries the last 12.
    ASSERT_EQ(blocks.size(), 1 + 11);
    EXPECT_EQ(blocks[1].left(8), "00000D00");   // 13 keys a block
    receive(keys, registerAnswer(keys, blocks));
    const Rows back = rowsOf(keys, kColumns);
    ASSERT_EQ(back.size(), 142);
    // Sent as number 1001 and back as 1, with position 59 (1 % 200 + 58) untouched.
    EXPECT_EQ(back[0], (QVariantList{1, 59, 2, QVariant(), 1.0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(back[141], (QVariantList{142, 200, 2, QVariant(), 142.0, 0.0, 0.0, 0.0, 0.0}));

    // a register's new file: twenty unused keys
    auto empty = tableOf(keys, kColumns, {});
    empty->open();
    keys.CreateEmptyRecords(*empty);
    EXPECT_EQ(empty->recordCount(), 20);
    empty->first();
    EXPECT_EQ(empty->value("KeyPos"), 47);
    // Position 47 + 13.
    EXPECT_EQ(empty->value("Number"), 60);
    empty->last();
    EXPECT_EQ(empty->value("KeyPos"), 69);
    empty->close();
}

TEST_F(Sharp600DirectKeyTest, KeysTheRecordCannotHoldAreRefusedNamingRowAndField)
{
    allocate({kDirectAlloc});
    tEcrPrgSharp600DirectKey keys;
    const struct {
        const char* what;
        QVariantList row;   // KeyPos, KeyType, DeptNumber, Level1 .. Level5
        // Compared as the start of the error, so a case may give only the part that matters, as
        // the fraction does.
        const char* message;
    } cases[] = {
        {"key position 256", {256, 0, QVariant(), 0.0, 0.0, 0.0, 0.0, 0.0}, "KeyPos 256 does not fit the register's 2 hex digits"},
        {"key type 4", {1, 4, QVariant(), 0.0, 0.0, 0.0, 0.0, 0.0}, "KeyType 4 is not between 0 and 3"},
        {"a PLU of fifteen digits", {1, 2, QVariant(), 100000000000000.0, 0.0, 0.0, 0.0, 0.0},
         "Level1 100000000000000 does not fit the register's 14 digits"},
        {"a PLU of a fraction", {1, 2, QVariant(), 1.5, 0.0, 0.0, 0.0, 0.0}, "Level1 1.5 does not fit"},
        {"a combo of thirteen digits", {1, 3, QVariant(), 1.0, 1000000000000.0, 0.0, 0.0, 0.0},
         "Level2 1000000000000 does not fit the register's 12 digits"},
        {"a negative department", {1, 1, -3, 0.0, 0.0, 0.0, 0.0, 0.0}, "DeptNumber -3 does not fit the register's 12 digits"},
        {"a PLU level behind an empty level 1", {1, 2, QVariant(), 0.0, 0.0, 77.0, 0.0, 0.0},
         "Level3 77 follows an empty Level1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A row the register accepts goes first, so the error has to name row 2 and not just the
        // first row sent.
        const QVariantList good{1, 1, 0, QVariant(), 0.0, 0.0, 0.0, 0.0, 0.0};
        const QString error = sendError(keys, kColumns, {good, QVariantList{2} + c.row});
        EXPECT_TRUE(error.contains(QLatin1String("row 2: ") + QLatin1String(c.message))) << error.toStdString();
        // The same row alone in a table: the check of a single row gives the bare message, without
        // the "row 2: " that the send puts ahead.
        auto table = tableOf(keys, kColumns, {QVariantList{2} + c.row});
        table->open();
        table->first();
        EXPECT_TRUE(keys.CheckTableRow(*table).startsWith(QLatin1String(c.message))) << keys.CheckTableRow(*table).toStdString();
        table->close();
    }
}

TEST_F(Sharp600DirectKeyTest, TheFilesAnswers)
{
    tEcrPrgSharp600DirectKey keys;
    tEcrPrgSharp700DirectKey keys700;
    EXPECT_EQ(keys.GetPrgName(), "Direct Key");
    EXPECT_EQ(keys.GetFileNumber(), 179);
    EXPECT_EQ(keys.GetFileCodeText(), "4119");
    EXPECT_EQ(keys.GetPrgNumber(), 10);
    EXPECT_EQ(keys.GetCapabilities(), 55);
    EXPECT_FALSE(keys.DefaultsPerRecord());
    EXPECT_FALSE(keys.KeepSavedCopy());
    // Two hex characters for each of the 36 bytes.
    EXPECT_EQ(keys.GetRecordSize(), 72);
    keys.TransferMode = 2;
    EXPECT_EQ(keys.GetRecordSize(), 36);
    EXPECT_EQ(keys.GetRecordsPerBlock(), 41);
    EXPECT_NE(keys.GetTableName(), keys700.GetTableName());
    QStringList columns;
    // Names and order both count: the rows in these tests are plain value lists matched to
    // kColumns by position.
    for (const platform::FieldDef& f : keys.GetFieldDefs())
        columns << f.name;
    EXPECT_EQ(columns, kColumns);
}
