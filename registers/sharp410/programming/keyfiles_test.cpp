// The keyboard, direct-key and auto-key files against the register's own characters, through
// a send and a save on both ROMs, and what neither way may do to the table.
#include "engine/ecrerrors.h"
#include "registers/sharp410/programming/autokey.h"
#include "registers/sharp410/programming/directkey.h"
#include "registers/sharp410/programming/keyboard.h"
#include "registers/sharp410/testing/sharp410filebed.h"

namespace keyfilestest {

// Adds hand-made register blocks to the shared file bed, so that a save can be fed streams that a
// send would not produce, such as broken codes or a file cut short.
class KeyFileTest : public Sharp410FileBed {
protected:
    // A RAM file's received blocks: the header, then `image` cut every `blockChars`
    // characters, each with its byte offset, byte length and last mark.
    static QList<QByteArray> ramBlocks(int fileNumber, const QByteArray& image, int blockChars)
    {
        // The number must give two hex digits for the header to keep its 56 characters: 195
        // becomes "C3". From 256 on it would take three.
        QList<QByteArray> blocks{"/HDR1/00" + QByteArray::number(fileNumber, 16).toUpper() + QByteArray(46, '0')};
        // The loop counts characters while block heads count bytes, so blockChars has to be even.
        // With 1000 characters a block, the second block's offset is 500, written 01F4.
        for (qsizetype at = 0; at < image.size(); at += blockChars) {
            const QByteArray part = image.mid(at, blockChars);
            // True for the block that reaches the end of the image, also when the image fills it
            // exactly; no empty block follows.
            const bool last = at + blockChars >= image.size();
            blocks << QByteArray::number(at / 2, 16).toUpper().rightJustified(4, '0')
                          + QByteArray::number(part.size() / 2, 16).toUpper().rightJustified(4, '0') + (last ? "01" : "00")
                          + part;
        }
        return blocks;
    }

    // The blocks a send of `prg`'s table as it stands writes.
    QList<QByteArray> sentAsItIs(tEcrPrg& prg)
    {
        // Opens the table by the name the class gives it, without filing rows first. Tests use it
        // after InsertDefaults or edits of their own.
        platform::Table table(dataFolder(), prg.GetTableName());
        return SentBlocks(prg, table, workPath());
    }

    // The payload of sent data blocks joined (the header and each block's 10 head characters off).
    static QByteArray payload(const QList<QByteArray>& blocks)
    {
        QByteArray image;
        for (qsizetype i = 1; i < blocks.size(); ++i)
            image += blocks[i].mid(10);
        return image;
    }
};

// An empty slot on the second ROM: 2 + 12 = 14 digits, where the first ROM's is "FF0000".
const QByteArray kEmptySlot2A = "FF" + QByteArray(12, '0');
// The key number comes first, as the round-trip test finds rows by their first column.
const QStringList kDirectColumns{"Number", "Type", "Key1", "Key2", "Key3"};

} // namespace keyfilestest

using namespace keyfilestest;

TEST_F(KeyFileTest, KeyboardRecordsTakeTheirCodesColourAndFont)
{
    tEcrPrgSharp410Keyboard keyboard;
    // 250 codes of 4 digits make blocks of 1000 characters.
    EXPECT_EQ(keyboard.GetRecordsPerBlock(), 250);
    ExpectGoldenRecords(keyboard, {{"1 Key", "0101",
                                    {{"KeyCode", 257}, {"BtnType", 0}, {"Color", 0xCFCFCF}, {"FontName", "Arial"},
                                     {"FontColor", 0}, {"FontSize", 8}, {"FontBold", false}, {"FontItalic", false},
                                     {"FontUnderline", false}, {"FontStrikeOut", false}}}});
    struct Case {
        int code;
        quint32 colour, caption;
    };
    // The codes sit at the edges of the colour table: 11 and 270 close a range, 12 and 20 open a
    // group, 1302 is the last entry of the last group, and 65535 is in none.
    const Case cases[] = {{12, 0xE10000, 0xFFFFFF}, {20, 0x5151FF, 0xFFFFFF}, {24, 0x00A800, 0},
                          {218, 0x66B3FF, 0},       {277, 0x8080FF, 0},       {65535, 0xFFFFFF, 0},
                          {11, 0xCFCFCF, 0},        {270, 0xE10000, 0xFFFFFF}, {1302, 0x8080FF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The code is given as the register writes it, so 12 arrives as "000C".
        const RecordRow row = DecodedRecord(keyboard, QByteArray::number(c.code, 16).toUpper().rightJustified(4, '0'));
        EXPECT_EQ(row.value("KeyCode").toInt(), c.code);
        EXPECT_EQ(row.value("Color").toUInt(), c.colour);
        EXPECT_EQ(row.value("FontColor").toUInt(), c.caption);
    }
}

TEST_F(KeyFileTest, AKeyboardSaveNumbersByPlaceAndKeepsWhatThePcAdded)
{
    // Runs a 410 class of the first ROM and a 420 class of the second through the same save, as
    // both should merge alike.
    for (bool model420 : {false, true}) {
        SCOPED_TRACE(model420 ? "420" : "410");
        std::unique_ptr<tEcrPrg> keyboard = model420 ? std::unique_ptr<tEcrPrg>(new tEcrPrgSharp420Keyboard2A)
                                                     : std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410Keyboard);
        // the PC's own caption and shape of key 251 and a picture on key 2
        FilePrgTable(*keyboard, dataFolder(), {"KeyNumber", "KeyCode", "Title", "BtnType", "Color", "Picture"},
                     {{251, 1, "TOTAL", 3, 0x123456, QVariant()}, {2, 1, QVariant(), 0, 1, QByteArray("BM1")}});
        QByteArray image;
        // 252 keys make 1008 characters, so keys 251 and 252 fall into the second block and show
        // that numbering runs on across blocks. They also lie past the 119 positions of the
        // screens: a save takes as many as arrive.
        for (int n = 1; n <= 252; ++n)
            image += n == 251 ? "0101" : n == 252 ? "FFFF" : "0001";
        receive(*keyboard, ramBlocks(0xC3, image, 1000));
        const Rows rows = rowsOf(*keyboard, {"KeyNumber", "KeyCode", "Title", "BtnType", "Color", "Picture"});
        ASSERT_EQ(rows.size(), 252);
        // Key 1 was not in the table and gets the default look for code 1.
        EXPECT_EQ(rows[0], (QVariantList{1, 1, QVariant(), 0, 0xCFCFCF, QVariant()}));
        // Key 2 keeps colour 1 and its picture, although its code alone would give 0xCFCFCF.
        EXPECT_EQ(rows[1], (QVariantList{2, 1, QVariant(), 0, 1, QByteArray("BM1")}));
        EXPECT_EQ(rows[250], (QVariantList{251, 257, "TOTAL", 3, 0x123456, QVariant()})) << "the code as received";
        EXPECT_EQ(rows[251], (QVariantList{252, 65535, QVariant(), 0, 0xFFFFFF, QVariant()}));
    }
}

TEST_F(KeyFileTest, DirectKeysOfTheFirstRomAreThreeSlotRecords)
{
    tEcrPrgSharp410DirectKey keys;
    // 55 keys of 18 characters fill a block of 990, so on this ROM no key is split between blocks.
    EXPECT_EQ(keys.GetRecordsPerBlock(), 55);
    // The mark of a slot decides the type: FE gives a department, plain digits give PLUs, and
    // three empty slots give type 0. Empty slots come back as 0 in their Key column.
    ExpectGoldenRecords(keys, {
        {"key 1, department 1", "FE0001FF0000FF0000", {{"Type", "1"}, {"Key1", 1}, {"Key2", 0}, {"Key3", 0}}},
        {"key 21, PLU 1", "000001FF0000FF0000", {{"Type", "2"}, {"Key1", 1}, {"Key2", 0}, {"Key3", 0}}},
        {"key 103, inhibited", "FF0000FF0000FF0000", {{"Type", "0"}, {"Key1", 0}, {"Key2", 0}, {"Key3", 0}}},
        {"three PLUs", "123456000789FF0000", {{"Type", "2"}, {"Key1", 123456}, {"Key2", 789}, {"Key3", 0}}},
        {"department 7", "FE0007FF0000FF0000", {{"Type", "1"}, {"Key1", 7}, {"Key2", 0}, {"Key3", 0}}},
    });

    // the default table: keys 1, 21 and 103 as the register reads them, 119 keys in 3 blocks
    auto table = FilePrgTable(keys, dataFolder(), {}, {});
    table->open();
    keys.InsertDefaults(*table);
    table->close();
    const QList<QByteArray> blocks = sentAsItIs(keys);
    // The header and three data blocks: 55 + 55 + 9 = 119 keys.
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks[0], "/HDR1/00D5" + QByteArray(46, '0'));
    // 01EF is 495 bytes, the 990 characters of a full block.
    EXPECT_EQ(blocks[1].left(10), "0000" "01EF" "00");
    // The third block starts at 2 x 495 = 990 bytes, written 03DE, and holds 9 x 18 = 162
    // characters, or 81 bytes, written 0051.
    EXPECT_EQ(blocks[3].left(10), "03DE" "0051" "01");
    const QByteArray image = payload(blocks);
    ASSERT_EQ(image.size(), 119 * 18);
    // Keys 1, 21 and 103 are the first of the three default groups: departments, PLUs and
    // inhibited keys. Key n starts at character (n - 1) x 18.
    EXPECT_EQ(image.mid(0, 18), "FE0001FF0000FF0000");
    EXPECT_EQ(image.mid(20 * 18, 18), "000001FF0000FF0000");
    EXPECT_EQ(image.mid(102 * 18, 18), "FF0000FF0000FF0000");
    receive(keys, blocks);
    // Row index 118 is key 119, the last one; index 19 is key 20, the last default department.
    EXPECT_EQ(rowsOf(keys, kDirectColumns).value(118), (QVariantList{119, "0", 0, 0, 0}));
    EXPECT_EQ(rowsOf(keys, kDirectColumns).value(19), (QVariantList{20, "1", 20, 0, 0}));
}

TEST_F(KeyFileTest, DirectKeysOfTheSecondRomAreAStreamOf42CharactersAKey)
{
    tEcrPrgSharp410DirectKey2A keys;
    // Here a record is one character, so 990 is a count of characters and a key of 42 can be cut
    // by a block's end.
    EXPECT_EQ(keys.GetRecordsPerBlock(), 990);
    auto table = FilePrgTable(keys, dataFolder(), {}, {});
    table->open();
    keys.InsertDefaults(*table);
    // Key 2 begins as department 2 from the defaults. Changing Type and filling Key1 and Key3
    // leaves Key2 at 0, an empty slot between two used ones.
    table->findKey({2});
    table->edit();
    table->setValue("Type", "2");
    table->setValue("Key1", 12);
    table->setValue("Key3", 345);
    table->post();
    table->findKey({3});
    table->edit();
    // A double holds whole numbers exactly up to 2^53, about 9 x 10^15, so these 14 digits lose
    // nothing.
    table->setValue("Key1", 99999999999999.0);   // 14 digits, past a 32-bit integer
    table->setValue("Type", "2");
    table->post();
    table->close();

    const QList<QByteArray> blocks = sentAsItIs(keys);
    // The header and six data blocks: 119 x 42 = 4998 characters, which is five blocks of 990 and
    // one of 48.
    ASSERT_EQ(blocks.size(), 7);
    EXPECT_EQ(blocks[1].left(10), "0000" "01EF" "00");
    // The last block starts at 5 x 495 = 2475 bytes, written 09AB, and holds 24 bytes, written
    // 0018.
    EXPECT_EQ(blocks[6].left(10), "09AB" "0018" "01");
    const QByteArray image = payload(blocks);
    ASSERT_EQ(image.size(), 4998);
    EXPECT_EQ(image.mid(0, 42), "FE000000000001" + kEmptySlot2A + kEmptySlot2A);
    // The empty middle slot keeps its place, so 345 stays in the third slot and returns as Key3,
    // not Key2.
    EXPECT_EQ(image.mid(42, 42), "00000000000012" + kEmptySlot2A + "00000000000345");
    // The largest PLU fills the slot completely; a department has two digits fewer, since FE takes
    // the first two.
    EXPECT_EQ(image.mid(84, 14), "99999999999999");

    receive(keys, blocks);
    const Rows rows = rowsOf(keys, kDirectColumns);
    ASSERT_EQ(rows.size(), 119) << "no scratch row";
    EXPECT_EQ(rows[0], (QVariantList{1, "1", 1, 0, 0}));
    EXPECT_EQ(rows[1], (QVariantList{2, "2", 12, 0, 345}));
    EXPECT_EQ(rows[2], (QVariantList{3, "2", 99999999999999.0, 0, 0}));
    EXPECT_EQ(rows[118], (QVariantList{119, "0", 0, 0, 0}));

    // 4996 characters stop short of the last key: the save fails, the table stays
    EXPECT_THROW(receive(keys, ramBlocks(0xD5, image.left(4996), 990)), ERecMismatch);
    // 118 keys take 4956 characters, so the cut stream ends 40 characters into key 119. The 118
    // complete keys before it must not reach the table either.
    EXPECT_EQ(rowsOf(keys, kDirectColumns), rows);
}

TEST_F(KeyFileTest, AutoKeysSendFFFFFromTheFirstEmptyStrokeAndKeepTheirDescriptions)
{
    tEcrPrgSharp410AutoKey autoKeys;
    auto table = FilePrgTable(autoKeys, dataFolder(), {}, {});
    table->open();
    autoKeys.InsertDefaults(*table);
    table->close();
    QList<QByteArray> blocks = sentAsItIs(autoKeys);
    // The defaults are five auto keys of 50 strokes, 1000 characters in all: one full block of 990
    // and one of 10.
    ASSERT_EQ(blocks.size(), 3);
    // 247 strokes take 988 characters, so the block ends in the middle of the next one; its second
    // "FF" opens the following block.
    EXPECT_EQ(blocks[1], "000001EF00" + QByteArray("FFFF").repeated(247) + "FF");
    EXPECT_EQ(blocks[2], "01EF000501" + QByteArray("FF") + QByteArray("FFFF").repeated(2));

    const QStringList columns{"AutoKeyNumber", "Description", "Key1", "Key2", "Key3", "Key4", "Key5"};
    // Key3 is 0, which ends the sequence. The 769 in Key4 is there to show that strokes behind a
    // gap are dropped.
    blocks = sent(autoKeys, columns, {{1, "Coffee", 257, 513, 0, 769, 0}});
    // 257 and 513 become "0101" and "0201", and 48 places of FFFF complete the 50 strokes. The
    // other four auto keys have no row and, lying after the last one, are not sent.
    EXPECT_EQ(payload(blocks), "0101" "0201" + QByteArray("FFFF").repeated(48));
    receive(autoKeys, blocks);
    // Key4 returns as 0 because its stroke was not sent. The stream carries no description, so
    // "Coffee" can come from the existing row alone.
    EXPECT_EQ(rowsOf(autoKeys, columns), (Rows{{1, "Coffee", 257, 513, 0, 0, 0}}));
}

TEST_F(KeyFileTest, APlaceWithoutARowIsSentEmptyAndLaterItemsKeepTheirPlaces)
{
    tEcrPrgSharp410DirectKey keys;
    // Keys 2, 3 and 5 have no row. If they were skipped in the stream, the register would take key
    // 4's slots for key 2.
    const QList<QByteArray> blocks = sent(keys, kDirectColumns, {{1, "1", 1, 0, 0}, {4, "2", 4, 0, 0}, {6, "2", 6, 0, 0}});
    const QByteArray empty = "FF0000FF0000FF0000";
    // The image stops at the last key that has a row: 6 x 18 = 108 characters, not 119 keys.
    EXPECT_EQ(payload(blocks), "FE0001FF0000FF0000" + empty + empty + "000004FF0000FF0000" + empty + "000006FF0000FF0000");
    receive(keys, blocks);
    // The filled places return as rows of type 0, so a table of three rows has six after the save.
    EXPECT_EQ(rowsOf(keys, kDirectColumns), (Rows{{1, "1", 1, 0, 0}, {2, "0", 0, 0, 0}, {3, "0", 0, 0, 0},
                                                  {4, "2", 4, 0, 0}, {5, "0", 0, 0, 0}, {6, "2", 6, 0, 0}}));
}

TEST_F(KeyFileTest, ValuesNoKeyCanHoldSendNothingAndASaveOfBrokenKeysChangesNothing)
{
    // The object is made by a function so that the table of cases can mix classes and each case
    // starts with a fresh object.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<tEcrPrg>()> make;
        QStringList columns;
        Rows rows;
        const char* fault;
    };
    const auto directKey = [] { return std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410DirectKey); };
    const auto directKey2A = [] { return std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410DirectKey2A); };
    const auto autoKey = [] { return std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410AutoKey); };
    const auto keyboard = [] { return std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410Keyboard); };
    // The values sit just past a limit: 120 after 119 keys, 100 after two department digits,
    // 1234567 after six PLU digits, 1e12 and 1e14 after 12 and 14 digits, 65536 after FFFF. The
    // texts are fragments, matched anywhere in the message.
    const Case cases[] = {
        {"key 120", directKey, kDirectColumns, {{120, "0", 0, 0, 0}}, "Number 120 is not between 1 and 119"},
        {"key 0", directKey, kDirectColumns, {{0, "0", 0, 0, 0}}, "Number 0 is not between 1 and 119"},
        {"type 3", directKey, kDirectColumns, {{1, "3", 0, 0, 0}}, "Type 3 is not"},
        {"department 100", directKey, kDirectColumns, {{1, "1", 100, 0, 0}}, "Key1 \"100\" is no department: a whole number of at most 2"},
        {"PLU 1234567", directKey, kDirectColumns, {{1, "2", 1, 1234567, 0}}, "Key2 1234567 is not between 0 and 999999"},
        {"department of 13 digits", directKey2A, kDirectColumns, {{1, "1", 1e12, 0, 0}}, "of at most 12 digits"},
        {"PLU of 15 digits", directKey2A, kDirectColumns, {{1, "2", 0, 0, 1e14}}, "Key3"},
        {"sixth auto key", autoKey, {"AutoKeyNumber"}, {{6}}, "AutoKeyNumber 6 is not between 1 and 5"},
        {"stroke past FFFF", autoKey, {"AutoKeyNumber", "Key7"}, {{1, 65536}}, "Key7 65536 is not between 0 and 65535"},
        {"negative code", keyboard, {"KeyNumber", "KeyCode"}, {{1, -1}}, "KeyCode -1 is no key code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<tEcrPrg> prg = c.make();
        try {
            // A send that returns without an exception reaches the failure on the next line. An
            // exception of another type is not caught here and fails the test as well.
            sent(*prg, c.columns, c.rows);
            ADD_FAILURE() << "sent";
        } catch (const sharp::SharpRangeError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.fault))) << e.what();
        }
        // Files the rows again, so the row check is judged on the bad values whatever the failed
        // send did.
        auto table = FilePrgTable(*prg, dataFolder(), c.columns, c.rows);
        table->open();
        EXPECT_FALSE(prg->CheckTableRow(*table).isEmpty()) << "refused at a post and an import too";
        table->close();
    }

    // A stream for a save to refuse, with its file number and the block length it is cut to.
    struct Broken {
        const char* name;
        std::function<std::unique_ptr<tEcrPrg>()> make;
        int file;
        QByteArray image;
        int blockChars;
    };
    // The faults come late in the stream where possible: the second code, the second key, the
    // second stroke. Six auto keys are 6 x 50 = 300 strokes, one key more than the file has. The
    // 41 zeros are one character short of a second-ROM key.
    const Broken broken[] = {
        {"a code that is no hex", keyboard, 0xC3, "00010G01", 1000},
        {"a slot that is no number", directKey, 0xD5, "FE0001FF0000FF0000" "00A001FF0000FF0000", 990},
        {"half a key", directKey2A, 0xD5, QByteArray(41, '0'), 990},
        {"a sixth auto key", autoKey, 0xD4, QByteArray("FFFF").repeated(300), 990},
        {"a stroke that is no hex", autoKey, 0xD4, "0101XXXX" + QByteArray("FFFF").repeated(48), 990},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        const std::unique_ptr<tEcrPrg> prg = b.make();
        // Takes the name of the key column from the class's own index, as it differs between
        // keyboard, direct keys and auto keys.
        const QStringList number{prg->GetIndexDefs().front().fields.front()};
        // Two rows are on file beforehand, so a save that cleared the table or wrote its good part
        // before failing would show.
        FilePrgTable(*prg, dataFolder(), number, {{1}, {2}});
        EXPECT_THROW(receive(*prg, ramBlocks(b.file, b.image, b.blockChars)), ERecMismatch);
        EXPECT_EQ(rowsOf(*prg, number), (Rows{{1}, {2}}));
    }
    // blocks whose offsets leave a gap
    tEcrPrgSharp410AutoKey autoKeys;
    // 250 strokes are 1000 characters, two data blocks after the header. The second should start
    // at byte 01EF; 01F0 leaves one byte uncovered, though both blocks are sound in themselves.
    QList<QByteArray> gap = ramBlocks(0xD4, QByteArray("FFFF").repeated(250), 990);
    gap[2].replace(0, 4, "01F0");
    EXPECT_THROW(receive(autoKeys, gap), ERecMismatch);
}

TEST_F(KeyFileTest, EveryKeyClassOfBothModelsAndRomsComesBackAsSent)
{
    struct Case {
        std::function<std::unique_ptr<tEcrPrg>()> make;
        QStringList columns;
        Rows rows;
    };
    // The colours differ from those the codes would get, for example 0xE10000 where 257 gives
    // 0xCFCFCF, so they return only if the save keeps the table's look. 0x0777 is in neither the
    // function list nor the colour table and still has to pass as a code.
    const Rows keyboard{{1, 257, "ONE", 0xE10000}, {2, 0x0777, QVariant(), 0xFFFFFF}, {82, 65535, "LAST", 0x808080}};
    const QStringList keyboardColumns{"KeyNumber", "KeyCode", "Title", "Color"};
    // The values fit the narrower first ROM, two department digits and six PLU digits, so the same
    // rows serve both. Key 119 is the last place.
    const Rows direct{{1, "1", 12, 0, 0}, {2, "2", 123456, 0, 654321}, {119, "0", 0, 0, 0}};
    // Auto keys 1 and 5 are the first and last; the second stroke of key 5 is 0, so its sequence
    // ends after one.
    const Rows autoKeys{{1, "Lunch", 257, 5}, {5, "Close", 3586, 0}};
    const QStringList autoColumns{"AutoKeyNumber", "Description", "Key1", "Key2"};
    // Lists the ten key classes, one case each. A new key class needs its own entry here to be
    // covered.
    const Case cases[] = {
        {[] { return std::make_unique<tEcrPrgSharp410Keyboard>(); }, keyboardColumns, keyboard},
        {[] { return std::make_unique<tEcrPrgSharp410Keyboard2A>(); }, keyboardColumns, keyboard},
        {[] { return std::make_unique<tEcrPrgSharp420Keyboard>(); }, keyboardColumns, keyboard},
        {[] { return std::make_unique<tEcrPrgSharp420Keyboard2A>(); }, keyboardColumns, keyboard},
        {[] { return std::make_unique<tEcrPrgSharp410DirectKey>(); }, kDirectColumns, direct},
        {[] { return std::make_unique<tEcrPrgSharp410DirectKey2A>(); }, kDirectColumns, direct},
        {[] { return std::make_unique<tEcrPrgSharp420DirectKey>(); }, kDirectColumns, direct},
        {[] { return std::make_unique<tEcrPrgSharp420DirectKey2A>(); }, kDirectColumns, direct},
        {[] { return std::make_unique<tEcrPrgSharp410AutoKey>(); }, autoColumns, autoKeys},
        {[] { return std::make_unique<tEcrPrgSharp420AutoKey>(); }, autoColumns, autoKeys},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<tEcrPrg> prg = c.make();
        // Names the class in a failure message, since the cases share the same rows.
        SCOPED_TRACE(prg->ClassName().toStdString());
        Rows back = roundTrip(*prg, c.columns, c.rows);
        // the places between come back as empty items of their own
        back.erase(std::remove_if(back.begin(), back.end(),
                                  [&c](const QVariantList& r) {
                                      // Matches on the first column, the item's number. The
                                      // comparison below therefore shows that the given rows
                                      // return unchanged and in number order, and leaves aside
                                      // what the filled places contain.
                                      return std::none_of(c.rows.begin(), c.rows.end(),
                                                          [&r](const QVariantList& s) { return s[0] == r[0]; });
                                  }),
                   back.end());
        EXPECT_EQ(back, c.rows);
    }
}
