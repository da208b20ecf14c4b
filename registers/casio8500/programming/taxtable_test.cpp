/*
 * Checks the tax table file against records written out by hand, then through a real table. The
 * first test compares bytes and column values, the spec's numbers and the values a save to the
 * register must refuse. The second fills an empty table with its defaults, sends it and reads the
 * sent records back. taxRow and zeros keep the cases short by supplying all that a case does not
 * name.
 */
#include "registers/casio8500/programming/taxtable.h"

#include "registers/casio8500/testing/casio8500files.h"

using namespace casio8500test;

namespace {

// A full row of zeros with the columns in set replaced. Number is left out, as the record has no
// bytes for it.
ColumnValues taxRow(ColumnValues set)
{
    ColumnValues row = {{"Rate", 0}, {"MaxTableAmount", 0}, {"Rounding", 0}, {"Singapore", false}, {"Type", 0},
                        {"SumCyclic", 0}, {"NumCyclic", 0}, {"SumNonCyclic", 0}};
    for (int n = 1; n <= 60; ++n)
        row.append({QStringLiteral("ActualValues%1").arg(n), 0});
    // Only columns already in the row are replaced; a name it does not hold is passed over, so a
    // new field has to be added to the list above first.
    for (const auto& [column, value] : set)
        for (auto& entry : row)
            if (entry.first == column)
                entry.second = value;
    return row;
}

QByteArray zeros(int n) { return QByteArray(n, '\0'); }

}  // namespace

TEST(Casio8500TaxTable, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio8500TaxTable tax;
    // Each record comes to 74 bytes; the first is 15 written bytes, 58 zeros and the closing 99 of
    // ActualValues60. In the second, 0099 leaves ActualValues1 at 0 and puts 99 in ActualValues2,
    // which catches a shift by one byte.
    ExpectGoldenRecords(tax, {
        {"8.25 %, round up, Singapore", hex("00082500" "9999" "90" "42" "1234" "0005" "9999" "01") + zeros(58) + hex("99"),
         taxRow({{"Rate", 8.25}, {"MaxTableAmount", 99.99}, {"Rounding", 2}, {"Singapore", true}, {"Type", 2},
                 {"SumCyclic", 1234}, {"NumCyclic", 5}, {"SumNonCyclic", 9999}, {"ActualValues1", 1},
                 {"ActualValues60", 99}})},
        {"top rate, round off", hex("99999999" "0001" "50" "05") + zeros(6) + hex("0099") + zeros(58),
         taxRow({{"Rate", 9999.9999}, {"MaxTableAmount", 0.01}, {"Rounding", 1}, {"Type", 5}, {"ActualValues2", 99}})},
        {"round up to 2 places", hex("00000001" "0000" "99" "00") + zeros(66),
         taxRow({{"Rate", 0.0001}, {"Rounding", 3}})},
        // a rounding byte of the register's own stays as it came, both ways
        {"rounding byte 25", hex("00000000" "0000" "25" "03") + zeros(66), taxRow({{"Rounding", 25}, {"Type", 3}})},
    });
    EXPECT_EQ(tax.GetFileCodeText(), "0025");
    EXPECT_EQ(tax.GetPrgNumber(), 25);
    EXPECT_EQ(tax.GetHeaderSize(), 71);
    EXPECT_EQ(tax.GetCapabilities(), 55);
    EXPECT_EQ(tax.GetFileDescriptor(), hex("210019000d0d00005e045f026001610162026302640265" "0a660a670a680a690a6a0a"
                                           "460019010001" "004a" "00010005"));
    // One bad value a row, mostly the first that needs a digit too many: a Rate of 10000 with four
    // decimals takes nine digits where four bytes hold eight. Type stops at 9 because the tens
    // digit of its byte belongs to Singapore.
    ExpectRefused(tax, {{{"Rate", 10000.0}}, {{"MaxTableAmount", 100.0}}, {{"Rounding", 50}}, {{"Rounding", 90}},
                        {{"Rounding", 99}}, {{"Rounding", 100}}, {{"Rounding", -1}}, {{"Type", 10}},
                        {{"SumCyclic", 10000}}, {{"NumCyclic", -1}}, {{"ActualValues1", 100}},
                        {{"ActualValues60", 100}}});
}

// A suite name of its own, since GoogleTest does not let TEST and TEST_F share one.
class Casio8500TaxTables : public EcrTestBed {};

// The register's five tables go into an empty table only; a table that holds some keeps them.
TEST_F(Casio8500TaxTables, DefaultsFillAnEmptyTableOnly)
{
    tEcrPrgCasio8500TaxTable tax;
    EXPECT_FALSE(tax.DefaultsPerRecord());
    auto table = FilePrgTable(tax, dataFolder(), {}, {});
    table->open();
    tax.InsertDefaults(*table);
    // The second call meets the five rows of the first and must add none.
    tax.InsertDefaults(*table);
    table->close();
    EXPECT_EQ(ReadRows(*table, {"Number", "Rate", "Rounding", "Singapore", "ActualValues60"}),
              (Rows{{1, 0, 0, false, 0}, {2, 0, 0, false, 0}, {3, 0, 0, false, 0}, {4, 0, 0, false, 0},
                    {5, 0, 0, false, 0}}));

    // sent and saved back, the five come back as they went
    const QStringList columns{"Number", "Rate", "Rounding", "Type", "Singapore"};
    QList<QByteArray> out = SendTable(tax, *table, dataFolder() + "/tax.wrk");
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].size(), 18 + 46 + 5 * 74);
    // Drops the 18 bytes of common header and the 46 of the descriptor, leaving the 370 bytes of
    // the five records. Number is not among them, so the comparison below also shows that records
    // are numbered by their place.
    out[0] = out[0].mid(18 + 46);
    EXPECT_EQ(receiveBlocks(tax, dataFolder(), columns, out), ReadRows(*table, columns));
}
