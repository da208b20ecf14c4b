// The NLU, non-PLU, mix and match, product mix and level/modifier files against the
// register's bytes: every field at its edges, the factory rows and the blocks they make, and
// what the records cannot hold refused naming row and field.
#include "registers/sam4s7000/programming/lookupfiles.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4slookupfilestest {

QByteArray lookupText(const char* chars, int width)
{
    // Pads with zeros but does not cut: a text longer than the width would lengthen the expected
    // record and shift the fields after it.
    return QByteArray(chars).leftJustified(width, '\0');
}

// Each test gets its own fixture, so the six file objects start fresh every time.
class Sam4sLookupFilesTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000NLU nlu;
    tEcrPrgSam4s7000NonPLU nonPlu;
    tEcrPrgSam4s7000MixMatch mixMatch;
    tEcrPrgSam4s7000ProductMixGroup pmixGroup;
    tEcrPrgSam4s7000ProductMixTP pmixPeriod;
    tEcrPrgSam4s7000LevelModOption levelMod;
};

}  // namespace sam4slookupfilestest

using namespace sam4slookupfilestest;

TEST_F(Sam4sLookupFilesTest, AnNluIsTheCodeBehindItsKeyInFourteenDigits)
{
    // Seven bytes hold 14 decimal digits, two a byte, so 99999999999999 is the upper edge. The WLU
    // value is 25 * 10^10 + 7: the WLU number in the leading digits, the NLU it sits on in the
    // last ones.
    ExpectGoldenRecords(nlu, {
        {"PLU 101", QByteArray::fromHex("00000000000101"), {{"Number", 1}, {"PLUorWLU", 101.0}}},
        {"the largest code", QByteArray::fromHex("99999999999999"), {{"Number", 1}, {"PLUorWLU", 99999999999999.0}}},
        {"WLU 25 on NLU 7, as the NLU screen codes it", QByteArray::fromHex("00250000000007"),
         {{"Number", 1}, {"PLUorWLU", 250000000007.0}}},
    });
    EXPECT_EQ(nlu.GetRecordSize(), 7);
    EXPECT_EQ(nlu.GetRecordsPerBlock(), 185);
    EXPECT_EQ(nlu.GetFileNumber(), 17);
    EXPECT_FALSE(nlu.DefaultsPerRecord());
}

TEST_F(Sam4sLookupFilesTest, TheFactoryNlusAreSixLevelsOf157PlusWithAGapAtTheNineteenth)
{
    auto table = tableOf(nlu, {"Number"}, {});
    table->open();
    nlu.InsertDefaults(*table);
    // The second call must leave the filled table alone; otherwise there would be more than 948
    // rows.
    nlu.InsertDefaults(*table);
    const Rows rows = ReadRows(*table, {"Number", "PLUorWLU"});
    table->close();
    ASSERT_EQ(rows.size(), 948);
    // The first and last levels are checked, around the gap and at both ends. Rows count from 0,
    // so base + 18 is the level's 19th NLU, and for level 5 the base is 790.
    for (const int level : {0, 5}) {
        SCOPED_TRACE(level);
        const int base = 158 * level;
        EXPECT_EQ(rows[base + 0], (QVariantList{base + 1, 1.0}));
        EXPECT_EQ(rows[base + 17], (QVariantList{base + 18, 18.0}));
        EXPECT_EQ(rows[base + 18], (QVariantList{base + 19, 0.0}));
        EXPECT_EQ(rows[base + 19], (QVariantList{base + 20, 19.0}));
        EXPECT_EQ(rows[base + 157], (QVariantList{base + 158, 157.0}));
    }
    // 948 rows at 185 a block are five full blocks and 23 rows in the sixth.
    const QList<QByteArray> blocks = sent(nlu, *table);
    ASSERT_EQ(blocks.size(), 6);
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(blocks[b].size(), 7 + 185 * 7) << b;
    // The header's numbers go low byte first: block 6, file 0x11 (17), first record 0x039D (925,
    // which is 5 * 185) and last record 0x03B3 (947), both counted from 0.
    EXPECT_EQ(blocks[5].left(7).toHex(' '), "06 00 11 9d 03 b3 03");
    EXPECT_EQ(blocks[5].size(), 7 + 23 * 7);
    EXPECT_EQ(blocks[5].right(7).toHex(' '), "00 00 00 00 00 01 57") << "NLU 948 is PLU 157";
}

TEST_F(Sam4sLookupFilesTest, ANonPluCodeIsNamedByItsPlace)
{
    // Content 1 is 0x20 and the check digit 0x04, together 0x24; content 2 is 0x40. 0x9B sets just
    // the five bits that belong to no field, so it is only decoded: encoding those values would
    // give 0 there.
    ExpectGoldenRecords(nonPlu, {
        {"code 02: lengths 5 and 5, weight, check digit, decimal point 3", QByteArray::fromHex("05052403"),
         {{"Number", 1}, {"Description", "PLU#02~"}, {"LengthF1", 5}, {"LengthF2", 5}, {"ContentF2", 1},
          {"PriceChk", true}, {"TabF2", 3}}},
        {"quantity, the largest lengths", QByteArray::fromHex("99994099"),
         {{"Number", 1}, {"Description", "PLU#02~"}, {"LengthF1", 99}, {"LengthF2", 99}, {"ContentF2", 2},
          {"PriceChk", false}, {"TabF2", 99}}},
        {"bits 7, 4, 3, 1 and 0 of byte 2 ignored", QByteArray::fromHex("00009B09"),
         {{"Number", 1}, {"Description", "PLU#02~"}, {"LengthF1", 0}, {"LengthF2", 0}, {"ContentF2", 0},
          {"PriceChk", false}, {"TabF2", 9}}, GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(nonPlu.GetRecordSize(), 4);
    EXPECT_EQ(nonPlu.GetRecordsPerBlock(), 11);
    EXPECT_EQ(nonPlu.GetFileNumber(), 30);

    // Description is among the columns so that the names can be compared after the round trip,
    // though they are never sent.
    const QStringList columns{"Number", "Description", "LengthF1", "TabF2"};
    auto table = tableOf(nonPlu, columns, {});
    table->open();
    nonPlu.InsertDefaults(*table);
    const Rows defaults = ReadRows(*table, columns);
    table->close();
    ASSERT_EQ(defaults.size(), 11);
    EXPECT_EQ(defaults[0], (QVariantList{1, "PLU#02~", 0, 9}));
    EXPECT_EQ(defaults[1], (QVariantList{2, "PLU#20~", 0, 9}));
    EXPECT_EQ(defaults[10], (QVariantList{11, "PLU#29~", 0, 9}));
    const QList<QByteArray> blocks = sent(nonPlu, *table);
    ASSERT_EQ(blocks.size(), 1);
    // The last record in the header is 0x0A, counted from 0, so all 11 codes are in this block;
    // the four bytes after the header are the first factory record, with only the decimal point
    // set.
    EXPECT_EQ(blocks[0].left(11).toHex(' '), "01 00 1e 00 00 0a 00 00 00 00 09");

    auto back = tableOf(nonPlu, columns, {});
    receive(nonPlu, *back, {RegisterFrame(blocks[0])});
    EXPECT_EQ(ReadRows(*back, columns), defaults) << "each record named by its place";

    // a twelfth record names no code: the save fails and the table keeps what it held
    QByteArray second = QByteArray::fromHex("02001E0B000B00") + QByteArray::fromHex("01010001");
    // The second block's header gives 0x0B, 11 counted from 0, as both first and last record: a
    // single record in the twelfth place. The first block is good, yet its rows must not be left
    // behind when the second fails.
    EXPECT_THROW(receive(nonPlu, *back, {RegisterFrame(blocks[0]), RegisterFrame(second)}), ERecMismatch);
    EXPECT_EQ(ReadRows(*back, columns), defaults);
    Rows twelve = defaults;
    twelve << QVariantList{12, "", 0, 9};
    // The row's own fields would all fit the record; its place alone makes the send fail.
    EXPECT_THROW(sent(nonPlu, *tableOf(nonPlu, columns, twelve)), sam4s::RangeError);
}

TEST_F(Sam4sLookupFilesTest, AMixAndMatchPriceGoesInCents)
{
    // 0.12 and 0.38 have no exact binary form, so these rows show that the change to cents still
    // lands on 12 and 38 and that the check for finer prices lets them through.
    ExpectGoldenRecords(mixMatch, {
        {"a discount of 1.25 from 3", lookupText("2 FOR 1", 12) + QByteArray::fromHex("03" "00000125"),
         {{"Number", 1}, {"Description", "2 FOR 1"}, {"TripLevel", 3}, {"Price", 1.25}}},
        {"the largest trip level and price", lookupText("ABCDEFGHIJKL", 12) + QByteArray::fromHex("99" "99999999"),
         {{"Number", 1}, {"Description", "ABCDEFGHIJKL"}, {"TripLevel", 99}, {"Price", 999999.99}}},
        // (a price finer than cents, 0.125, is refused, never rounded: see the refusals)
        {"0.12 goes as 12", lookupText("X", 12) + QByteArray::fromHex("00" "00000012"),
         {{"Number", 1}, {"Description", "X"}, {"TripLevel", 0}, {"Price", 0.12}}},
        {"0.38 goes as 38", lookupText("X", 12) + QByteArray::fromHex("00" "00000038"),
         {{"Number", 1}, {"Description", "X"}, {"TripLevel", 0}, {"Price", 0.38}}},
    });
    EXPECT_EQ(mixMatch.GetRecordSize(), 17);
    EXPECT_EQ(mixMatch.GetRecordsPerBlock(), 76);
    EXPECT_EQ(mixMatch.GetFileNumber(), 70);
    EXPECT_FALSE(mixMatch.DefaultsPerRecord());
    EXPECT_EQ(mixMatch.GetIndexDefs().size(), 2);

    // The defaults go into a sixth row that is appended but not yet posted, which shows that the
    // open row is not counted: it becomes 6, not 7.
    Rows five;
    for (int n = 1; n <= 5; ++n)
        five << QVariantList{n, QStringLiteral("OFFER %1").arg(n)};
    auto table = tableOf(mixMatch, {"Number", "Description"}, five);
    table->open();
    table->append();
    mixMatch.InsertDefaults(*table);
    table->post();
    EXPECT_EQ(ReadRows(*table, {"Number", "Description", "TripLevel", "Price"}).last(),
              (QVariantList{6, "DISCOUNT #6", 0, 0.0}));
    table->close();
}

TEST_F(Sam4sLookupFilesTest, AProductMixGroupAndPeriod)
{
    // The unit is four decimal digits in two bytes, so 12 goes as 00 12 and 9999 is the largest.
    // The tilde goes as FD here too, in a text that fills its width.
    ExpectGoldenRecords(pmixGroup, {
        {"burgers by the piece", lookupText("BURGERS", 12) + lookupText("PCS", 4) + QByteArray::fromHex("0012"),
         {{"Number", 1}, {"Description", "BURGERS"}, {"UnitDesc", "PCS"}, {"Unit", 12}}},
        {"the largest unit", lookupText("A", 12) + lookupText("BOX~", 4).replace('~', '\xFD') + QByteArray::fromHex("9999"),
         {{"Number", 1}, {"Description", "A"}, {"UnitDesc", "BOX~"}, {"Unit", 9999}}},
    });
    EXPECT_EQ(pmixGroup.GetRecordSize(), 18);
    EXPECT_EQ(pmixGroup.GetRecordsPerBlock(), 72);
    EXPECT_EQ(pmixGroup.GetFileNumber(), 58);

    // In use is bit 6, 0x40, alone. 0xBF sets every bit but that one, so it must read as not in
    // use; it is only decoded, as encoding would give 0.
    ExpectGoldenRecords(pmixPeriod, {
        {"13:00 to 13:59, in use", QByteArray::fromHex("1300135940"),
         {{"Number", 1}, {"Start", QTime(13, 0)}, {"End", QTime(13, 59)}, {"Activate", true}}},
        {"midnight to 23:59, not in use", QByteArray::fromHex("0000235900"),
         {{"Number", 1}, {"Start", QTime(0, 0)}, {"End", QTime(23, 59)}, {"Activate", false}}},
        {"the other bits of byte 4 ignored", QByteArray::fromHex("00000059BF"),
         {{"Number", 1}, {"Start", QTime(0, 0)}, {"End", QTime(0, 59)}, {"Activate", false}}, GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(pmixPeriod.GetRecordSize(), 5);
    EXPECT_EQ(pmixPeriod.GetRecordsPerBlock(), 96);
    EXPECT_EQ(pmixPeriod.GetFileNumber(), 59);
    // Hour 24 and minute 60 are proper decimal digits but no time of day; decoding must throw
    // rather than store an invalid time.
    for (const char* impossible : {"2400005940", "0060005940"}) {
        RecordRow row = pmixPeriod.NewRow();
        int offset = 0;
        EXPECT_THROW(pmixPeriod.DecodeRecord(row, QByteArray::fromHex(impossible), offset, 0), ERecMismatch)
            << impossible;
    }

    auto table = tableOf(pmixPeriod, {"Number"}, {});
    table->open();
    pmixPeriod.InsertDefaults(*table);
    // A repeated call must add no second set of 24.
    pmixPeriod.InsertDefaults(*table);
    const Rows periods = ReadRows(*table, {"Number", "Start", "End", "Activate"});
    table->close();
    ASSERT_EQ(periods.size(), 24);
    EXPECT_EQ(periods[0], (QVariantList{1, QTime(0, 0), QTime(0, 59), true}));
    EXPECT_EQ(periods[23], (QVariantList{24, QTime(23, 0), QTime(23, 59), true}));
    const QList<QByteArray> blocks = sent(pmixPeriod, *table);
    ASSERT_EQ(blocks.size(), 1);
    // Skips the seven header bytes and 13 records of 5 bytes to reach row 14, the period from
    // 13:00.
    EXPECT_EQ(blocks[0].mid(7 + 13 * 5, 5).toHex(' '), "13 00 13 59 40");

    Rows groups{{1, "FOOD"}};
    table = tableOf(pmixGroup, {"Number", "Description"}, groups);
    table->open();
    table->append();
    // As with the offers, the open row is left out of the count, so after one saved group the new
    // one is 2.
    pmixGroup.InsertDefaults(*table);
    table->post();
    EXPECT_EQ(ReadRows(*table, {"Number", "Unit"}).last(), (QVariantList{2, 0})) << "a new group follows the last";
    table->close();
}

TEST_F(Sam4sLookupFilesTest, TheLevelAndModifierOptionsAreOneRecord)
{
    // In the second record, keyboard 2 from bit 5 (0x40) and price 1 from bit 1 (0x02) make 0x42;
    // popup 1 (0x20), code entry (0x04) and overwrite (0x02) make 0x26. The default levels are
    // decimal digits, so 99 is the byte 0x99.
    ExpectGoldenRecords(levelMod, {
        {"the factory options", QByteArray::fromHex("04400101") + QByteArray(30, '\0'),
         {{"Number", 1}, {"Keyboard", 0}, {"Price", 2}, {"Popup", 2}, {"CodeEntry", false}, {"Overwrite", false},
          {"DefKeyboard", 1}, {"DefPrice", 1}}},
        {"ticket pop-up levels, modifiers on code entry overwriting, level 5 and 99",
         QByteArray::fromHex("42260599") + QByteArray(30, '\0'),
         {{"Number", 1}, {"Keyboard", 2}, {"Price", 1}, {"Popup", 1}, {"CodeEntry", true}, {"Overwrite", true},
          {"DefKeyboard", 5}, {"DefPrice", 99}}},
    });
    EXPECT_EQ(levelMod.GetRecordSize(), 34);
    EXPECT_EQ(levelMod.GetFileNumber(), 7);

    auto table = tableOf(levelMod, {"Number"}, {});
    table->open();
    // No append comes first, unlike the offers and groups: the one-record file adds its row
    // itself, with Number 0.
    levelMod.InsertDefaults(*table);
    EXPECT_EQ(ReadRows(*table, {"Number", "Price", "Popup", "DefKeyboard"}), (Rows{{0, 2, 2, 1}}));
    table->close();
    const QList<QByteArray> blocks = sent(levelMod, *table);
    ASSERT_EQ(blocks.size(), 1);
    // The third header byte is file 7; first and last record are both 0, as there is only one. The
    // options not among the defaults go out as 0.
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("01000700000000" "04400101") + QByteArray(30, '\0')).toHex(' '));
}

TEST_F(Sam4sLookupFilesTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // 1e14 is one more than the largest code, the first to need a 15th digit.
    expectRefused(nlu, {"Number", "PLUorWLU"}, {
        {"15 digits", {1, 1e14}, "PLUorWLU"},
        {"a negative code", {1, -1.0}, "PLUorWLU"},
        // imported so: refused, never sent rounded as PLU 2 or 102
        {"a code with a fraction", {1, 1.5}, "PLUorWLU"},
        {"a code just past a whole", {1, 101.6}, "PLUorWLU"},
    });
    // One byte holds two decimal digits, so a length of 100 is the first that does not fit.
    expectRefused(nonPlu, {"Number", "LengthF1", "ContentF2", "TabF2"}, {
        {"a length of 100", {1, 100, 0, 0}, "LengthF1"},
        {"a content of 4 (not its two low bits, 0)", {1, 0, 4, 0}, "ContentF2"},
        {"a negative decimal point", {1, 0, 0, -1}, "TabF2"},
    });
    // A million is 100000000 cents, nine digits where the field has eight. The euro sign, U+20AC,
    // lies above the range of a single byte.
    expectRefused(mixMatch, {"Number", "Description", "TripLevel", "Price"}, {
        {"a trip level of 100", {1, "A", 100, 0}, "TripLevel"},
        {"a price of a million", {1, "A", 0, 1000000.0}, "Price"},
        {"a negative price", {1, "A", 0, -0.01}, "Price"},
        // never rounded to 0.12 or 0.38
        {"a price finer than cents", {1, "A", 0, 0.125}, "Price"},
        {"another price finer than cents", {1, "A", 0, 0.375}, "Price"},
        {"a character beyond one byte", {1, QStringLiteral("\u20AC"), 0, 0}, "Description"},
    });
    expectRefused(pmixGroup, {"Number", "Unit"}, {{"a unit of 10000", {1, 10000}, "Unit"}});
    // 4 and 8 both have their two low bits clear, so cutting them would turn them into mode 0
    // unnoticed. The default price level has one byte, two digits, and so ends at 99.
    expectRefused(levelMod, {"Number", "Keyboard", "Price", "Popup", "DefPrice"}, {
        {"a keyboard mode of 4", {1, 4, 0, 0, 0}, "Keyboard"},
        {"a price mode of 4 (not its two low bits, 0)", {1, 0, 4, 0, 0}, "Price"},
        {"a modifier mode of 8", {1, 0, 0, 8, 0}, "Popup"},
        {"a default price level of 100", {1, 0, 0, 0, 100}, "DefPrice"},
    });
}
