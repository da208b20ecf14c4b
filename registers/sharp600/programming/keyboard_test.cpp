// The Sharp 600/700 key functions and keyboard file: the two name lists, key codes in both
// modes worked by hand, block heads of 82 and 300 keys, positions that never shift, colours
// of received keys and the designer's columns kept over a save.
#include "registers/sharp600/programming/keyboard.h"
#include "registers/sharp600/programming/keyfunctions.h"

#include "registers/sharp600/testing/sharp600filebed.h"

#include <QSet>

namespace {

using namespace sharp600;

// The columns the tests both fill and read back, leaving the looks to the tests that are about
// them.
const QStringList kCodeOnly{"KeyNumber", "KeyCode1"};

// The record part of a serial block: four upper-case hex digits a key, so 0x0900 becomes "0900".
// The block head is put in front by each test.
QString keyboardHex(const QList<int>& codes)
{
    QString text;
    for (int c : codes)
        text += QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0')).toUpper();
    return text;
}

// Rows of keys 1..n with the code 0x0100 + (k mod 256), so every key is told apart.
Rows keyboardRows(int n)
{
    Rows rows;
    for (int k = 1; k <= n; ++k)
        rows << QVariantList{k, 0x0100 + k % 256};
    return rows;
}

// Must follow the same rule as keyboardRows, since tests compare one with the other. Keys 249 to
// 300 run from 0x01F9 up to 0x01FF at key 255, start again at 0x0100 with key 256 and end at
// 0x012C.
QList<int> keyboardCodes(int from, int to)
{
    QList<int> codes;
    for (int k = from; k <= to; ++k)
        codes << 0x0100 + k % 256;
    return codes;
}

// The same codes as in keyboardHex, but as two bytes each, high byte first: 0x0900 is 09 00.
QByteArray keyboardBinary(const QList<int>& codes)
{
    QByteArray bytes;
    for (int c : codes)
        bytes += char(c >> 8), bytes += char(c & 0xFF);
    return bytes;
}

TEST(Sharp600KeyFunctions, TwoListsOfTheSameFunctions)
{
    const auto functions = KeyFunctions();
    ASSERT_EQ(functions.size(), size_t(kKeyFunctionCount));
    QSet<int> designerCodes, autoCodes;
    QSet<QString> designerNames, autoNames;
    for (const KeyFunction& f : functions) {
        designerCodes << f.designerCode;
        autoCodes << f.autoKeyCode;
        designerNames << f.designerName;
        autoNames << f.autoKeyName;
    }
    // A set drops duplicates, so a full-sized set proves that no code or name stands twice in its
    // list and that a lookup has one possible answer.
    EXPECT_EQ(designerCodes.size(), kKeyFunctionCount);
    EXPECT_EQ(autoCodes.size(), kKeyFunctionCount);
    EXPECT_EQ(designerNames.size(), kKeyFunctionCount);
    EXPECT_EQ(autoNames.size(), kKeyFunctionCount);

    // Compares addresses: the lookup returns the table's own entry and not a copy of it.
    EXPECT_EQ(DesignerFunction(0x0100), &functions[0]);
    EXPECT_EQ(functions[0].designerName, "0 Key");
    EXPECT_EQ(AutoKeyFunction(0x0100)->autoKeyName, "0 KEY");
    // The function menu key has a different code in each list, 0x6B00 for the designer and 0x6A00
    // for the auto keys. Each lookup must return null for the other list's code, so the two cannot
    // be swapped.
    EXPECT_EQ(DesignerFunction(0x6B00)->designerName, "FNC MENU");
    EXPECT_EQ(AutoKeyFunction(0x6B00), nullptr);
    EXPECT_EQ(AutoKeyFunction(0x6A00)->autoKeyName, "FNC.MN");
    EXPECT_EQ(DesignerFunction(0x6A00), nullptr);
    struct Case {
        int code;
        const char* designer;
        const char* autoKey;
    };
    // Here one code serves both lists while the spelling may differ, down to the double space in
    // "AUTO  2". The number is often the low byte in hex: 0x4D32 is menu 50 and 0x230A is AUTO 10.
    // Price shifts count from 0, so 0x1405 is P6.
    for (const Case& c : {Case{0x2302, "AUTO 2", "AUTO  2"}, Case{0x230A, "AUTO 10", "AUTO 10"},
                          Case{0x1F02, "CONV2", "CONV2"}, Case{0x4D01, "PLU MENU1", "PLU MENU 01"},
                          Case{0x4D32, "PLU MENU50", "PLU MENU 50"}, Case{0x1A03, "%3", "%3"},
                          Case{0x6303, "GDSC%3", "GAS.DIS.%3"}, Case{0x1405, "P6", "PRICE6 SHIFT"},
                          Case{0x010B, "000 Key", "000 KEY"}, Case{0x690A, "CAPTURE10", "CAPTURE10"}}) {
        SCOPED_TRACE(c.designer);
        // Stops before the null pointer would be followed on the next line.
        ASSERT_NE(DesignerFunction(c.code), nullptr);
        EXPECT_EQ(DesignerFunction(c.code)->designerName, c.designer);
        EXPECT_EQ(AutoKeyFunction(c.code)->autoKeyName, c.autoKey);
    }
    // The two ends of the price shift run carry no level number in the auto key list.
    EXPECT_EQ(DesignerFunction(0x1400)->autoKeyName, "PRICE SHIFT");
    EXPECT_EQ(DesignerFunction(0x140A)->autoKeyName, "PRICE SHIFT#");
    // Pins the order of the table as well as its content; indexes count from 0, so this is entry
    // 246.
    EXPECT_EQ(functions[245].designerName, "FNC MENU");
    EXPECT_EQ(functions[180].designerCode, 0x4D01);   // position 181
}

class Sharp600KeyboardTest : public Sharp600FileBed {};

TEST_F(Sharp600KeyboardTest, KeyCodesInBothModes)
{
    tEcrPrgSharp600Keyboard keys;
    keys.TransferMode = 2;
    // the key number is the record's place, not in it: each way on its own
    const auto both = [&keys](const char* name, const QByteArray& bytes, int code) {
        // Encoding needs a key number to pass as a row, but decoding a single record cannot give
        // one: DecodeDataRecords adds it later from the count. The decoding case therefore expects
        // the code alone.
        ExpectGoldenRecords(keys, {{name, bytes, {{"KeyNumber", 1}, {"KeyCode1", code}}, GoldenWay::EncodeOnly},
                                   {name, bytes, {{"KeyCode1", code}}, GoldenWay::DecodeOnly}});
    };
    both("ENTER", QByteArray::fromHex("0900"), 0x0900);
    both("inhibited", QByteArray::fromHex("FFFF"), 0xFFFF);
    // The same object changes mode here, so nothing about the mode may be remembered from the
    // cases before.
    keys.TransferMode = 3;
    both("ENTER", "0900", 0x0900);
    both("direct key 12", "000C", 12);
    // 248 keys are 992 characters over serial lines, and 746 keys are 1492 bytes in binary.
    EXPECT_EQ(keys.GetRecordsPerBlock(), 248);
    keys.TransferMode = 2;
    EXPECT_EQ(keys.GetRecordsPerBlock(), 746);

    // what no record can hold is refused, naming the field
    for (const auto& [number, code, field] : {std::tuple{1, 0x10000, "KeyCode1"}, std::tuple{0, 0x0100, "KeyNumber"},
                                              std::tuple{-3, 0x0100, "KeyNumber"}}) {
        // 0x10000 is one more than two bytes hold, while 0 and -3 lie below the first key
        // position.
        const QString fault = keys.CheckRow(RowOf(keys.NewRow(), {{"KeyNumber", number}, {"KeyCode1", code}}));
        EXPECT_TRUE(fault.contains(field)) << fault.toStdString();
    }
    // The largest code must pass, as it is the one that marks an inhibited key.
    EXPECT_TRUE(keys.CheckRow(RowOf(keys.NewRow(), {{"KeyNumber", 1}, {"KeyCode1", 0xFFFF}})).isEmpty());
}

TEST_F(Sharp600KeyboardTest, BlockHeadsOf82And300Keys)
{
    tEcrPrgSharp600Keyboard keys;
    keys.TransferMode = 3;
    QList<QByteArray> blocks = sent(keys, kCodeOnly, keyboardRows(82));
    ASSERT_EQ(blocks.size(), 2);
    // 00C3 is the file number, 195, in hex.
    EXPECT_EQ(blocks[0].left(10), "/HDR1/00C3");
    // The head is offset 0000, length 00A4 and 01 for the last block. The length counts record
    // bytes and not characters: 82 keys of two bytes are 164, or A4.
    EXPECT_EQ(blocks[1], "000000A401" + keyboardHex(keyboardCodes(1, 82)).toLatin1());

    blocks = sent(keys, kCodeOnly, keyboardRows(300));
    ASSERT_EQ(blocks.size(), 3);
    // 248 keys fill the block: 496 bytes, 01F0, with 00 because another block follows.
    EXPECT_EQ(blocks[1], "000001F000" + keyboardHex(keyboardCodes(1, 248)).toLatin1());
    // The offset goes on where the first block ended, at 01F0, and the other 52 keys make 104
    // bytes, 0068.
    EXPECT_EQ(blocks[2], "01F0006801" + keyboardHex(keyboardCodes(249, 300)).toLatin1());

    keys.TransferMode = 2;
    blocks = sent(keys, kCodeOnly, keyboardRows(82));
    ASSERT_EQ(blocks.size(), 2);
    // A binary head has the offset and length only, with no last-block mark.
    EXPECT_EQ(blocks[1], QByteArray::fromHex("000000A4") + keyboardBinary(keyboardCodes(1, 82)));
    blocks = sent(keys, kCodeOnly, keyboardRows(300));
    // 300 keys are below the binary limit of 746, so the header is followed by a single data block
    // of 600 bytes, 0258.
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[1], QByteArray::fromHex("00000258") + keyboardBinary(keyboardCodes(1, 300)));
}

TEST_F(Sharp600KeyboardTest, ReceivedKeysAreNumberedThroughTheWholeFile)
{
    tEcrPrgSharp600Keyboard keys;
    // After "/HDR1/" come 178 hex digits, which are the same 89 bytes that the binary header below
    // writes: 00, C3 and 87 zeros.
    const QByteArray header = "/HDR1/00C3" + QByteArray(174, '0');
    struct Case {
        const char* name;
        int mode;
        QList<QByteArray> data;
    };
    const QByteArray a248 = "000001F000" + keyboardHex(keyboardCodes(1, 248)).toLatin1();
    const QByteArray a52 = "01F0006801" + keyboardHex(keyboardCodes(249, 300)).toLatin1();
    // A split that a send from here would not make: 200 keys are 400 bytes, 0190, so the second
    // block starts at that offset with 200 bytes, 00C8. Numbering by the PC's own block size of
    // 248 would put its first key at 249 instead of 201.
    const QByteArray a200 = "0000019000" + keyboardHex(keyboardCodes(1, 200)).toLatin1();
    const QByteArray a100 = "019000C801" + keyboardHex(keyboardCodes(201, 300)).toLatin1();
    const Case cases[] = {
        {"ASCII 248 + 52", 3, {a248, a52}},
        {"ASCII 200 + 100", 3, {a200, a100}},
        {"binary 300", 2, {QByteArray::fromHex("00000258") + keyboardBinary(keyboardCodes(1, 300))}},
        {"binary 200 + 100", 2,
         {QByteArray::fromHex("00000190") + keyboardBinary(keyboardCodes(1, 200)),
          QByteArray::fromHex("019000C8") + keyboardBinary(keyboardCodes(201, 300))}},
    };
    // One object receives all four files, so the count has to start again each time; otherwise the
    // second file would begin at key 301.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys.TransferMode = c.mode;
        // the header as a send writes it; the register answers with it
        QList<QByteArray> sentForm{c.mode == 2 ? "/HDR1/" + QByteArray(1, '\0') + QByteArray(1, char(0xC3)) + QByteArray(87, '\0')
                                               : header};
        sentForm += c.data;
        const QList<QByteArray> answer = registerAnswer(keys, sentForm);
        receive(keys, answer);
        // However the file was cut, the rows must come out the same.
        EXPECT_EQ(rowsOf(keys, kCodeOnly), keyboardRows(300));
    }
}

TEST_F(Sharp600KeyboardTest, AMissingKeyIsSentInhibitedAndLaterKeysKeepTheirPlaces)
{
    tEcrPrgSharp600Keyboard keys;
    keys.TransferMode = 3;
    // The rows are given out of order on purpose: the send has to take them by key number. Key 3
    // is missing and goes out as FFFF, which keeps ENTER in fourth place; four records make the
    // length 0008.
    const QList<QByteArray> blocks = sent(keys, kCodeOnly, {{4, 0x0900}, {1, 0x0100}, {2, 0x0101}});
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[1], "0000000801" "0100" "0101" "FFFF" "0900");

    // a row no record can hold fails the send, naming it
    try {
        // 0x12345 needs more than 16 bits. It must be refused, as cutting it to 0x2345 would put
        // another function on the key.
        sent(keys, kCodeOnly, {{1, 0x0100}, {2, 0x12345}});
        ADD_FAILURE() << "sent";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("KeyCode1")) << e.what();
    }
}

TEST_F(Sharp600KeyboardTest, ReceivedKeysGetTheirColoursAndTheDesignersColumnsBack)
{
    tEcrPrgSharp600Keyboard keys;
    keys.TransferMode = 3;
    // One code from each colour group, then 0x2301, which is in none and stays white. 0x0900 comes
    // twice to show that the colour follows the code and not the position.
    const QList<int> codes{0x0100, 0x0700, 0x0800, 0x0900, 0x0B00, 0x1200, 0x2301, 0x0900};
    const QByteArray block = "0000001001" + keyboardHex(codes).toLatin1();
    const QStringList looks{"KeyNumber", "KeyCode1", "Color", "FontColor", "FontName", "FontSize", "BtnType", "FontBold"};
    receive(keys, registerAnswer(keys, {"/HDR1/00C3" + QByteArray(174, '0'), block}));
    // The colours are the table's values in decimal: 13619151 is 0xCFCFCF and 6730751 is 0x66B3FF.
    // None of them is one of the two dark colours, so every title is black.
    EXPECT_EQ(rowsOf(keys, looks), (Rows{{1, 0x0100, 13619151, 0, "Arial", 8, 0, false},
                                         {2, 0x0700, 16754599, 0, "Arial", 8, 0, false},
                                         {3, 0x0800, 8421631, 0, "Arial", 8, 0, false},
                                         {4, 0x0900, 6730751, 0, "Arial", 8, 0, false},
                                         {5, 0x0B00, 32896, 0, "Arial", 8, 0, false},
                                         {6, 0x1200, 43008, 0, "Arial", 8, 0, false},
                                         {7, 0x2301, 16777215, 0, "Arial", 8, 0, false},
                                         {8, 0x0900, 6730751, 0, "Arial", 8, 0, false}}));

    // key 4 laid out on the PC: its title, picture, font and dark blue come back over a new code
    {
        platform::Table table(dataFolder(), keys.GetTableName());
        table.open();
        ASSERT_TRUE(table.findKey({4}));
        table.edit();
        table.setValue("Title", "TOTAL");
        table.setValue("Picture", QByteArray("\x89PNG-bytes"));
        // This is the dark blue 0xE10000, and the title is set to red. A fresh key with the code
        // sent next would get 8421631 and a black title, so finding these two values again proves
        // that they were brought back.
        table.setValue("Color", 14745600);
        table.setValue("FontColor", 255);
        table.setValue("FontName", "Tahoma");
        table.setValue("FontSize", 12);
        table.setValue("BtnType", 3);
        table.post();
    }
    QList<int> next = codes;
    // Index 3 is key 4. Only its code changes, so the second save mixes a new code from the
    // register with the old looks from the PC.
    next[3] = 0x0800;
    receive(keys, registerAnswer(keys, {"/HDR1/00C3" + QByteArray(174, '0'), "0000001001" + keyboardHex(next).toLatin1()}));
    const Rows back = rowsOf(keys, {"KeyNumber", "KeyCode1", "Title", "Picture", "Color", "FontColor", "FontName", "FontSize", "BtnType"});
    ASSERT_EQ(back.size(), 8);
    EXPECT_EQ(back[3], (QVariantList{4, 0x0800, "TOTAL", QByteArray("\x89PNG-bytes"), 14745600, 255, "Tahoma", 12, 3}));
    // Column 4 is Color: key 1, left alone on the PC, still has the grey of its digit code.
    EXPECT_EQ(back[0][4], 13619151);
}

TEST_F(Sharp600KeyboardTest, ABrokenBlockFailsTheSaveAndLeavesTheKeyboard)
{
    tEcrPrgSharp600Keyboard keys;
    keys.TransferMode = 3;
    // The keyboard that has to survive the failed save; its codes differ from those in the broken
    // block.
    tableOf(keys, kCodeOnly, {{1, 0x0900}, {2, 0x0800}});
    // a key cut to three characters
    const QList<QByteArray> answer =
        registerAnswer(keys, {"/HDR1/00C3" + QByteArray(174, '0'), "0000000401" "0100" "010"});
    EXPECT_THROW(receive(keys, answer), std::exception);
    // Not even the first key, which did arrive whole, may have replaced its row.
    EXPECT_EQ(rowsOf(keys, kCodeOnly), (Rows{{1, 0x0900}, {2, 0x0800}}));
}

TEST_F(Sharp600KeyboardTest, EmptyKeyboardsHaveTheModelsPositions)
{
    for (int model : {2, 3}) {
        SCOPED_TRACE(model);
        std::unique_ptr<tEcrPrgSharp600Keyboard> keys = model == 3 ? std::make_unique<tEcrPrgSharp700Keyboard>()
                                                                   : std::make_unique<tEcrPrgSharp600Keyboard>();
        // A single row in the middle, so that positions are missing both before and after it.
        auto table = tableOf(*keys, kCodeOnly, {{5, 0x0900}});
        table->open();
        keys->CreateEmptyRecords(*table);
        const Rows rows = ReadRows(*table, kCodeOnly);
        ASSERT_EQ(rows.size(), model == 3 ? 142 : 82);
        // Rows come back in key order with no gaps, so key 5 is at index 4.
        EXPECT_EQ(rows[4], (QVariantList{5, 0x0900}));   // kept
        // An added key has code 0, unlike the FFFF that a send writes for a missing row.
        EXPECT_EQ(rows[0], (QVariantList{1, 0}));
        // The class name is part of the table name, which keeps the keyboards of the two models in
        // separate tables.
        EXPECT_TRUE(keys->GetTableName().endsWith(model == 3 ? ".tEcrPrgSharp700Keyboard.dat" : ".tEcrPrgSharp600Keyboard.dat"));
    }
}

} // namespace
