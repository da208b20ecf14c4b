// The report line files against the register's bytes: a flag byte a line (printed bit 6, red
// bit 5) named by place from the standard line names, the factory names of the employee
// report, and the custom report's 21-byte lines.
#include "registers/sam4s7000/programming/reportlines.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sreportlinestest {

// The three files under test sit in the fixture, and googletest builds a new fixture for each
// test, so no block or row state carries over from one test to the next.
class Sam4sReportLinesTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000FinancialReport financial;
    tEcrPrgSam4s7000EmployeeReport employee;
    tEcrPrgSam4s7000CustomReport custom;
};

// A custom report line: the text in 17 bytes, then report, total and flag bytes.
QByteArray customLine(const QByteArray& text, const char* tail)
{
    // The zero padding brings the text up to 17 bytes, so the tail's four bytes start at byte 17:
    // "TP 15" takes 12 zeros, "NET SALES TODAY!!" none. A text longer than 17 characters would
    // push the tail out of its place.
    return text + QByteArray(17 - text.size(), '\0') + QByteArray::fromHex(tail);
}

}  // namespace sam4sreportlinestest

using namespace sam4sreportlinestest;

// Walks the two flag bits through their combinations. 0x60 is bits 6 and 5 together and 0x40 is
// bit 6 alone. 0x9F sets the six other bits and must read as neither; that case is decoded only,
// since its columns would be written back as 0x00.
TEST_F(Sam4sReportLinesTest, AFlagByteIsPrintedAndRed)
{
    ExpectGoldenRecords(financial, {
        {"printed and red", QByteArray::fromHex("60"),
         {{"Number", 1}, {"Description", "+PLU LVL1 TTL"}, {"Print", true}, {"Red", true}}},
        {"printed alone", QByteArray::fromHex("40"),
         {{"Number", 1}, {"Description", "+PLU LVL1 TTL"}, {"Print", true}, {"Red", false}}},
        {"neither", QByteArray::fromHex("00"),
         {{"Number", 1}, {"Description", "+PLU LVL1 TTL"}, {"Print", false}, {"Red", false}}},
        {"the other bits ignored", QByteArray::fromHex("9F"),
         {{"Number", 1}, {"Description", "+PLU LVL1 TTL"}, {"Print", false}, {"Red", false}}, GoldenWay::DecodeOnly},
    });
    // The file numbers come back as hex in the frames of the next test: 50 is 0x32 and 51 is 0x33.
    // All 180 financial lines fit one block of 200, and the employee block of 118 holds that whole
    // report.
    EXPECT_EQ(financial.GetFileNumber(), 50);
    EXPECT_EQ(financial.GetRecordsPerBlock(), 200);
    EXPECT_EQ(employee.GetFileNumber(), 51);
    EXPECT_EQ(employee.GetRecordsPerBlock(), 118);
    EXPECT_EQ(employee.GetGroupName(), "Employee");
    EXPECT_EQ(custom.GetFileNumber(), 41);
    EXPECT_EQ(custom.GetRecordSize(), 21);
    EXPECT_EQ(custom.GetRecordsPerBlock(), 50);
}

// The flag bytes carry no line number and no name, so a received row can get both from its place
// alone. The lines checked sit at the ends of the name lists, where a shift by one would show.
TEST_F(Sam4sReportLinesTest, AReceiveNamesTheLinesByPlaceAndBlanksThosePastTheNames)
{
    const QStringList columns{"Number", "Description", "Print", "Red"};
    // 180 financial lines: line 74 red, line 162 not printed
    QByteArray lines(180, '\x40');
    lines[73] = '\x60';
    lines[161] = '\0';
    auto table = tableOf(financial, columns, {});
    // The seven bytes before the lines are the block header, and its third byte, 0x32, is file
    // number 50.
    receive(financial, *table, {RegisterFrame(QByteArray::fromHex("01003200000000") + lines)});
    const Rows rows = ReadRows(*table, columns);
    ASSERT_EQ(rows.size(), 180);
    EXPECT_EQ(rows[73], (QVariantList{74, "NET SALES", true, true}));
    EXPECT_EQ(rows[160], (QVariantList{161, "TRANSFER TTL", true, false}));
    // Two things meet in this row: the zero byte clears both flags, and the place past the names
    // leaves the description null instead of an empty string.
    EXPECT_EQ(rows[161], (QVariantList{162, QVariant(), false, false}));

    // the employee report: line 57 the standard "P/O 4" after a receive
    auto employees = tableOf(employee, columns, {});
    // The same header with 0x33, file number 51, before 118 bytes that each read as printed and
    // not red.
    receive(employee, *employees, {RegisterFrame(QByteArray::fromHex("01003300000000") + QByteArray(118, '\x40'))});
    const Rows received = ReadRows(*employees, columns);
    ASSERT_EQ(received.size(), 118);
    EXPECT_EQ(received[56], (QVariantList{57, "P/O 4", true, false}));
    EXPECT_EQ(received[100], (QVariantList{101, "TRANSFER OUT", true, false}));
    EXPECT_EQ(received[101].value(1), QVariant());
}

TEST_F(Sam4sReportLinesTest, TheFactoryLinesArePrintedAndNamedAsTheRegisterNamesThem)
{
    const QStringList columns{"Number", "Description", "Print", "Red"};
    auto table = tableOf(employee, columns, {{57, "KEPT", false, true}});
    table->open();
    employee.InsertDefaults(*table);
    const Rows rows = ReadRows(*table, columns);
    ASSERT_EQ(rows.size(), 118);
    const struct {
        int line;
        // The factory spellings differ from the standard names a receive gives: "XMPTTAX1 SALES"
        // against "XMPTAX1 SALES", "%1" against "% 1", "DRAWER 1 TOTAL" against "DRAWER1 TOTAL".
        // Aligning the two lists would break this test or the one above.
        QVariant name;
    } names[] = {{1, "NET SALES"},        {15, "XMPTTAX1 SALES"}, {20, "XMPTTAX6 SALES"}, {24, "%1"},
                 {33, "%10"},             {56, "P/O 3"},          {58, "P/O 5"},          {86, "DRAWER 1 TOTAL"},
                 {88, "DRAWER 3 TOTAL"},  {101, "TRANSFER OUT"},  {102, QVariant()},     {118, QVariant()}};
    for (const auto& [line, name] : names)
        EXPECT_EQ(rows[line - 1], (QVariantList{line, name, true, false})) << line;
    EXPECT_EQ(rows[56], (QVariantList{57, "KEPT", false, true})) << "a line the table holds is kept";

    auto fin = tableOf(financial, columns, {});
    fin->open();
    financial.InsertDefaults(*fin);
    const Rows finRows = ReadRows(*fin, columns);
    ASSERT_EQ(finRows.size(), 180);
    EXPECT_EQ(finRows[40], (QVariantList{41, "ADJST TTL", true, false}));
    // A factory line past the names is still printed; it just has no description.
    EXPECT_EQ(finRows[179], (QVariantList{180, QVariant(), true, false}));
}

// The tail bytes are the report, the total as four decimal digits in two bytes, and the flags. In
// "02001560" the total 00 15 reads as 15, and 0x60 gives bit 6 for Red and 2 in bits 5 and 4 for
// NonAdd. In "01007410" the flag byte 0x10 leaves Red off and gives NonAdd 1.
TEST_F(Sam4sReportLinesTest, ACustomLineIsTextReportTotalAndAFlagByte)
{
    ExpectGoldenRecords(custom, {
        {"report 2, total 15, red, subtract", customLine("TP 15", "02001560"),
         {{"Number", 1}, {"Description", "TP 15"}, {"RptNum", 2}, {"TotalNum", 15}, {"Red", true}, {"NonAdd", 2}}},
        {"net sales added, 17 characters", customLine("NET SALES TODAY!!", "01007410"),
         {{"Number", 1}, {"Description", "NET SALES TODAY!!"}, {"RptNum", 1}, {"TotalNum", 74}, {"Red", false},
          {"NonAdd", 1}}},
        {"a subtotal", customLine("SUB", "00099900"),
         {{"Number", 1}, {"Description", "SUB"}, {"RptNum", 0}, {"TotalNum", 999}, {"Red", false}, {"NonAdd", 0}}},
        {"bits 0 to 3 and 7 ignored", customLine("X", "00099889"),
         {{"Number", 1}, {"Description", "X"}, {"RptNum", 0}, {"TotalNum", 998}, {"Red", false}, {"NonAdd", 0}},
         GoldenWay::DecodeOnly},
    });

    const QStringList columns{"Number", "Description", "RptNum", "TotalNum", "Red", "NonAdd"};
    auto table = tableOf(custom, columns, {});
    table->open();
    custom.InsertDefaults(*table);
    const Rows rows = ReadRows(*table, columns);
    ASSERT_EQ(rows.size(), 50);
    EXPECT_EQ(rows[49], (QVariantList{50, QVariant(), 0, 0, false, 0}));
    table->close();
    const QList<QByteArray> blocks = sent(custom, *table);
    ASSERT_EQ(blocks.size(), 1);
    // Seven header bytes and 50 records of 21 make 1057 bytes, so the 50 default lines go out as
    // one block.
    EXPECT_EQ(blocks[0].size(), 7 + 50 * 21);
    // The first record starts right after the header. Its null description is sent as one space
    // and 16 zeros, not as 17 zeros.
    EXPECT_EQ(blocks[0].mid(7, 21).toHex(' '), customLine(" ", "00000000").toHex(' ')) << "an empty text goes as a blank";
}

TEST_F(Sam4sReportLinesTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // Each row breaks one limit, and its last string is the field the refusal must name. 10000
    // needs a fifth digit where two bytes hold four, and 4 needs a third bit. A report of 100
    // would fit a plain binary byte, so its refusal pins the narrower range.
    expectRefused(custom, {"Number", "Description", "RptNum", "TotalNum", "NonAdd"}, {
        {"a report of 100", {1, "A", 100, 1, 0}, "RptNum"},
        {"a total of five digits", {1, "A", 1, 10000, 0}, "TotalNum"},
        {"an add rule past its two bits", {1, "A", 1, 1, 4}, "NonAdd"},
        {"a negative total", {1, "A", 1, -1, 0}, "TotalNum"},
    });
}
