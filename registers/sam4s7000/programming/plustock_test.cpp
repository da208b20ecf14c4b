// The PLU stock files against the register's bytes: the quantity at each counter width and
// its edges, the record without an allocation, what no record holds refused naming row and
// field, and a save that changes only the quantity of the PLUs it names.
#include "registers/sam4s7000/programming/plustock.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4splustocktest {

QByteArray stockRecord(const char* code, const char* quantity)
{
    return QByteArray::fromHex(code) + QByteArray::fromHex(quantity);
}

const QStringList kStockColumns{"Number", "PLUCode", "Description", "Price1", "Stock", "MinStock"};

class Sam4sPluStockTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000PLUStock stock;
    tEcrPrgSam4s7000PLUStockMin minimum;
};

}  // namespace sam4splustocktest

using namespace sam4splustocktest;

TEST_F(Sam4sPluStockTest, TheQuantityFollowsTheCounterDigits)
{
    stock.SetCounterBytes(3);   // 6 counter digits
    EXPECT_EQ(stock.GetRecordSize(), 11);
    EXPECT_EQ(stock.GetRecordsPerBlock(), 118);
    ExpectGoldenRecords(stock, {
        {"-2.5", stockRecord("00000000000101", "0000250D"), {{"PLUCode", 101.0}, {"Stock", -2.5}}},
        {"the highest", stockRecord("99999999999999", "9999999C"), {{"PLUCode", 99999999999999.0}, {"Stock", 99999.99}}},
        {"none", stockRecord("00000000000007", "0000000C"), {{"PLUCode", 7.0}, {"Stock", 0.0}}},
        {"a sign nibble of A to F but D reads positive", stockRecord("00000000000007", "0000010F"),
         {{"PLUCode", 7.0}, {"Stock", 0.1}}, GoldenWay::DecodeOnly},
    });
    minimum.SetCounterBytes(4);   // 8 counter digits
    EXPECT_EQ(minimum.GetRecordSize(), 12);
    ExpectGoldenRecords(minimum, {
        {"12345.67", stockRecord("00000000000101", "001234567C"), {{"PLUCode", 101.0}, {"MinStock", 12345.67}}},
    });
    EXPECT_EQ(stock.GetFileNumber(), 81);
    EXPECT_EQ(minimum.GetFileNumber(), 68);
    EXPECT_EQ(stock.GetFieldDefs(), tEcrPrgSam4s7000PLU().GetFieldDefs()) << "the PLU table's columns";
}

TEST_F(Sam4sPluStockTest, AMachineWithoutAllocationSendsTwelveByteRecords)
{
    EXPECT_EQ(stock.GetRecordSize(), 12);
    EXPECT_EQ(minimum.GetRecordSize(), 12);
    EXPECT_EQ(stock.GetRecordsPerBlock(), 108);
}

TEST_F(Sam4sPluStockTest, AQuantityNoRecordHoldsIsRefusedNamingItsField)
{
    expectRefused(stock, kStockColumns, {
        {"a stock of ten digits", {1, 101, "TEA", 1.0, 10000000.0, 0.0}, "Stock"},
        {"a code of fifteen digits", {1, 1e15, "TEA", 1.0, 1.0, 0.0}, "PLUCode"},
        // never rounded to the hundredths the counter keeps
        {"a stock finer than hundredths", {1, 101, "TEA", 1.0, 0.006, 0.0}, "Stock"},
    });
    expectRefused(minimum, kStockColumns, {
        {"a minimum of ten digits", {1, 101, "TEA", 1.0, 0.0, -10000000.0}, "MinStock"},
    });
}

// A code too long for the register is quoted with every digit, as the PLU screen shows it,
// never in exponent form.
TEST_F(Sam4sPluStockTest, ACodeNoRecordHoldsIsQuotedWhole)
{
    auto table = tableOf(stock, kStockColumns, {{1, 1e15, "TEA", 1.0, 1.0, 0.0}});
    table->open();
    table->first();
    EXPECT_EQ(stock.CheckTableRow(*table), "PLUCode: 1000000000000000 is no code of 14 digits");
    // nor is a code with a fraction sent as another PLU's
    auto fraction = tableOf(stock, kStockColumns, {{1, 101.5, "TEA", 1.0, 1.0, 0.0}});
    fraction->open();
    fraction->first();
    EXPECT_EQ(stock.CheckTableRow(*fraction), "PLUCode: 101.5 is no code of 14 digits");
}

TEST_F(Sam4sPluStockTest, ASaveChangesOnlyTheQuantityOfThePlusItNames)
{
    stock.SetCounterBytes(3);
    auto table = tableOf(stock, kStockColumns,
                         {{1, 101, "COFFEE", 1.25, 5.0, 1.0}, {2, 102, "TEA", 0.99, 7.0, 2.0}});
    const QByteArray header = QByteArray::fromHex("01005100000100");
    receive(stock, *table,
            {RegisterFrame(header + stockRecord("00000000000101", "0000250D") + stockRecord("00000000000999", "0000300C"))});
    EXPECT_EQ(ReadRows(*table, kStockColumns),
              (Rows{{1.0, 101.0, "COFFEE", 1.25, -2.5, 1.0}, {2.0, 102.0, "TEA", 0.99, 7.0, 2.0}}))
        << "102 untouched, 999 passed over";

    // a block one byte long of its records fails the save and changes nothing
    try {
        receive(stock, *table, {RegisterFrame(header + stockRecord("00000000000102", "0000100C") + QByteArray(1, '\0'))});
        ADD_FAILURE() << "saved";
    } catch (const ERecMismatch&) {
    }
    EXPECT_EQ(ReadRows(*table, {"PLUCode", "Stock"}), (Rows{{101.0, -2.5}, {102.0, 7.0}}));
}
