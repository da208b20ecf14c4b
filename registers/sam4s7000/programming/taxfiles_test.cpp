// The tax table and tax option files against the register's bytes: absolute breaks out as
// steps with their two sums, steps back in as running sums, only the counted breaks, every
// field at its edges, and what the records cannot hold refused naming row and field.
#include "registers/sam4s7000/programming/taxfiles.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4staxfilestest {

// A tax record: bytes 0 to 10 as `head`, the step entries `steps` from 11 (the rest of the
// 100 entries zero), the two sums (3 bytes each) and the high hold (5 bytes).
QByteArray taxRecord(const char* head, const char* steps, const char* sums, const char* highHold)
{
    // fromHex skips characters that are no hex digits, so the steps may be written in groups with
    // spaces. The parts add up to the full record: 11 + 200 + 6 + 5 = 222 bytes.
    const QByteArray stepBytes = QByteArray::fromHex(steps);
    return QByteArray::fromHex(head) + stepBytes + QByteArray(200 - stepBytes.size(), '\0') +
           QByteArray::fromHex(sums) + QByteArray::fromHex(highHold);
}

// Tax 1 with every field 0 or off, all 100 breaks 0, then `changes`.
ColumnValues taxRow(const ColumnValues& changes)
{
    ColumnValues values{{"Number", 1}, {"Rate", 0}, {"Type", 0}};
    for (int n = 1; n <= 5; ++n)
        values.append({QStringLiteral("Taxable%1").arg(n), false});
    for (const char* column : {"FirstTaxAmt", "NoTaxAmt", "NumOfNoRepeat", "NumOfRepeat", "NoRepeatTtl", "RepeatTtl",
                               "HighHold"})
        values.append({QLatin1String(column), 0});
    for (int n = 0; n < 100; ++n)
        values.append({QStringLiteral("Break%1").arg(n), 0});
    // Each change must name a column listed above, because the search result is used without a
    // check for a miss. When a column is changed twice, the later value wins.
    for (const auto& [column, value] : changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

// In cents the untaxed amount and the breaks are 10, 22, 38, 55, 71 and 88, so the steps are 12,
// 16, 17, 16 and 17. The first two add up to 28 and the last three to 50.
const ColumnValues kFiveBreaks{{"NoTaxAmt", 0.10},   {"NumOfNoRepeat", 2}, {"NumOfRepeat", 3}, {"Break0", 0.22},
                               {"Break1", 0.38},     {"Break2", 0.55},     {"Break3", 0.71},   {"Break4", 0.88}};

// Puts `more` behind `values`, so that taxRow applies it last and it overrides what the shared
// values say.
ColumnValues with(ColumnValues values, const ColumnValues& more)
{
    return values + more;
}

// GoogleTest builds a new fixture for each test, so both file objects start without any block
// position left over from another test.
class Sam4sTaxFilesTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000TaxTable taxes;
    tEcrPrgSam4s7000TaxOption options;
};

}  // namespace sam4staxfilestest

using namespace sam4staxfilestest;

TEST_F(Sam4sTaxFilesTest, BreaksGoOutAsStepsWithTheirSumsAndComeBackAsAmounts)
{
    // The flag bytes can be checked by hand. In 31 (0011 0001), bit 5 is type 1, bit 4 Taxable1
    // and bit 0 Taxable4; in 46 (0100 0110), bit 6 makes type 2 and bits 2 and 1 are Taxable2 and
    // Taxable3. Taxable5 sits alone in the next byte as 40. Cases marked for one direction hold
    // data that would not survive the other, such as sums that disagree with the breaks.
    ExpectGoldenRecords(taxes, {
        {"by table: 8.25 %, taxable by 1, 4 and 5, two breaks and three repeating",
         taxRecord("008250" "31" "40" "0005" "0010" "02" "03", "0012 0016 0017 0016 0017", "000028" "000050",
                   "0000000000"),
         taxRow(with(kFiveBreaks, {{"Rate", 8.25}, {"Type", 1}, {"Taxable1", true}, {"Taxable4", true},
                                   {"Taxable5", true}, {"FirstTaxAmt", 0.05}, {"NoRepeatTtl", 0.28},
                                   {"RepeatTtl", 0.50}}))},
        {"VAT, taxable by 2 and 3, every amount at its largest",
         taxRecord("999999" "46" "00" "9999" "9999" "00" "00", "", "000000" "000000", "9999999999"),
         taxRow({{"Rate", 999.999}, {"Type", 2}, {"Taxable2", true}, {"Taxable3", true}, {"FirstTaxAmt", 99.99},
                 {"NoTaxAmt", 99.99}, {"HighHold", 99999999.99}})},
        {"a rate of 7.125 %", taxRecord("007125" "00" "00" "0000" "0000" "00" "00", "", "000000" "000000", "0000000000"),
         taxRow({{"Rate", 7.125}})},
        {"no non-repeating break: the first step counts as repeating",
         taxRecord("000000" "20" "00" "0000" "0100" "00" "02", "0050 9999", "000000" "010049", "0000000000"),
         taxRow({{"Type", 1}, {"NoTaxAmt", 1.00}, {"NumOfRepeat", 2}, {"Break0", 1.50}, {"Break1", 101.49},
                 {"RepeatTtl", 100.49}})},
        {"the table's own sums and breaks past the counts are not sent",
         taxRecord("000000" "20" "00" "0000" "0010" "02" "03", "0012 0016 0017 0016 0017", "000028" "000050",
                   "0000000000"),
         taxRow(with(kFiveBreaks, {{"Type", 1}, {"NoRepeatTtl", 12.0}, {"RepeatTtl", 3.0}, {"Break5", 5.0},
                                   {"Break99", 9.0}})),
         GoldenWay::EncodeOnly},
        {"counts of 0 leave every break 0 whatever the entries hold; the sums read as sent",
         taxRecord("000000" "20" "00" "0000" "0010" "00" "00", "0012 0016 9999", "001234" "000001", "0000000000"),
         taxRow({{"Type", 1}, {"NoTaxAmt", 0.10}, {"NoRepeatTtl", 12.34}, {"RepeatTtl", 0.01}}),
         GoldenWay::DecodeOnly},
        {"bits 7 and 3 of the flag byte, and bits of byte 4 but 6, are ignored",
         taxRecord("000000" "88" "BF" "0000" "0000" "00" "00", "", "000000" "000000", "0000000000"),
         taxRow({}), GoldenWay::DecodeOnly},
    });
    // Each count fits its own byte, so the declared fields decode without complaint and only the
    // total of 101 can cause the refusal.
    RecordRow row = taxes.NewRow();
    int offset = 0;
    EXPECT_THROW(taxes.DecodeRecord(row, taxRecord("000000" "20" "00" "0000" "0000" "60" "41", "", "000000" "000000",
                                                   "0000000000"),
                                    offset, 0),
                 ERecMismatch)
        << "60 and 41 breaks do not fit the record's 100";
    EXPECT_EQ(taxes.GetRecordSize(), 222);
    EXPECT_EQ(taxes.GetRecordsPerBlock(), 5);
    EXPECT_EQ(taxes.GetFileNumber(), 29);
    EXPECT_FALSE(taxes.DefaultsPerRecord());
    // The 15 leading fields and the 100 breaks.
    EXPECT_EQ(taxes.GetFieldDefs().size(), 115);
    EXPECT_EQ(taxes.GetPrgName(), "Tax Table");
}

TEST_F(Sam4sTaxFilesTest, TheSixFactoryTaxesGoOutAsTwoBlocksOfZeros)
{
    auto table = tableOf(taxes, {"Number"}, {});
    table->open();
    taxes.InsertDefaults(*table);
    // The second call must find the table filled and add nothing: six rows are expected below, not
    // twelve.
    taxes.InsertDefaults(*table);
    EXPECT_EQ(ReadRows(*table, {"Number", "Rate", "Type", "Taxable5", "NoTaxAmt", "Break99"}),
              (Rows{{1, 0.0, 0, false, 0.0, 0.0}, {2, 0.0, 0, false, 0.0, 0.0}, {3, 0.0, 0, false, 0.0, 0.0},
                    {4, 0.0, 0, false, 0.0, 0.0}, {5, 0.0, 0, false, 0.0, 0.0}, {6, 0.0, 0, false, 0.0, 0.0}}));
    table->close();
    const QList<QByteArray> blocks = sent(taxes, *table);
    // Six records at five to a block make one full block and one holding a single record.
    ASSERT_EQ(blocks.size(), 2);
    // The seven header bytes are the block number, the file number and the first and last record,
    // with the low byte first in the two-byte values: block 1, file 1D (29), records 0 to 4.
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("01001D00000400") + QByteArray(5 * 222, '\0')).toHex(' '));
    // Block 2 carries on at record 5, which is also its last, and is cut off after that one record
    // instead of being padded to five.
    EXPECT_EQ(blocks[1].toHex(' '), (QByteArray::fromHex("02001D05000500") + QByteArray(222, '\0')).toHex(' '));
}

TEST_F(Sam4sTaxFilesTest, TheBreaksComeBackFromTheRegistersFrames)
{
    const QStringList columns{"Number", "Type", "NoTaxAmt", "NumOfNoRepeat", "NumOfRepeat", "Break0", "Break1",
                              "Break2", "Break3", "Break4", "Break5", "NoRepeatTtl", "RepeatTtl"};
    // The sixth row holds 7.00 in Break5, although its counts of 2 and 3 cover Break0 to Break4
    // only. The sums are entered as 0 to show that they are not what goes out.
    Rows rows;
    for (int n = 1; n <= 6; ++n)
        rows << QVariantList{n, 1, 0.10, 2, 3, 0.22, 0.38, 0.55, 0.71, 0.88, n == 6 ? 7.0 : 0.0, 0.0, 0.0};
    auto table = tableOf(taxes, columns, rows);
    QList<QByteArray> frames;
    // What was sent is fed back as received frames, so both directions of the block handling take
    // part and not just those of a single record.
    for (const QByteArray& block : sent(taxes, *table))
        frames << RegisterFrame(block);
    auto back = tableOf(taxes, columns, {});
    receive(taxes, *back, frames);
    const Rows got = ReadRows(*back, columns);
    ASSERT_EQ(got.size(), 6);
    // This row is alone in the second block, so its number 6 also shows that the blocks before it
    // are counted: 5 * 1 + 0 + 1.
    EXPECT_EQ(got[5], (QVariantList{6, 1, 0.10, 2, 3, 0.22, 0.38, 0.55, 0.71, 0.88, 0.0, 0.28, 0.50}))
        << "the sixth break was not counted, so it was not sent; the sums are the register's";
}

TEST_F(Sam4sTaxFilesTest, TheTaxOptionsAreOneRecordNumberedOne)
{
    // In 03 40 00, bits 1 and 0 of the first byte are DispTaxStat and PrintTaxStat, and bit 6 of
    // the second is TaxAmtTender. In 57 (0101 0111), the rounding takes bits 6 and 5, which read
    // 10, so 2. The quantity is two decimal digits, so 99 is its largest value and goes out as 99.
    ExpectGoldenRecords(options, {
        {"the factory options", QByteArray::fromHex("034000") + QByteArray(30, '\0'),
         {{"Number", 1}, {"Rounding", 0}, {"Vat", false}, {"TaxableRJ", false}, {"DispTaxStat", true},
          {"PrintTaxStat", true}, {"TaxAmtTender", true}, {"TaxAmtSeperate", false}, {"TaxCombine", false},
          {"TaxExempt", false}, {"FoodStamp", false}, {"SubTtl", false}, {"ExemptQty", 0}}},
        {"every option on, always down, 99 exempt", QByteArray::fromHex("577799") + QByteArray(30, '\0'),
         {{"Number", 1}, {"Rounding", 2}, {"Vat", true}, {"TaxableRJ", true}, {"DispTaxStat", true},
          {"PrintTaxStat", true}, {"TaxAmtTender", true}, {"TaxAmtSeperate", true}, {"TaxCombine", true},
          {"TaxExempt", true}, {"FoodStamp", true}, {"SubTtl", true}, {"ExemptQty", 99}}},
    });
    EXPECT_EQ(options.GetRecordSize(), 33);
    EXPECT_EQ(options.GetFileNumber(), 4);
    EXPECT_FALSE(options.DefaultsPerRecord());

    auto table = tableOf(options, {"Number"}, {});
    table->open();
    options.InsertDefaults(*table);
    // The number is a column of the PC alone: the row holds 0 here and 1 in the records above, yet
    // the bytes sent are the same.
    EXPECT_EQ(ReadRows(*table, {"Number", "DispTaxStat", "PrintTaxStat", "TaxAmtTender", "Vat", "ExemptQty"}),
              (Rows{{0, true, true, true, false, 0}}))
        << "the factory row is numbered 0";
    table->close();
    const QList<QByteArray> blocks = sent(options, *table);
    ASSERT_EQ(blocks.size(), 1);
    // Leaves out the seven header bytes and compares the record alone.
    EXPECT_EQ(blocks[0].mid(7).toHex(' '), (QByteArray::fromHex("034000") + QByteArray(30, '\0')).toHex(' '));
}

TEST_F(Sam4sTaxFilesTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // The last entry of each case is the field the refusal has to name. Most values lie just past
    // a limit: 1000 % times 1000 needs seven digits where three bytes hold six, and 1.00 to 101.00
    // is a step of 10000 cents against 9999. The 100 non-repeating breaks would pass the rule on
    // the total, but not the one-byte count. 0.991 would round to a valid 0.99 and has to be
    // stopped before that.
    expectRefused(taxes, {"Number", "Rate", "Type", "NoTaxAmt", "NumOfNoRepeat", "NumOfRepeat", "Break0", "Break1",
                          "HighHold"}, {
        {"a rate of 1000 %", {1, 1000.0, 0, 0, 0, 0, 0, 0, 0}, "Rate"},
        {"a type of 4", {1, 0, 4, 0, 0, 0, 0, 0, 0}, "Type"},
        {"a negative untaxed amount", {1, 0, 0, -0.01, 0, 0, 0, 0, 0}, "NoTaxAmt"},
        {"100 non-repeating breaks", {1, 0, 1, 0, 100, 0, 0, 0, 0}, "NumOfNoRepeat"},
        {"60 and 41 breaks, more than the 100 the record holds", {1, 0, 1, 0, 60, 41, 0, 0, 0}, "NumOfRepeat"},
        {"a break below the one before it", {1, 0, 1, 0, 2, 0, 1.00, 0.50, 0}, "Break1"},
        {"a first break below the untaxed amount", {1, 0, 1, 0.10, 1, 0, 0.05, 0, 0}, "Break0"},
        {"a step above 99.99", {1, 0, 1, 0, 0, 2, 1.00, 101.00, 0}, "Break1"},
        {"a break finer than a cent, never rounded", {1, 0, 1, 0, 0, 2, 0.50, 0.991, 0}, "Break1"},
        {"a high hold of 11 digits", {1, 0, 0, 0, 0, 0, 0, 0, 1e10}, "HighHold"},
    });
    // 4 is 100 in binary, so keeping just its two low bits would silently send 0. A quantity of
    // 100 needs a third digit.
    expectRefused(options, {"Number", "Rounding", "ExemptQty"}, {
        {"a rounding of 4 (not its two low bits, 0)", {1, 4, 0}, "Rounding"},
        {"an exempt quantity of 100", {1, 0, 100}, "ExemptQty"},
    });
}
