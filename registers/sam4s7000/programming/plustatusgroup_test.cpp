// The PLU status group file against the register's bytes: every field at its place and
// edges, the groups numbered by their place across blocks, the defaults of a new group, and
// the values the record cannot hold refused naming row and field.
#include "registers/sam4s7000/programming/plustatusgroup.h"

#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sstatusgrouptest {

// Every column the record fills, off and 0, with `changes` over them.
ColumnValues statusGroup(const ColumnValues& changes)
{
    // The name is one space, not empty, to agree with the 20 that opens blankStatusGroup.
    // DeptNumber is 1 because a lone record is the first in the file.
    ColumnValues values{{"DeptNumber", 1}, {"Description", " "}};
    tEcrPrgSam4s7000PLUStatusGroup prg;
    // Taking the columns from the spec keeps the expected rows complete when a field is added to
    // the record.
    for (const FieldSpec& f : prg.Spec()->layout.fields) {
        // DeptNumber and Description are in the list already, and LinkGroup1 has no bytes to
        // compare.
        if (!f.inRecord() || f.codec == Codec::Text)
            continue;
        values.append({f.name(), f.type == FieldType::Boolean ? QVariant(false) : QVariant(0)});
    }
    // A change replaces the value in place, so a column appears once and not with two values. A
    // column the record lacks, such as LinkGroup1, is added at the end.
    for (const auto& [column, value] : changes) {
        const auto at = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; });
        if (at == values.end())
            values.append({column, value});
        else
            at->second = value;
    }
    return values;
}

// A record of an unnamed group with nothing set.
QByteArray blankStatusGroup()
{
    // One byte for the space and 40 zeros make the full 41. The name is filled up with zero bytes,
    // not with spaces.
    return QByteArray(" ") + QByteArray(40, '\0');
}

// The test framework builds a new fixture for each test, so nothing prg keeps carries over from
// one test to the next.
class Sam4sStatusGroupTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000PLUStatusGroup prg;
};

}  // namespace sam4sstatusgrouptest

using namespace sam4sstatusgrouptest;

TEST_F(Sam4sStatusGroupTest, TheRecordIsTheRegistersBytes)
{
    // The first two cases split the flags of a byte between them: in byte 12 the first sets bits 6
    // and 0 (41) and the second bits 5, 4, 2 and 1 (36), so a flag at a wrong bit shows. Numbers
    // are BCD, hence 0250 for 250. The last case only decodes: 88 is bits 7 and 3, and AB adds
    // bits 5, 1 and 0, none of which has a field in byte 19, so encoding could not give those
    // bytes back.
    ExpectGoldenRecords(prg, {
        {"every byte used",
         QByteArray::fromHex("464F4F44" "0000000000000000"   // FOOD
                             "41"      // Taxable1, Taxable6
                             "42"      // PluStatus 1 (bit 6), Sign 1 (bit 1)
                             "01"      // Stock
                             "37"      // Promo, Waste, Discount, Surcharge, Validation 1
                             "41"      // NonAdd 1, PrintKP4
                             "01"      // PrtRedOnKP
                             "77"      // the six print flags of byte 18
                             "54"      // AutoGrill, PrtRecptRed, PrtKP
                             "99" "31" "00" "12" "00"   // tare 99, colour 31, grill group 0, links 12 and 0
                             "9999" "0001"              // product-mix groups 9999 and 1
                             "12345678901234"           // linked PLU of 14 digits
                             "05" "00" "21" "0250"),    // KV group, donut tax, age 21, mix and match 250
         statusGroup({{"Description", "FOOD"}, {"Taxable1", true}, {"Taxable6", true}, {"PluStatus", 1}, {"Sign", 1},
                {"Stock", true}, {"Promo", true}, {"Waste", true}, {"Discount", true}, {"Surcharge", true},
                {"Validation", 1}, {"NonAdd", 1}, {"PrintKP4", true}, {"PrtRedOnKP", true}, {"PrtOnRecpt", true},
                {"PrtOnJournal", true}, {"DisplayOnScreen", true}, {"PrtOnGuestCheck", true},
                {"PrtPriceOnCheck", true}, {"RecptDetail", true}, {"AutoGrill", true}, {"PrtRecptRed", true},
                {"PrtKP", true}, {"TareTable", 99}, {"DisplayColor", 31}, {"LinkGroup2", 12}, {"PMixGroup1", 9999},
                {"PMixGroup2", 1}, {"LinkedPLU", 12345678901234.0}, {"KVGroup", 5}, {"AgeLimit", 21},
                {"MixMatchLink", 250}})},
        {"the other flag of each bit",
         QByteArray::fromHex("20" "0000000000000000000000"
                             "36" "34" "76" "40" "36" "76" "00" "00"
                             "0000000000" "00000000" "00000000000000" "00" "99" "00" "9999"),
         statusGroup({{"Taxable2", true}, {"Taxable3", true}, {"Taxable4", true}, {"Taxable5", true},
                {"SingleItem", true}, {"Condiment", true}, {"CompCondiment", 1},
                {"Gallon", true}, {"FoodStamp", true}, {"Scaleable", true}, {"AutoScale", true}, {"Memo", true},
                {"NegInventory", true},
                {"PrintKV", true}, {"PrintKP1", true}, {"PrintKP2", true}, {"PrintKP3", true},
                {"PrintKP5", true}, {"PrintKP6", true}, {"PrintKP7", true}, {"PrintKP8", true}, {"PrintKP9", true},
                {"CanadianDonutTax", 99}, {"MixMatchLink", 9999}})},
        {"bits 3 and 7 ignored, and the unused bits of byte 19",
         blankStatusGroup().replace(0, 1, "X").replace(12, 8, QByteArray::fromHex("88888888888888AB")),
         statusGroup({{"Description", "X"}}), GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(prg.GetRecordSize(), 41);
    EXPECT_EQ(prg.GetRecordsPerBlock(), 31);
    EXPECT_EQ(prg.GetFileNumber(), 65);
    // The spec names neither capabilities nor defaultsPerRecord, so this and the DefaultsPerRecord
    // check pin what the file gets by leaving them out.
    EXPECT_EQ(prg.GetCapabilities(), 55);
    EXPECT_EQ(prg.GetGroupName(), "PLU");
    EXPECT_TRUE(prg.DefaultsPerRecord());
    // 58 fields of the record plus DeptNumber and LinkGroup1, which stay on the PC.
    EXPECT_EQ(prg.GetFieldDefs().size(), 60);
}

TEST_F(Sam4sStatusGroupTest, TheThirtySecondGroupIsRecordZeroOfBlockTwo)
{
    const QStringList columns{"DeptNumber", "Description", "Sign"};
    Rows rows;
    // One group more than a block holds. Sign alternates with the number, so a record read at the
    // wrong place would show in the flags as well as in the name.
    for (int n = 1; n <= 32; ++n)
        rows << QVariantList{n, QStringLiteral("SG%1").arg(n), n % 2};
    auto table = tableOf(prg, columns, rows);
    const QList<QByteArray> blocks = sent(prg, *table);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].size(), 7 + 31 * 41);
    // The header counts records from 0, low byte first: block 1, file hex 41 (65), records 0 to
    // hex 1e (30). The second block has one record, so its first and last are both hex 1f (31).
    EXPECT_EQ(blocks[0].left(7).toHex(' '), "01 00 41 00 00 1e 00");
    EXPECT_EQ(blocks[1].left(7).toHex(' '), "02 00 41 1f 00 1f 00");
    // The name SG32 with its zero fill takes 12 bytes. The two after it are option bytes 12 and
    // 13, both 0 because 32 is even and leaves Sign off.
    EXPECT_EQ(blocks[1].mid(7, 14).toHex(' '), "53 47 33 32 00 00 00 00 00 00 00 00 00 00");

    QList<QByteArray> frames;
    for (const QByteArray& block : blocks)
        frames << RegisterFrame(block);
    // Starts again from an empty table, so the numbers read back can come only from the place of
    // each record: record 31 becomes group 32.
    table = tableOf(prg, columns, {});
    receive(prg, *table, frames);
    EXPECT_EQ(ReadRows(*table, columns), rows);
}

TEST_F(Sam4sStatusGroupTest, ANewGroupTakesTheNextNumberAndTheListedFlags)
{
    const QStringList columns{"DeptNumber", "Description", "Promo", "PrtOnRecpt", "RecptDetail", "Taxable1", "Stock",
                              "PluStatus", "LinkedPLU", "MixMatchLink", "LinkGroup1"};
    // Group 1 has the listed flags off and LinkGroup1 at 3, which shows that the defaults of a new
    // row leave an existing one alone.
    auto table = tableOf(prg, columns, {{1, "SG1", false, false, false, false, false, 0, 0, 0, 3}});
    table->open();
    table->append();
    // Runs between append and post because the defaults go into the row being inserted. With one
    // row in the table the number becomes 2.
    prg.InsertDefaults(*table);
    table->post();
    EXPECT_EQ(ReadRows(*table, columns),
              (Rows{{1, "SG1", false, false, false, false, false, 0, 0, 0, 3},
                    {2, QVariant(), true, true, true, false, false, 0, 0, 0, QVariant()}}));
}

TEST_F(Sam4sStatusGroupTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    const QStringList columns{"DeptNumber", "Description", "PluStatus", "TareTable", "PMixGroup1", "LinkedPLU"};
    // Each row breaks one limit and keeps the other values valid, so the refusal can only come
    // from the named field. The limits follow from two BCD digits a byte: 99 in one byte, 9999 in
    // two, 14 digits in seven.
    expectRefused(prg, columns, {
        {"a one-bit number of 2", {1, "A", 2, 0, 0, 0}, "PluStatus"},
        {"a tare table of three digits", {1, "A", 0, 100, 0, 0}, "TareTable"},
        {"a product-mix group of five digits", {1, "A", 0, 0, 10000, 0}, "PMixGroup1"},
        {"a linked PLU of 15 digits", {1, "A", 0, 0, 0, 123456789012345.0}, "LinkedPLU"},
        {"a linked PLU with a fraction, never sent rounded as PLU 3", {1, "A", 0, 0, 0, 2.6}, "LinkedPLU"},
        {"a negative tare table", {1, "A", 0, -1, 0, 0}, "TareTable"},
    });
}
