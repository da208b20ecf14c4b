// The Sharp 600/700 tax table worked by hand in both modes: a rate, break tables of both
// kinds with their end marks (the register's FF00 and FFFF alike), the taxes a send needs
// and a fifth tax a save refuses.
#include "registers/sharp600/programming/taxtable.h"

#include "registers/sharp600/testing/sharp600filebed.h"

namespace {

// Breaks beyond the given list are filled with 0.0, so a row names all 73 BreakPoint columns. 73
// is also the number of bytes left for steps in a record: 89 less the 16 of the head.
ColumnValues taxRow(int number, int type, double rate, double cycle, double lower, const QList<double>& breaks)
{
    ColumnValues row{{"Number", number}, {"Type", type},        {"Rate", rate},
                     {"Cycle", cycle},   {"LowerLimit", lower}, {"InitialTax", 0.0}};
    for (int n = 1; n <= 73; ++n)
        row.append({QStringLiteral("BreakPoint%1").arg(n), breaks.value(n - 1, 0.0)});
    return row;
}

// The head of a record: type, rate, cycle, lower limit, initial tax, three zero bytes.
QByteArray head(const char* hex)
{
    // The digits given make 13 bytes (1 + 4 + 2 + 4 + 2); the three zero bytes bring the head to
    // 16, where the steps begin.
    return QByteArray::fromHex(hex) + QByteArray(3, '\0');
}

// Breaks at 1, 2, 3 and so on lie one dollar apart, so with a lower limit of 0 each becomes the
// same two-byte step, 0100.
QList<double> dollars(int count)
{
    QList<double> breaks;
    for (int n = 1; n <= count; ++n)
        breaks << n;
    return breaks;
}

class Sharp600TaxTest : public Sharp600FileBed {};

TEST_F(Sharp600TaxTest, RatesAndBreakTablesInBothModes)
{
    // Steps are differences, not amounts: from the lower limit 0.10 the breaks 0.21, 0.35 and 0.49
    // are 0.11, 0.14 and 0.14 away, sent as 11 14 14.
    const ColumnValues small = taxRow(1, 2, 8.25, 1.0, 0.10, {0.21, 0.35, 0.49});
    const QByteArray smallHead = head("02" "00082500" "0100" "00000010" "0000");
    const QByteArray fullSteps = QByteArray::fromHex(QByteArray("0100").repeated(36));
    const QByteArray largeHead = head("03" "00000000" "0500" "00000000" "0000");

    tEcrPrgSharp600TaxTable tax;
    tax.TransferMode = 2;
    // The step area is 73 bytes in every case, such as 3 steps + FF + 69 zeros. 36 two-byte steps
    // take 72 of them, so the full table has no end mark. FFFF is tried for decoding only, because
    // the encoder ends a binary list with a single FF.
    ExpectGoldenRecords(tax, {
        {"steps below a dollar", smallHead + QByteArray::fromHex("111414FF") + QByteArray(69, '\0'), small},
        {"a rate", head("01" "00082500" "0000" "00000000" "0000") + QByteArray(73, '\0'),
         taxRow(1, 1, 8.25, 0, 0, {})},
        {"36 dollar steps", largeHead + fullSteps + QByteArray(1, '\0'), taxRow(1, 3, 0, 5.0, 0, dollars(36))},
        {"two dollar steps", largeHead + QByteArray::fromHex("01000100FF") + QByteArray(68, '\0'),
         taxRow(1, 3, 0, 5.0, 0, dollars(2))},
        {"ended FFFF", largeHead + QByteArray::fromHex("0100FFFF") + QByteArray(69, '\0'), taxRow(1, 3, 0, 5.0, 0, dollars(1)),
         GoldenWay::DecodeOnly},
    });
    tax.TransferMode = 3;
    const auto ascii = [](const QByteArray& bytes) { return bytes.toHex().toUpper(); };
    // Here the unused steps are all marks: 3 + 70 one-byte places, or 2 + 34 two-byte places and
    // one byte left over. FF00 is tried for decoding only, since the encoder writes FFFF.
    ExpectGoldenRecords(tax, {
        {"steps below a dollar", ascii(smallHead) + "111414" + QByteArray("FF").repeated(70), small},
        {"36 dollar steps", ascii(largeHead + fullSteps) + "00", taxRow(1, 3, 0, 5.0, 0, dollars(36))},
        {"two dollar steps", ascii(largeHead) + "01000100" + QByteArray("FFFF").repeated(34) + "00",
         taxRow(1, 3, 0, 5.0, 0, dollars(2))},
        {"ended FF00", ascii(largeHead) + "0100FF00" + QByteArray(138, '0'), taxRow(1, 3, 0, 5.0, 0, dollars(1)),
         GoldenWay::DecodeOnly},
    });
}

TEST_F(Sharp600TaxTest, BreaksTheRegisterCannotHoldAreRefused)
{
    tEcrPrgSharp600TaxTable tax;
    // Apart from the value under test a row is kept acceptable, because CheckRow returns the first
    // fault it finds. The last case shows the digit limit: 1000000.00 is 100000000 cents, nine
    // digits where eight fit.
    const struct {
        ColumnValues row;
        const char* fault;
    } cases[] = {
        {taxRow(1, 4, 0, 0, 0, {}), "Type 4 is not between 0 and 3"},
        {taxRow(5, 1, 0, 0, 0, {}), "Table Only allows 4 Records: Number 5 is not between 1 and 4"},
        {taxRow(1, 2, 0, 0, 0, {0.5}), "Cycle 0: must enter a value for Cycle that is greater than 0"},
        {taxRow(1, 2, 0, 1.0, 0, {0.5, 1.5}), "BreakPoint2 1.5 is 1.00 above the amount before it; a type-2 table steps by "
                                            "less than 1.00"},
        {taxRow(1, 3, 0, 1.0, 0, {100.0}), "BreakPoint1 100 is 100.00 above the amount before it; a type-3 table steps by "
                                         "less than 100.00"},
        {taxRow(1, 2, 0, 1.0, 0, {0.5, 0, 0.7}), "BreakPoint3 0.7 follows an empty BreakPoint2; there can not be 0's "
                                               "between break points"},
        // a break finer than a cent would be sent as another amount
        {taxRow(1, 2, 0, 1.0, 0, {0.5, 0.805}), R"(BreakPoint2: "0.805" has more decimals than the register keeps (2))"},
        {taxRow(1, 1, -1.0, 0, 0, {}), "Rate -1 does not fit the register's 8 digits"},
        {taxRow(1, 1, 0, 0, 1000000.0, {}), "LowerLimit 1000000 does not fit the register's 8 digits"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tax.CheckRow(RowOf(tax.NewRow(), c.row)), c.fault);
}

TEST_F(Sharp600TaxTest, ASendNeedsAllFourTaxesAndASaveAFourthAtMost)
{
    tEcrPrgSharp600TaxTable tax;
    try {
        // EncodeDataRecords counts the rows before encoding them, so the gap at tax 3 is reported
        // as three taxes held, not as a missing number.
        sent(tax, {"Number", "Type"}, {{1, 0}, {2, 0}, {4, 0}});
        ADD_FAILURE() << "three taxes went to the register";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Tax Table: the register takes taxes 1 to 4 in turn; the table holds 3 of them");
    }
    const QList<QByteArray> blocks = sent(tax, {"Number", "Type"}, {{1, 0}, {2, 1}, {3, 0}, {4, 0}});
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].left(10), "/HDR1/00D6");
    EXPECT_EQ(blocks[1].left(10), "0000016401");   // 356 bytes from 0, the last block
    EXPECT_EQ(blocks[1].size(), 10 + 4 * 178);

    tax.TransferMode = 2;
    const QList<QByteArray> binary = sent(tax, {"Number", "Type"}, {{1, 0}, {2, 1}, {3, 0}, {4, 0}});
    ASSERT_EQ(binary.size(), 2);
    EXPECT_EQ(binary[1].left(4).toHex(), "00000164");   // the records right after the head
    // Byte 4 + 89 is the first of the second record, its type: tax 2 was given type 1.
    EXPECT_EQ(binary[1].mid(4 + 89, 1).toHex(), "01");
    receive(tax, registerAnswer(tax, binary));
    EXPECT_EQ(rowsOf(tax, {"Number", "Type"}), (Rows{{1, 0}, {2, 1}, {3, 0}, {4, 0}}));

    QList<QByteArray> five = registerAnswer(tax, binary);
    // A copy of the first record makes the block five whole records, so it passes DecodeBlock's
    // length check and fails only when DecodeRecord numbers the fifth.
    five[1] += five[1].left(89);
    try {
        receive(tax, five);
        ADD_FAILURE() << "a fifth tax was stored";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Tax Table: the register sent a tax 5; it has taxes 1 to 4");
    }
    // The refused save must leave the four taxes stored earlier as they were.
    EXPECT_EQ(rowsOf(tax, {"Number", "Type"}), (Rows{{1, 0}, {2, 1}, {3, 0}, {4, 0}}));
}

} // namespace
