// The Sharp 600/700 grand totals and Z counters as the register sends them, worked by hand
// in both modes; the files are never sent.
#include "registers/sharp600/programming/totals.h"

#include "registers/sharp600/testing/sharp600filebed.h"

namespace {

// Totals left out are expected as 0, which matches the runs of zeros the records below carry after
// GT1.
ColumnValues totals(double gt1, double gt2 = 0, double gt3 = 0, double train = 0, double balance = 0)
{
    return {{"GT1", gt1}, {"GT2", gt2}, {"GT3", gt3}, {"TrainGT", train}, {"BalanceGT", balance}};
}

class Sharp600TotalsTest : public Sharp600FileBed {};

TEST_F(Sharp600TotalsTest, GrandTotalsAndTheirSigns)
{
    // One total in text: 13 digits and a sign character, all "0".
    const QByteArray zero14 = QByteArray(14, '0');
    tEcrPrgSharp600CurrentGT gt;
    gt.TransferMode = 3;
    // In text only the final "D" makes an amount negative; "B" and "0" both give 123.45. The last
    // record puts a different value in each total, so a wrong offset shows up, and ends with the
    // largest amount 13 digits can hold.
    ExpectGoldenRecords(gt, {
        {"negative", "0000000012345D" + zero14.repeated(4), totals(-123.45), GoldenWay::DecodeOnly},
        {"positive", "00000000123450" + zero14.repeated(4), totals(123.45), GoldenWay::DecodeOnly},
        {"B is no sign here", "0000000012345B" + zero14.repeated(4), totals(123.45), GoldenWay::DecodeOnly},
        {"all five", "00000000000010" "00000000000020" "0000000000003D" "00000000000040" "99999999999990",
         totals(0.01, 0.02, -0.03, 0.04, 99999999999.99), GoldenWay::DecodeOnly},
    });
    tEcrPrgSharp700ConsolidatedGT consolidated;
    consolidated.TransferMode = 2;
    // In binary the sign is the low half of the seventh byte, and here both D and 1 mean negative.
    // The 28 zero bytes are the other four totals.
    ExpectGoldenRecords(consolidated, {
        {"negative", QByteArray::fromHex("0000000012345D") + QByteArray(28, '\0'), totals(-123.45), GoldenWay::DecodeOnly},
        {"negative, 1", QByteArray::fromHex("00000000123451") + QByteArray(28, '\0'), totals(-123.45), GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(gt.GetPrgName(), "Current GTs");
    EXPECT_EQ(consolidated.GetPrgName(), "Consolidated GTs");
    EXPECT_EQ(consolidated.GetFileNumber(), 198);
    EXPECT_EQ(consolidated.GetPrgNumber(), 17);
    EXPECT_EQ(tEcrPrgSharp600ConsolidatedGT().GetPrgNumber(), 2);
    EXPECT_EQ(gt.GetCapabilities() & kCapSend, 0);
}

TEST_F(Sharp600TotalsTest, ZCountersInBothModes)
{
    ColumnValues counters;
    const char* names[] = {"TransZ1", "TransConsZ1", "Server", "Hourly", "Plu",   "Glu",
                           "TransZ2", "TransConsZ2", "Daily",  "DeptZ1", "DeptZ2"};
    QByteArray digits;
    // Counter n holds the value n in four digits, so 11 becomes "0011" and a counter read from a
    // neighbour's place gives a wrong number.
    for (int n = 1; n <= 11; ++n) {
        counters.append({names[n - 1], n});
        digits += QByteArray::number(n).rightJustified(4, '0');
    }
    tEcrPrgSharp600CurrentZ z;
    z.TransferMode = 3;
    // 2 + 44 + 6 characters make 52, twice the 26 bytes of the binary record. The "x" characters
    // are no digits and stand where nothing may be read.
    ExpectGoldenRecords(z, {{"two characters ahead, six behind", "xx" + digits + "xxxxxx", counters, GoldenWay::DecodeOnly}});
    tEcrPrgSharp700CurrentZ z700;
    z700.TransferMode = 2;
    // The same 44 digits packed give 22 bytes; the four EE bytes fill the unread end.
    ExpectGoldenRecords(z700, {{"binary", QByteArray::fromHex(digits) + QByteArray(4, '\xEE'), counters, GoldenWay::DecodeOnly}});

    // a save over a serial line: the record follows the block's last-block mark
    z.TransferMode = 3;
    // The header block carries the file number in hexadecimal: 00C8 is 200.
    receive(z, {sharp::dataBlock("0/HDR1/00C8" + QByteArray(174, '0')),
                sharp::dataBlock("00000001A01" + digits + "00000000")});
    // Checking the first and the last counter shows a shift at either end of the record.
    EXPECT_EQ(rowsOf(z, {"TransZ1", "DeptZ2"}), (Rows{{1, 11}}));
}

TEST_F(Sharp600TotalsTest, EmptyTablesGetOneRowOfZeros)
{
    tEcrPrgSharp600CurrentGT gt;
    auto gtTable = tableOf(gt, {"GT1"}, {});
    gtTable->open();
    gt.InsertDefaults(*gtTable);
    // A second call must not add another row to a table that already has one.
    gt.InsertDefaults(*gtTable);
    EXPECT_EQ(ReadRows(*gtTable, {"GT1", "GT2", "GT3", "TrainGT", "BalanceGT"}), (Rows{{0.0, 0.0, 0.0, 0.0, 0.0}}));
    tEcrPrgSharp600CurrentZ z;
    auto zTable = tableOf(z, {"TransZ1"}, {});
    zTable->open();
    z.InsertDefaults(*zTable);
    EXPECT_EQ(ReadRows(*zTable, {"TransZ1", "DeptZ2"}), (Rows{{0, 0}}));
}

} // namespace
