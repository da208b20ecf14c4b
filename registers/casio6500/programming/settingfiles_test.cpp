// The Casio 6500 server, server parameter and tax files: names and numbers, records worked
// out character by character at the edges of their fields (the server's fixed digits, the
// tax break points as steps ending in FF or FFFF), the values they cannot hold refused by
// name, and the tax table's new rows.
#include "registers/casio6500/programming/settingfiles.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "registers/casio6500/testing/casio6500files.h"
#include "platform/table/table.h"

namespace casio6500settingfilestest {

// Builds all 50 GLU columns from the few a test cares about, with 0 for the others, so an expected
// row names every column.
ColumnValues glus(const QMap<int, int>& set)
{
    ColumnValues values;
    for (int n = 1; n <= 50; ++n)
        values.append({QStringLiteral("GLU%1").arg(n), set.value(n, 0)});
    return values;
}

// Pads the list with zeros to all 73 columns, which is also how DecodeRecord fills the columns
// after the end of a list. The names count from 1 and the list from 0, hence n - 1.
ColumnValues breakPoints(const QList<qint64>& points)
{
    ColumnValues values;
    for (int n = 1; n <= 73; ++n)
        values.append({QStringLiteral("BreakPoint%1").arg(n), n <= points.size() ? points[n - 1] : 0});
    return values;
}

TEST(Casio6500SettingFiles, NamesNumbersAndSizes)
{
    tEcrPrgCasio6500SetMenu servers;
    tEcrPrgCasio6500SpecialChar parameters;
    tEcrPrgCasio6500TaxTable taxes;
    // Each line gives the program number, file number, record size, records per block and number
    // of columns. The server's 59 are 50 GLU columns and 9 others; the tax table's 79 are 73 break
    // points and 6 others, so the six zeros do not count as a column.
    casio6500test::ExpectFileFacts({
        {servers, "Server", 7, 81, 256, 3, 59},
        {parameters, "Srv Parameters", 7, 193, 124, 1, 169},
        {taxes, "Tax Table", 7, 214, 178, 4, 79},
    });
    EXPECT_EQ(taxes.GetBlockOverhead(), 0);
    EXPECT_TRUE(taxes.GetFieldDefs()[0].required) << "Number";
}

TEST(Casio6500SettingFiles, ServerRecordsKeepTheFixedDigits)
{
    tEcrPrgCasio6500SetMenu servers;
    // The pieces follow the record: number, code, drawer, fixed digits and rate fill 34
    // characters, then come 50 GLU numbers of four, the flags with bit 1 set for Reg, IRC,
    // terminal and name.
    const QByteArray first = QByteArray("9999" "1234" "03" "000001000199999999" "001234") + "0001"
                             + QByteArray("0000").repeated(48) + "9999" + "02" "AB" "01" "SERVER NAME 1234";
    const QByteArray second = QByteArray("0001" "0000" "0F" "000001000199999999" "999999") + QByteArray(200, '0')
                              + "04" "00" "FF" + QByteArray("JO").leftJustified(16, ' ');
    ASSERT_EQ(first.size(), 256);
    ASSERT_EQ(second.size(), 256);
    // Differs from the first record only in characters 8 to 27. It is compared in the decoding
    // direction alone, because writing the row gives 03 and the usual fixed digits again.
    QByteArray otherDigits = first;
    otherDigits.replace(8, 20, "F3" "123456789012345678");   // the high bits and the fixed digits are not read
    ColumnValues row = ColumnValues{{"CashierNumber", 9999}, {"Name", "SERVER NAME 1234"}, {"Code", 1234},
                                    {"Drawer", 3},           {"Rate", 12.34}}
                       + glus({{1, 1}, {50, 9999}})
                       + ColumnValues{{"Reg", true}, {"IndClkZ1", false}, {"IRC", 0xAB}, {"TerminalNumber", 1}};
    ExpectGoldenRecords(servers, {
        {"Drawer 3, Reg set", first, row},
        {"Drawer 15, IndClkZ1 set",
         second,
         ColumnValues{{"CashierNumber", 1}, {"Name", QString("JO").leftJustified(16)}, {"Code", 0}, {"Drawer", 15},
                      {"Rate", 9999.99}}
             + glus({}) + ColumnValues{{"Reg", false}, {"IndClkZ1", true}, {"IRC", 0}, {"TerminalNumber", 0xFF}}},
        {"bits 4 to 7 and the fixed digits are not read", otherDigits, row, GoldenWay::DecodeOnly},
    });
}

TEST(Casio6500SettingFiles, TaxBreakPointsAreStepsEndingInAMarker)
{
    tEcrPrgCasio6500TaxTable taxes;
    // Gives the columns before the break points. Number is 0 in each expected row, since it comes
    // from the record's index and not from its characters.
    const auto head = [](int type, double rate, double cycle, double lower, double initial) {
        return ColumnValues{{"Number", 0}, {"Type", type}, {"Rate", rate}, {"Cycle", cycle}, {"LowerLimit", lower},
                            {"InitialTax", initial}};
    };
    // With a lower limit of 0, the points 1 to 36 are all one step of 0001 apart and fill every
    // place type 3 has, so no marker is written.
    QList<qint64> ascending;
    for (int n = 1; n <= 36; ++n)
        ascending << n;
    // In the type 2 record the lower limit is 10 hundredths, so 05 gives 15 and 99, the largest
    // step, gives 114; 71 markers complete the 73 steps. The first type 3 record starts from the
    // largest lower limit, 99999999, to show that the break points themselves may exceed eight
    // digits as long as each step fits in four.
    ExpectGoldenRecords(taxes, {
        {"type 0 keeps no break points", QByteArray("00" "00000000" "0000" "00000000" "0000" "000000") + QByteArray(146, '0'),
         head(0, 0, 0, 0, 0) + breakPoints({})},
        {"type 2: steps from the lower limit, FF from the first 0",
         QByteArray("02" "00082500" "0100" "00000010" "0001" "000000") + "05" "99" + QByteArray("FF").repeated(71),
         head(2, 8.25, 1.00, 0.10, 0.01) + breakPoints({15, 114})},
        {"type 3: FFFF from the first 0, two zeros last",
         QByteArray("03" "99999999" "9999" "99999999" "9999" "000000") + "0001" "9999" + QByteArray("FFFF").repeated(34) + "00",
         head(3, 9999.9999, 99.99, 999999.99, 99.99) + breakPoints({99999999 + 1, 99999999 + 1 + 9999})},
        {"type 3: all 36 steps", QByteArray("03" "00000000" "0000" "00000000" "0000" "000000") + QByteArray("0001").repeated(36) + "00",
         head(3, 0, 0, 0, 0) + breakPoints(ascending)},
    });

    // A record of 178 zeros is enough here: the index of 4 passed in must come out as Number,
    // whatever the characters say.
    RecordRow row = taxes.NewRow();
    int offset = 0;
    taxes.DecodeRecord(row, QByteArray("00") + QByteArray(176, '0'), offset, 4);
    EXPECT_EQ(row.value("Number").toInt(), 4) << "numbered by its place in the file";
}

TEST(Casio6500SettingFiles, ValuesTheRecordsCannotHoldAreRefusedByName)
{
    tEcrPrgCasio6500SetMenu servers;
    tEcrPrgCasio6500TaxTable taxes;
    // Most values lie just past a limit: 16 needs a fifth bit, 256 a third hex digit, and a tax
    // Rate of 10000.0 becomes nine digits once scaled by ten thousand. The BreakPoint cases cover
    // a type without steps, a step of 100, a decrease, a value after the list has ended, a column
    // beyond the 36 of type 3 and a step of 10000.
    casio6500test::ExpectRefusedByName({
        {servers, "CashierNumber", {{"CashierNumber", 10000}}},
        {servers, "Drawer", {{"Drawer", 16}}},
        {servers, "Rate", {{"Rate", 10000.0}}},
        {servers, "GLU50", {{"GLU50", 10000}}},
        {servers, "IRC", {{"IRC", 256}}},
        {servers, "Name", {{"Name", QString(QChar(0x20AC))}}},
        {taxes, "Type", {{"Type", 4}}},
        {taxes, "Rate", {{"Type", 0}, {"Rate", 10000.0}}},
        {taxes, "Cycle", {{"Type", 0}, {"Cycle", 100.0}}},
        {taxes, "BreakPoint1", {{"Type", 0}, {"BreakPoint1", 5}}},
        {taxes, "BreakPoint1", {{"Type", 2}, {"LowerLimit", 0.10}, {"BreakPoint1", 110}}},
        {taxes, "BreakPoint2", {{"Type", 2}, {"BreakPoint1", 50}, {"BreakPoint2", 40}}},
        {taxes, "BreakPoint4", {{"Type", 2}, {"BreakPoint1", 1}, {"BreakPoint2", 2}, {"BreakPoint4", 3}}},
        {taxes, "BreakPoint37", {{"Type", 3}, {"BreakPoint37", 1}}},
        {taxes, "BreakPoint1", {{"Type", 3}, {"BreakPoint1", 10000}}},
    });
}

class Casio6500TaxRows : public EcrTestBed {};

TEST_F(Casio6500TaxRows, NewRowsAreZeroAndNumberedPastTheHighest)
{
    tEcrPrgCasio6500TaxTable taxes;
    // The table starts with a single row numbered 4, so a numbering that merely counted rows would
    // give 2 and fail.
    auto table = FilePrgTable(taxes, dataFolder(), {"Number"}, {{4}});
    table->open();
    // The second round shows that the row posted in the first is taken into account: 4 leads to 5,
    // and 5 to 6.
    for (int expected : {5, 6}) {
        table->append();
        taxes.InsertDefaults(*table);
        table->post();
        EXPECT_EQ(table->value("Number").toInt(), expected);
        EXPECT_EQ(table->value("Type").toInt(), 0);
        EXPECT_EQ(table->value("BreakPoint73").toInt(), 0);
        // Checked for null separately, because toInt() gives 0 for a null value too and would not
        // tell the two apart.
        EXPECT_FALSE(table->value("LowerLimit").isNull());
    }
    table->close();
}

}  // namespace casio6500settingfilestest
