// The 7000 and 7040 keyboard files: a key code against the register's bytes and the look a
// received key gets, the levels and feed keys a save adds, the fixed headers of a send, the
// PC's looks kept over a save, and the shipped default keyboards.
#include "registers/sam4s7000/programming/keyboard.h"

#include "engine/ecrerrors.h"
#include "engine/tabletext.h"
#include "registers/sam4s7000/programming/functionkeys.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

#include <QDir>
#include <QFile>

namespace sam4skeyboardtest {

const QStringList kKeyboardColumns{"KeyNumber", "Number", "Level", "KeyCode", "Title", "Color", "FontColor"};
const QStringList kKeyboardLook{"KeyNumber", "KeyCode", "BtnType", "Title", "Color", "FontName", "FontColor", "FontSize",
                        "FontBold", "Picture"};

// Written out again because the constants in keyboard.cpp are in an unnamed namespace, out of
// reach from here.
constexpr qint64 kKeyDarkBlue = 0xE10000, kKeyWhite = 0xFFFFFF, kKeyGreen = 0x00A800;

// A received key at `position` of level 1, its look as the register's code gives it.
ColumnValues receivedKey(int position, int code, const QVariant& title, qint64 colour, qint64 fontColour)
{
    // KeyNumber equals Number because level 1 starts at key 1. Picture is left out, as a code does
    // not give one.
    return {{"KeyNumber", position}, {"Number", position}, {"Level", 1},       {"KeyCode", code},
            {"BtnType", 0},          {"Title", title},     {"Color", colour},  {"FontName", "Verdana"},
            {"FontSize", 8},         {"FontColor", fontColour}, {"FontBold", false}, {"FontItalic", false},
            {"FontUnderline", false}, {"FontStrikeout", false}};
}

// The register's codes for a save: BE16 each.
QByteArray keyCodes(const QList<int>& list)
{
    // The high byte goes first: 512 becomes 02 00 and 10 becomes 00 0A.
    QByteArray out;
    for (int c : list)
        out += char(c >> 8) + QByteArray(1, char(c & 0xFF));
    return out;
}

// The frame a register answers a save with, holding `records` under block number `number`.
QByteArray keyboardFrame(int number, const QByteArray& records)
{
    // Seven header bytes with the file number, hex 10, in third place; the block number replaces
    // the first byte, so it must fit in one. The tests number the frames of a save downwards to 1,
    // whereas DecodeBlock's BlockNo counts upwards: the frame numbered 1 can be block 3.
    QByteArray sent = QByteArray::fromHex("0000" "10" "0000" "0000") + records;
    sent[0] = char(number);
    return RegisterFrame(sent);
}

// An 800-row table, every level's register keys with codes 1 to 158, feed rows in place.
Rows fullKeyboard(int journal)
{
    Rows rows;
    for (int level = 1; level <= 5; ++level)
        for (int p = 1; p <= 160; ++p) {
            // Gives each register key its own number within the level as its code, by the same
            // rule as RegisterKeyOf: with the journal feed at 11, position 10 holds 9, position 12
            // holds 10 and position 160 holds 158. A code sent out of place then shows in the
            // bytes.
            const int code = p == 1 ? 9990 : p == journal ? 9991 : (p < journal ? p - 1 : p - 2);
            rows << QVariantList{(level - 1) * 160 + p, p, level, code, QVariant(), QVariant(), QVariant()};
        }
    return rows;
}

class Sam4sKeyboardTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000Keyboard keyboard;
    tEcrPrgSam4s7040Keyboard keyboard7040;

    std::unique_ptr<platform::Table> received(tEcrPrgSam4s7000Keyboard& kb, const QList<QByteArray>& frames)
    {
        // Starts from a table without rows, so no title or look is there to be kept and the result
        // shows what the codes alone give.
        auto table = tableOf(kb, kKeyboardColumns, {});
        receive(kb, *table, frames);
        return table;
    }
};

}  // namespace sam4skeyboardtest

using namespace sam4skeyboardtest;

TEST_F(Sam4sKeyboardTest, AKeyCodeIsTwoBytesAndAReceivedKeyGetsTheLookOfItsCode)
{
    // The last number of an entry is the key's position. Records are taken singly, so the level is
    // 1 and an NLU number is simply the register key: position 12 is 12 - 2 = 10. No function keys
    // table is made here, so the titles are the built-in names. TABLE 5 at 222 also pins the name
    // list, since a wrong count in an earlier run would shift it.
    ExpectGoldenRecords(keyboard, {
        {"function 5: grey, its name", QByteArray::fromHex("0005"), receivedKey(2, 5, "5", 0xCFCFCF, 0),
         GoldenWay::Both, 2},
        {"no function: dark blue, white text, no title", QByteArray::fromHex("0000"),
         receivedKey(3, 0, QVariant(), kKeyDarkBlue, kKeyWhite), GoldenWay::Both, 3},
        {"price inquiry: red, white text", QByteArray::fromHex("00A9"),
         receivedKey(4, 169, "PRICE INQ.", 0x5151FF, kKeyWhite), GoldenWay::Both, 4},
        {"an NLU key after the journal feed: register key 10", QByteArray::fromHex("0200"),
         receivedKey(12, 512, "NLU 10", kKeyWhite, 0), GoldenWay::Both, 12},
        {"a WLU key before the journal feed: register key 9", QByteArray::fromHex("0300"),
         receivedKey(10, 768, "WLU 9", kKeyWhite, 0), GoldenWay::Both, 10},
        {"the last function, PRINT ALL, has its name", QByteArray::fromHex("00FD"),
         receivedKey(5, 253, "PRINT ALL", kKeyDarkBlue, kKeyWhite), GoldenWay::Both, 5},
        {"a code past the functions has none", QByteArray::fromHex("00FE"),
         receivedKey(6, 254, QVariant(), kKeyDarkBlue, kKeyWhite), GoldenWay::Both, 6},
        {"the largest code", QByteArray::fromHex("FFFF"), receivedKey(7, 65535, QVariant(), kKeyDarkBlue, kKeyWhite),
         GoldenWay::Both, 7},
        {"mixed case names", QByteArray::fromHex("00F9"), receivedKey(8, 249, "Split Check", kKeyDarkBlue, kKeyWhite),
         GoldenWay::Both, 8},
        {"TABLE 5 at 222", QByteArray::fromHex("00DE"), receivedKey(9, 222, "TABLE 5", kKeyDarkBlue, kKeyWhite),
         GoldenWay::Both, 9},
    });
    // The journal feed at 7 moves the change of numbering: position 8 is already past it, so its
    // key is 8 - 2 = 6, where the 7000 would have 8 - 1 = 7.
    ExpectGoldenRecords(keyboard7040, {
        {"7040, no function: white, black text", QByteArray::fromHex("0000"), receivedKey(3, 0, QVariant(), kKeyWhite, 0),
         GoldenWay::Both, 3},
        {"7040, an NLU key after its journal feed at 7: register key 6", QByteArray::fromHex("0200"),
         receivedKey(8, 512, "NLU 6", kKeyWhite, 0), GoldenWay::Both, 8},
    });
    // The values of the FileSpec that the engine reads through the base class; both models share
    // the program name and differ in the table.
    EXPECT_EQ(keyboard.GetRecordSize(), 2);
    EXPECT_EQ(keyboard.GetRecordsPerBlock(), 632);
    EXPECT_EQ(keyboard.GetFileNumber(), 16);
    EXPECT_TRUE(keyboard.KeepSavedCopy());
    EXPECT_FALSE(keyboard.DefaultsPerRecord());
    EXPECT_EQ(keyboard.GetPrgName(), "Keyboard");
    EXPECT_EQ(keyboard7040.GetPrgName(), "Keyboard");
    EXPECT_NE(keyboard.GetTableName(), keyboard7040.GetTableName()) << "each model's keys in its own table";
}

TEST_F(Sam4sKeyboardTest, ASaveGivesEachLevelItsFeedKeysAndEveryBlockANewLevel)
{
    // 632 codes are four whole levels of 158, and the 158 of the second block make the fifth. NLU
    // codes in one block and WLU codes in the other show where the blocks meet.
    QList<int> first;
    for (int i = 0; i < 632; ++i)
        first << 512;
    QList<int> second;
    for (int i = 0; i < 158; ++i)
        second << 768;
    auto table = received(keyboard, {keyboardFrame(2, keyCodes(first)), keyboardFrame(1, keyCodes(second))});
    Rows rows = ReadRows(*table, kKeyboardColumns);
    ASSERT_EQ(rows.size(), 800);
    // Row i holds key i + 1, feed keys included, so the indexes below are KeyNumber - 1.
    for (int i = 0; i < 800; ++i)
        ASSERT_EQ(rows[i][0], i + 1) << "KeyNumber 1 to 800";
    EXPECT_EQ(rows[0], (QVariantList{1, 1, 1, 9990, "RECT FEED", kKeyGreen, 0}));
    EXPECT_EQ(rows[10], (QVariantList{11, 11, 1, 9991, "DETL FEED", kKeyGreen, 0}));
    EXPECT_EQ(rows[480], (QVariantList{481, 1, 4, 9990, "RECT FEED", kKeyGreen, 0}));
    // The last position of level 4: 3 x 158 + 158 = 632, the number of codes in a full block.
    EXPECT_EQ(rows[639], (QVariantList{640, 160, 4, 512, "NLU 632", kKeyWhite, 0}));
    EXPECT_EQ(rows[640], (QVariantList{641, 1, 5, 9990, "RECT FEED", kKeyGreen, 0}));
    EXPECT_EQ(rows[650], (QVariantList{651, 11, 5, 9991, "DETL FEED", kKeyGreen, 0}));
    // The second key after the start of a block still counts on from the earlier levels: 4 x 158 +
    // 10 = 642, with position 12 being register key 10.
    EXPECT_EQ(rows[651], (QVariantList{652, 12, 5, 768, "WLU 642", kKeyWhite, 0}));
    // level 2, position 21: register key 19
    EXPECT_EQ(rows[180], (QVariantList{181, 21, 2, 512, "NLU 177", kKeyWhite, 0}));

    // Ten codes fill positions 2 to 10 and 12 and bring both feed rows with them, so the rows are
    // 640 + 12 = 652.
    table = received(keyboard, {keyboardFrame(2, keyCodes(first)), keyboardFrame(1, keyCodes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))});
    rows = ReadRows(*table, kKeyboardColumns);
    ASSERT_EQ(rows.size(), 652) << "a short second block is still level 5, positions 1 to 12";
    EXPECT_EQ(rows.last(), (QVariantList{652, 12, 5, 10, "0", 0xCFCFCF, 0}));

    // A single full block leaves level 5 without rows. Position 11 is an ordinary key here, number
    // 11 - 2 = 9, while position 21 lies past the journal feed on both models and gives 158 + 19 =
    // 177 on either.
    table = received(keyboard7040, {keyboardFrame(1, keyCodes(first))});
    rows = ReadRows(*table, kKeyboardColumns);
    ASSERT_EQ(rows.size(), 640);
    EXPECT_EQ(rows[6], (QVariantList{7, 7, 1, 9991, "DETL FEED", kKeyGreen, 0}));
    EXPECT_EQ(rows[10], (QVariantList{11, 11, 1, 512, "NLU 9", kKeyWhite, 0}));
    EXPECT_EQ(rows[180], (QVariantList{181, 21, 2, 512, "NLU 177", kKeyWhite, 0}));
}

TEST_F(Sam4sKeyboardTest, ABlockThatDoesNotAddUpFailsTheSaveAndTheTableStaysAsItWas)
{
    // One code makes two rows, the receipt feed and the key at position 2. They are what has to be
    // left after the refused saves.
    auto table = received(keyboard, {keyboardFrame(1, keyCodes({5}))});
    const Rows before = ReadRows(*table, kKeyboardColumns);
    ASSERT_EQ(before.size(), 2);
    try {
        // Two codes and a stray byte make 5 bytes, which two-byte records cannot divide; the 1264
        // in the message is the full block, 632 x 2.
        receive(keyboard, *table, {keyboardFrame(1, keyCodes({1, 2}) + QByteArray(1, '\x01'))});
        ADD_FAILURE() << "an odd byte was taken";
    } catch (const ERecMismatch& e) {
        EXPECT_STREQ(e.what(), "Block Size Mismatch, got: 5  expecting: 1264");
    }
    // 633 codes divide evenly but are one more than a block may hold, so this reaches the limit on
    // the count, not the check for an odd byte.
    QList<int> tooMany;
    for (int i = 0; i < 633; ++i)
        tooMany << 1;
    EXPECT_THROW(receive(keyboard, *table, {keyboardFrame(1, keyCodes(tooMany))}), ERecMismatch) << "633 keyCodes in a block";
    EXPECT_EQ(ReadRows(*table, kKeyboardColumns), before);
}

TEST_F(Sam4sKeyboardTest, CodesPastTheFifthLevelFailTheSaveAndTheTableStaysAsItWas)
{
    auto table = received(keyboard, {keyboardFrame(1, keyCodes({5}))});
    // Four levels are the most one block can hold, so passing level 5 takes at least a second
    // block.
    QList<int> fourLevels, oneLevel, twoLevels;
    for (int i = 0; i < 632; ++i)
        fourLevels << 1;
    for (int i = 0; i < 158; ++i)
        oneLevel << 2;
    // The 159th code is the first key of a further level: as the second block after four levels it
    // would land in level 6.
    twoLevels = oneLevel + QList<int>{3};
    // The three cases pass the last level in different ways: a new block when level 5 is already
    // used, one code too many inside a block, and short blocks that use up a level each. The
    // message names the block by its order of arrival, so the frame numbered 1 is block 3, 2 or 6.
    expectSaveRefused(keyboard, *table, kKeyboardColumns, {
        {"a third block after all five levels",
         {keyboardFrame(3, keyCodes(fourLevels)), keyboardFrame(2, keyCodes(oneLevel)), keyboardFrame(1, keyCodes({4}))},
         "Keyboard: block 3 holds key codes past level 5, the register's last"},
        {"a second block of levels 5 and 6",
         {keyboardFrame(2, keyCodes(fourLevels)), keyboardFrame(1, keyCodes(twoLevels))},
         "Keyboard: block 2 holds key codes past level 5, the register's last"},
        {"a block a level, six of them",
         {keyboardFrame(6, keyCodes(oneLevel)), keyboardFrame(5, keyCodes(oneLevel)), keyboardFrame(4, keyCodes(oneLevel)),
          keyboardFrame(3, keyCodes(oneLevel)), keyboardFrame(2, keyCodes(oneLevel)), keyboardFrame(1, keyCodes({6}))},
         "Keyboard: block 6 holds key codes past level 5, the register's last"},
    });
    // The same 790 codes without the extra one are taken, which sets the limit exactly at the end
    // of level 5.
    table = received(keyboard7040, {keyboardFrame(2, keyCodes(fourLevels)), keyboardFrame(1, keyCodes(oneLevel))});
    EXPECT_EQ(ReadRows(*table, kKeyboardColumns).size(), 800) << "five whole levels are the register's keyboard";
}

TEST_F(Sam4sKeyboardTest, ReceivedTitlesComeFromTheMachinesFunctionKeys)
{
    tEcrPrgSam4s7000FunctionKeys functionKeys;
    // Code 5 has a text of the machine's own, code 0 has one although it is no function, and code
    // 6 has no row and so falls back to its built-in name.
    auto keys = tableOf(functionKeys, {"KeyNum", "Description"}, {{5, "FIVE"}, {0, "NOTHING"}});
    keys->close();
    auto table = received(keyboard, {keyboardFrame(1, keyCodes({5, 0, 6}))});
    EXPECT_EQ(ReadRows(*table, {"KeyNumber", "Title"}),
              (Rows{{1, "RECT FEED"}, {2, "FIVE"}, {3, "NOTHING"}, {4, "6"}}));
}

TEST_F(Sam4sKeyboardTest, ASendWritesTheCodesUnderFixedHeadersAndLeavesTheFeedKeysOut)
{
    auto table = tableOf(keyboard, kKeyboardColumns, fullKeyboard(11));
    const QList<QByteArray> blocks = sent(keyboard, *table);
    ASSERT_EQ(blocks.size(), 2);
    // The header and 632 codes come to 1271 bytes.
    EXPECT_EQ(blocks[0].size(), 7 + 632 * 2);
    EXPECT_EQ(blocks[0].left(7).toHex(' '), "01 00 10 00 00 03 00");
    EXPECT_EQ(blocks[0].mid(7, 6).toHex(' '), "00 01 00 02 00 03");
    // Skips nine codes, those of positions 2 to 10, and finds 10 and 11 next to each other: the
    // keys at 12 and 13 follow with no gap for the feed key.
    EXPECT_EQ(blocks[0].mid(7 + 9 * 2, 4).toHex(' '), "00 0a 00 0b") << "position 11 left out";
    EXPECT_EQ(blocks[0].right(2).toHex(' '), "00 9e") << "level 4's last key";
    EXPECT_EQ(blocks[1].size(), 7 + 158 * 2);
    EXPECT_EQ(blocks[1].left(7).toHex(' '), "00 00 10 04 00 04 00");
    EXPECT_EQ(blocks[1].mid(7, 2).toHex(' '), "00 01");

    // Feed rows pass the order check without a register key between them. As they add no code, the
    // send is one block with the bare header.
    table = tableOf(keyboard, kKeyboardColumns, {{1, 1, 1, 9990, "RECT FEED", kKeyGreen, 0}, {11, 11, 1, 9991, "DETL FEED", kKeyGreen, 0}});
    const QList<QByteArray> feedsOnly = sent(keyboard, *table);
    ASSERT_EQ(feedsOnly.size(), 1);
    EXPECT_EQ(feedsOnly[0].toHex(' '), "01 00 10 00 00 03 00");

    // what a send writes, a save reads back: the same codes, the feed keys in place
    table = tableOf(keyboard7040, kKeyboardColumns, fullKeyboard(7));
    // The sent header is cut off and the codes are framed again as a register would answer,
    // numbered 2 and then 1.
    QList<QByteArray> frames;
    int number = 2;
    for (const QByteArray& block : sent(keyboard7040, *table))
        frames << keyboardFrame(number--, block.mid(7));
    const Rows back = ReadRows(*received(keyboard7040, frames), {"KeyNumber", "Number", "Level", "KeyCode"});
    // The first four columns are compared, since the rows sent had no title or colours and the
    // save fills them in.
    Rows expected;
    for (const QVariantList& row : fullKeyboard(7))
        expected << row.mid(0, 4);
    EXPECT_EQ(back, expected);
}

TEST_F(Sam4sKeyboardTest, ACodeTwoBytesCannotHoldIsRefusedAtPostAndTheSendFailsNamingTheKey)
{
    // One past the largest value two bytes hold and one below the smallest.
    for (const QVariant& code : {QVariant(65536), QVariant(-1)}) {
        SCOPED_TRACE(code.toString().toStdString());
        // Row 20 is key 21, an ordinary register key in its right place, so the order check lets
        // it by and the refusal comes from converting the value.
        Rows rows = fullKeyboard(11).mid(0, 30);
        rows[20][3] = code;
        auto table = tableOf(keyboard, kKeyboardColumns, rows);
        table->open();
        ASSERT_TRUE(table->findKey({21}));
        EXPECT_TRUE(keyboard.CheckTableRow(*table).startsWith("KeyCode:")) << keyboard.CheckTableRow(*table).toStdString();
        table->close();
        try {
            sent(keyboard, *table);
            ADD_FAILURE() << "sent";
        } catch (const sam4s::RangeError& e) {
            // Row 21 in the message comes from m_rowKey, which EncodeBlock sets before it encodes
            // the key.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Got Exception Converting Data, Aborting: Keyboard, row 21, KeyCode:"))
                << e.what();
        }
    }
}

TEST_F(Sam4sKeyboardTest, ASendRefusesAKeyboardTheRegisterWouldReadOutOfPlace)
{
    // The fault text is what follows the program name in the message. Rows are indexes, so row 4
    // is KeyNumber 5.
    const struct {
        const char* name;
        int row;           // index into level 1's rows; -1: the row left out
        int code;
        const char* fault;
    } cases[] = {
        {"a register key on the receipt feed", 0, 5,
         "row 1, KeyCode: position 1 is the receipt feed key, code 9990, not 5"},
        {"a register key on the journal feed", 10, 0,
         "row 11, KeyCode: position 11 is the journal feed key, code 9991, not 0"},
        {"a feed code on a register key", 4, 9991, "row 5, KeyCode: 9991 is a feed key's code, position 5 is no feed key"},
        {"a register key missing", 4, -1, "row 6, KeyNumber 5 is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows = fullKeyboard(11).mid(0, 20);
        // With key 5 taken out, the send first notices at key 6, so the message names row 6 as the
        // place and 5 as the key that is missing.
        if (c.code < 0)
            rows.removeAt(c.row);
        else
            rows[c.row][3] = c.code;
        auto table = tableOf(keyboard, kKeyboardColumns, rows);
        try {
            sent(keyboard, *table);
            ADD_FAILURE() << "sent";
        } catch (const sam4s::RangeError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Got Exception Converting Data, Aborting: Keyboard, ") + c.fault);
        }
    }
}

TEST_F(Sam4sKeyboardTest, ASaveKeepsThePcsTitlesAndLooksAndTakesTheRegistersCodes)
{
    const QByteArray bitmap("BM-picture");
    // Key 2 has a look of its own in every kept column listed, key 3 has no picture, and key 900
    // lies outside the keyboard and gets no code from the save.
    auto table = tableOf(keyboard, kKeyboardLook,
                         {{1, 9990, 0, "RECT FEED", kKeyGreen, "Verdana", 0, 8, false, QVariant()},
                          {2, 5, 2, "MY FIVE", 255, "Arial", 65280, 12, true, bitmap},
                          {3, 7, 1, "SEVEN", 0, "Courier", 0, 10, false, QVariant()},
                          {900, 1, 0, "GONE", 0, "Arial", 0, 8, false, QVariant()}});
    table->close();
    // The codes go to positions 2, 3 and 4. Key 2 changes from function 5 to an NLU key but keeps
    // "MY FIVE" instead of becoming "NLU 1"; key 4 is new and takes the grey look and name of code
    // 8.
    receive(keyboard, *table, {keyboardFrame(1, keyCodes({512, 6, 8}))});
    EXPECT_EQ(ReadRows(*table, kKeyboardLook),
              (Rows{{1, 9990, 0, "RECT FEED", kKeyGreen, "Verdana", 0, 8, false, QVariant()},
                    {2, 512, 2, "MY FIVE", 255, "Arial", 65280, 12, true, bitmap},
                    {3, 6, 1, "SEVEN", 0, "Courier", 0, 10, false, QVariant()},
                    {4, 8, 0, "8", 0xCFCFCF, "Verdana", 0, 8, false, QVariant()}}))
        << "a key only the save brings keeps the look of its code; one only the PC had is gone";
}

TEST_F(Sam4sKeyboardTest, TheDefaultKeyboardsFillOnlyTheMissingKeysAndAMissingOneChangesNothing)
{
    // A single key that differs from a default look, to show first that a failed import leaves it
    // alone and then that a good one does not overwrite it.
    auto table = tableOf(keyboard7040, kKeyboardColumns, {{2, 2, 1, 5, "MINE", 255, 0}});
    table->open();
    try {
        keyboard7040.InsertDefaults(*table);
        ADD_FAILURE() << "no template, yet defaults";
    } catch (const tabletext::TransferError& e) {
        EXPECT_TRUE(e.message().startsWith("There was an error accessing the Sam4s 7040 Default \r\nKeyboard Template. "
                                           "Please save the keyboard from the register.\r\n"))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith("/Templates/Sam4s7040DefaultKeyboard.txt")) << "names the file";
    }
    EXPECT_EQ(ReadRows(*table, kKeyboardColumns), (Rows{{2, 2, 1, 5, "MINE", 255, 0}})) << "the table stays as it was";

    QDir().mkpath(exeFolder() + "/Templates");
    // The templates are put in place after the failing try above, which needs them absent. Both
    // are copied because the 7000 is filled further down.
    for (const char* name : {"Sam4s7000DefaultKeyboard.txt", "Sam4s7040DefaultKeyboard.txt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(SAM4S7000_TEMPLATES "/") + name, exeFolder() + "/Templates/" + name));
    keyboard7040.InsertDefaults(*table);
    Rows rows = ReadRows(*table, kKeyboardColumns);
    // The template adds 799 rows to the one already there.
    ASSERT_EQ(rows.size(), 800);
    EXPECT_EQ(rows[1], (QVariantList{2, 2, 1, 5, "MINE", 255, 0})) << "a key the table had keeps what it holds";
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(rows[level * 160][3], 9990);
        // Index 6 is position 7, the 7040's journal feed; the 7000 has it at index 10 below.
        EXPECT_EQ(rows[level * 160 + 6][3], 9991);
    }
    table->close();

    table = tableOf(keyboard, kKeyboardColumns, {});
    table->open();
    keyboard.InsertDefaults(*table);
    rows = ReadRows(*table, kKeyboardColumns);
    ASSERT_EQ(rows.size(), 800);
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(rows[level * 160][3], 9990);
        EXPECT_EQ(rows[level * 160 + 10][3], 9991);
    }
    table->close();
    // Its 790 codes split into 632 and 158. The send would throw if the template had a key missing
    // or a feed code out of place.
    EXPECT_EQ(sent(keyboard, *table).size(), 2) << "the default keyboard goes to the register as it is";
}
