// The recipe, shift time, tare and time period files against the register's bytes: every
// field at its place and edges, the records a save cannot read, the factory rows, the values
// no record holds refused naming row and field, and the PC's own texts kept over a save.
#include "registers/sam4s7000/programming/listfiles.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4slistfilestest {

// Recipe 1 with every item empty and a blank name, with `changes` over it.
ColumnValues recipe(const ColumnValues& changes)
{
    // The name is one space rather than empty, matching the records built with " " so that the row
    // compares equal in both directions.
    ColumnValues values{{"Number", 1}, {"Description", " "}};
    for (int n = 1; n <= tEcrPrgSam4s7000Recipe::kItems; ++n)
        for (const char* column : {"RecipeType%1", "IngredNum%1", "Quantity%1"})
            values.append({QString::fromLatin1(column).arg(n), 0});
    // A change replaces a value in place and never appends, so it must name a column already in
    // the list.
    for (const auto& [column, value] : changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

// A recipe record: the name, then each given item's six bytes at its place.
QByteArray recipeRecord(const char* name, std::initializer_list<std::pair<int, const char*>> items)
{
    // The 120 zero bytes are the 20 items of 6 bytes; an item left at zero is an ingredient
    // numbered 0 with quantity 0, an empty slot.
    QByteArray bytes = QByteArray(name).leftJustified(12, '\0') + QByteArray(120, '\0');
    // Items count from 1, so item 20 lands at 126. Each hex string must be 12 digits long, or the
    // replacement would change the record's length.
    for (const auto& [item, hex] : items)
        bytes.replace(12 + 6 * (item - 1), 6, QByteArray::fromHex(hex));
    return bytes;
}

QByteArray named(const char* name, int width, const char* hex)
{
    // leftJustified pads but does not cut here, so a name longer than `width` would push the hex
    // bytes out of place.
    return QByteArray(name).leftJustified(width, '\0') + QByteArray::fromHex(hex);
}

class Sam4sListFilesTest : public Sam4sFileBed {
protected:
    // The record of `bytes` read as record 1 of `prg`; the save's failure, or empty.
    QString decodeFailure(tEcrPrgSam4s& prg, const QByteArray& bytes)
    {
        // The last argument counts from 0 where the rows count from 1, so 0 stands for record 1.
        RecordRow row = prg.NewRow();
        int offset = 0;
        try {
            // Only ERecMismatch is turned into text; any other exception escapes and fails the
            // test by itself.
            prg.DecodeRecord(row, bytes, offset, 0);
        } catch (const ERecMismatch& e) {
            return QString::fromUtf8(e.what());
        }
        // A record that decodes gives an empty string, which none of the expected failure texts
        // can match, so a missing refusal shows up as a failed check.
        return {};
    }

    // The test framework builds a new fixture for each test, so these objects carry nothing from
    // one test to the next.
    tEcrPrgSam4s7000Recipe recipes;
    tEcrPrgSam4s7000ShiftTime shifts;
    tEcrPrgSam4s7000TareTable tares;
    tEcrPrgSam4s7000TP periods;
};

}  // namespace sam4slistfilestest

using namespace sam4slistfilestest;

TEST_F(Sam4sListFilesTest, ARecipeIsItsNameAndTwentyItems)
{
    // Item bytes split as type, number, quantity: 40 0003 000125 is bit 6 set, number 3 and 125
    // thousandths, so 0.125. Item 20 is filled to 9999 and 999.999 to prove that the last bytes of
    // the record are reached.
    ExpectGoldenRecords(recipes, {
        {"2.5 of ingredient 12, then 0.125 of recipe 3, item 20 at its top",
         recipeRecord("PIZZA", {{1, "000012002500"}, {2, "400003000125"}, {20, "009999999999"}}),
         recipe({{"Description", "PIZZA"}, {"IngredNum1", 12}, {"Quantity1", 2.5}, {"RecipeType2", 1},
                 {"IngredNum2", 3}, {"Quantity2", 0.125}, {"IngredNum20", 9999}, {"Quantity20", 999.999}})},
        {"the same item as a recipe sets bit 6", recipeRecord("X", {{1, "400012002500"}}),
         recipe({{"Description", "X"}, {"RecipeType1", 1}, {"IngredNum1", 12}, {"Quantity1", 2.5}})},
        {"an empty recipe", recipeRecord(" ", {}), recipe({})},
        // (a quantity finer than thousandths, 0.0015, is refused, never rounded: see the refusals)
        {"a quantity of thousandths", recipeRecord("X", {{3, "000001000002"}}),
         recipe({{"Description", "X"}, {"IngredNum3", 1}, {"Quantity3", 0.002}})},
    });
    EXPECT_EQ(recipes.GetRecordSize(), 132);
    EXPECT_EQ(recipes.GetRecordsPerBlock(), 9);
    EXPECT_EQ(recipes.GetFileNumber(), 60);
    // Number and Description, then three fields for each of 20 items: 2 + 60.
    EXPECT_EQ(recipes.GetFieldDefs().size(), 62);
}

TEST_F(Sam4sListFilesTest, AShiftIsItsNameAndItsHoursAndMinutes)
{
    // The two disabled cases run one way because they cannot round trip. NIGHT's 22:00 and 06:00
    // are lost once the record is all 99, and LATE's 17:00 end would be sent as 99 99.
    ExpectGoldenRecords(shifts, {
        {"lunch 11:00 to 14:30", named("LUNCH", 12, "11001430"),
         {{"Number", 1}, {"Description", "LUNCH"}, {"Start", QTime(11, 0)}, {"End", QTime(14, 30)}, {"Enable", true}}},
        {"all day", named("DAY", 12, "00002359"),
         {{"Number", 1}, {"Description", "DAY"}, {"Start", QTime(0, 0)}, {"End", QTime(23, 59)}, {"Enable", true}}},
        {"disabled", named(" ", 12, "99999999"),
         {{"Number", 1}, {"Description", " "}, {"Start", QTime(0, 0)}, {"End", QTime(0, 0)}, {"Enable", false}}},
        {"a disabled shift sends no times", named("NIGHT", 12, "99999999"),
         {{"Number", 1}, {"Description", "NIGHT"}, {"Start", QTime(22, 0)}, {"End", QTime(6, 0)}, {"Enable", false}},
         GoldenWay::EncodeOnly},
        {"a start hour of 99 disables it, the end is kept", named("LATE", 12, "99001700"),
         {{"Number", 1}, {"Description", "LATE"}, {"Start", QTime(0, 0)}, {"End", QTime(17, 0)}, {"Enable", false}},
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(shifts.GetRecordSize(), 16);
    EXPECT_EQ(shifts.GetRecordsPerBlock(), 5);
    EXPECT_EQ(shifts.GetFileNumber(), 42);
    // The bytes pair up as hour and minute, so each case spoils one part: hour 24 in the start,
    // minute 60 in the end, then a nibble above 9. None uses a start hour of 99, which would read
    // as disabled instead of failing.
    const struct {
        const char* name;
        const char* hex;
        const char* failure;
    } bad[] = {
        {"a start hour of 24", "24001430", "Start: 24:00 is no time of day"},
        {"an end minute of 60", "11001460", "End: 14:60 is no time of day"},
        {"a byte that is no two digits", "1A001430", "Start: 1A is no two-digit number"},
    };
    // Only the end of the message is compared, leaving whatever comes before the field's name free
    // to change. The record is decoded a second time just to print the message when the check
    // fails.
    for (const auto& b : bad)
        EXPECT_TRUE(decodeFailure(shifts, named("X", 12, b.hex)).endsWith(QLatin1String(b.failure)))
            << b.name << ": " << decodeFailure(shifts, named("X", 12, b.hex)).toStdString();
}

TEST_F(Sam4sListFilesTest, ATareGoesInThousandthsAndComesBackInHundredths)
{
    // One set of bytes must serve both scales: 001250 is written as 1250 thousandths and read as
    // 00125 hundredths with a 0 sign nibble. 999.99 is the top because its 999990 fills all six
    // digits. The negative case is read only, since writing a tare below 0 is refused.
    ExpectGoldenRecords(tares, {
        {"1.25", QByteArray::fromHex("001250"), {{"TareNumber", 1}, {"Tare", 1.25}}},
        {"the highest", QByteArray::fromHex("999990"), {{"TareNumber", 1}, {"Tare", 999.99}}},
        {"none", QByteArray::fromHex("000000"), {{"TareNumber", 1}, {"Tare", 0.0}}},
        {"a sign nibble of D reads negative", QByteArray::fromHex("00123D"), {{"TareNumber", 1}, {"Tare", -1.23}},
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(tares.GetRecordSize(), 3);
    EXPECT_EQ(tares.GetRecordsPerBlock(), 20);
    EXPECT_EQ(tares.GetFileNumber(), 35);
}

TEST_F(Sam4sListFilesTest, ATimePeriodIsItsStartEndAndUse)
{
    // The fifth byte is 40 when the period is in use, which is bit 6 alone. FF FF is read only,
    // because the 00:00 it becomes would be written as 00 00.
    ExpectGoldenRecords(periods, {
        {"the first half hour, in use", QByteArray::fromHex("0000002940"),
         {{"Number", 1}, {"Start", QTime(0, 0)}, {"End", QTime(0, 29)}, {"Activate", true}}},
        {"the last, unused", QByteArray::fromHex("2330235900"),
         {{"Number", 1}, {"Start", QTime(23, 30)}, {"End", QTime(23, 59)}, {"Activate", false}}},
        {"a start of FF FF reads as 00:00", QByteArray::fromHex("FFFF120040"),
         {{"Number", 1}, {"Start", QTime(0, 0)}, {"End", QTime(12, 0)}, {"Activate", true}}, GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(periods.GetRecordSize(), 5);
    EXPECT_EQ(periods.GetRecordsPerBlock(), 96);
    EXPECT_EQ(periods.GetFileNumber(), 64);
    // The start 12 00 is valid, so the failure can come only from the end, 24 60; fromHex skips
    // the space in the text. Unlike the start, the end has no fallback to 00:00.
    EXPECT_TRUE(decodeFailure(periods, QByteArray::fromHex("12002460 40")).contains("End")) << "a bad end fails the save";
}

TEST_F(Sam4sListFilesTest, AValueNoRecordHoldsIsRefusedNamingItsField)
{
    // Each case gives its values in the order of these columns, then the field that the refusal
    // must name. One value per row is out of bounds, so no other field can be the one to blame.
    const QStringList recipeColumns{"Number", "Description", "RecipeType1", "IngredNum1", "Quantity1"};
    // The limits come from the bytes: the type has one bit, the number four digits and the
    // quantity six, so 1000.0 would need the seven digits of 1000000 thousandths.
    expectRefused(recipes, recipeColumns, {
        {"an item type of 2", {1, "X", 2, 12, 1.0}, "RecipeType1"},
        {"an item number of five digits", {1, "X", 0, 10000, 1.0}, "IngredNum1"},
        {"a quantity of 1000", {1, "X", 0, 12, 1000.0}, "Quantity1"},
        {"a negative quantity", {1, "X", 0, 12, -1.0}, "Quantity1"},
        {"a quantity finer than thousandths", {1, "X", 0, 12, 0.0015}, "Quantity1"},
    });
    // 0.0101 is 1.01 hundredths and would be rounded to 0.01 without the check for finer parts.
    // 1000.0 has no decimals at all and fails on its size, 1000000 in a field of six digits.
    expectRefused(tares, {"TareNumber", "Tare"}, {
        {"a third decimal", {1, 1.234}, "Tare"},
        {"a fourth decimal past whole hundredths", {1, 0.0101}, "Tare"},
        {"1000", {1, 1000.0}, "Tare"},
        {"a negative tare", {1, -0.5}, "Tare"},
    });
}

TEST_F(Sam4sListFilesTest, TheFactoryRowsFillAnEmptyTableOnly)
{
    const auto defaults = [&](tEcrPrgSam4s7000& prg, const QStringList& columns) {
        auto table = tableOf(prg, columns, {});
        table->open();
        prg.InsertDefaults(*table);
        // The second call finds the rows of the first and must add none; otherwise the counts
        // below would double, 10 recipes becoming 20.
        prg.InsertDefaults(*table);
        return ReadRows(*table, columns);
    };
    const Rows recipeRows = defaults(recipes, {"Number", "Description", "RecipeType20", "IngredNum20", "Quantity20"});
    ASSERT_EQ(recipeRows.size(), 10);
    // Description comes back null because the defaults never set it. Item 20 is the one looked at,
    // so a fill that stopped short would show.
    EXPECT_EQ(recipeRows[9], (QVariantList{10, QVariant(), 0, 0, 0}));
    EXPECT_EQ(defaults(shifts, {"Number", "Start", "End", "Enable"}),
              (Rows{{1, QTime(0, 0), QTime(23, 59), true},
                    {2, QTime(0, 0), QTime(0, 0), false},
                    {3, QTime(0, 0), QTime(0, 0), false},
                    {4, QTime(0, 0), QTime(0, 0), false},
                    {5, QTime(0, 0), QTime(0, 0), false}}));
    const Rows tareRows = defaults(tares, {"TareNumber", "Tare"});
    ASSERT_EQ(tareRows.size(), 20);
    EXPECT_EQ(tareRows[19], (QVariantList{20, 0}));
    const Rows periodRows = defaults(periods, {"Number", "Start", "End", "Activate"});
    ASSERT_EQ(periodRows.size(), 48);
    EXPECT_EQ(periodRows[0], (QVariantList{1, QTime(0, 0), QTime(0, 29), true}));
    EXPECT_EQ(periodRows[1], (QVariantList{2, QTime(0, 30), QTime(0, 59), true}));
    EXPECT_EQ(periodRows[47], (QVariantList{48, QTime(23, 30), QTime(23, 59), true}));
    // Starts at 1 because the first period has none before it. Ends are inclusive, so one minute
    // is added: 00:29 plus 60 seconds must equal the next start, 00:30.
    for (int i = 1; i < 48; ++i)
        EXPECT_EQ(periodRows[i][1].toTime(), periodRows[i - 1][2].toTime().addSecs(60)) << "no gap before period " << i + 1;
}

TEST_F(Sam4sListFilesTest, ASaveGivesBackTheTextsOnlyThePcKeeps)
{
    // Both rows have a description, so the test can tell a text kept for a changed tare from one
    // kept for an unchanged tare.
    auto table = tableOf(tares, {"TareNumber", "Description", "Tare"}, {{1, "BOWL", 0.25}, {2, "CUP", 1.5}});
    const QList<QByteArray> blocks = sent(tares, *table);
    ASSERT_EQ(blocks.size(), 1);
    // Seven bytes come before the records, the third being 23 hex, which equals file number 35.
    // Then 00 02 50 is 0.25 and 00 15 00 is 1.5; neither description is among the bytes.
    EXPECT_EQ(blocks[0].toHex(' '), "01 00 23 00 00 01 00 00 02 50 00 15 00");
    // the register sends tare 2 back changed
    QByteArray changed = blocks[0];
    // Tare 2 begins at 7 + 3 = 10. The new bytes 00 02 00 read as 00020 hundredths, so 0.2.
    changed.replace(10, 3, QByteArray::fromHex("000200"));
    receive(tares, *table, {RegisterFrame(changed)});
    // The tare follows the register while CUP stays, though the received block has no text in it.
    EXPECT_EQ(ReadRows(*table, {"TareNumber", "Description", "Tare"}), (Rows{{1, "BOWL", 0.25}, {2, "CUP", 0.2}}));
}
