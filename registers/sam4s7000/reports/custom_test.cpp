// The custom report read from records worked by hand: the lines the store defined in its
// "Custom Report" file kept with their names, subtotals summed on the PC by each line's add
// rule, separators kept, undefined lines dropped, counts in hundredths but for the net sales
// total and the time period report.
#include "registers/sam4s7000/reports/custom.h"

#include "registers/sam4s7000/programming/reportlines.h"
#include "registers/sam4s7000/testing/sam4sreportbed.h"

namespace sam4scustomtest {

using sam4sreportbed::frame;

class Sam4sCustomTest : public Sam4sReportBed {
protected:
    // The machine's "Custom Report" lines.
    void lines(const Rows& rows)
    {
        tEcrPrgSam4s7000CustomReport file;
        file.SetMachine(tMachineContext::Of("REG1"));
        FilePrgTable(file, dataFolder(), {"Number", "Description", "RptNum", "TotalNum", "NonAdd"}, rows);
    }
};

// 50 records of a 4-byte counter and a 5-byte total, all zero but `set` (line, hex of 9 bytes).
QByteArray customRecords(std::initializer_list<std::pair<int, const char*>> set)
{
    QByteArray records = QByteArray::fromHex("0000000C" "000000000C").repeated(50);
    for (const auto& [line, hex] : set)
        records.replace((line - 1) * 9, 9, QByteArray::fromHex(hex));
    return records;
}

}  // namespace sam4scustomtest

using namespace sam4scustomtest;

TEST_F(Sam4sCustomTest, DefinedLinesAreKeptWithTheirSubtotalsAndSeparators)
{
    lines({{1, "ONE", 1, 1, 1},        {2, "TWO", 1, 2, 1},    {3, "THREE", 1, 3, 1}, {4, "", 0, 999, 0},
           {5, "REFUND", 1, 82, 2},    {6, "----", 0, 998, 0}, {7, "NET", 0, 999, 0}, {8, "NET SALES", 1, 74, 0},
           {9, "TP 15", 2, 15, 1},     {20, "", 0, 0, 1}});
    tEcrRptSam4s7000Custom report;
    report.SetWidths(4, 5);
    const QByteArray records = customRecords({
        {1, "0000100C" "000001000C"},   // 1.00, 10.00
        {2, "0000200C" "000002000C"},   // 2.00, 20.00
        {3, "0000050C" "000000500C"},   // 0.50, 5.00
        {4, "9999999C" "999999999C"},   // a subtotal: its bytes are not read
        {5, "0000100C" "000000500C"},   // 1.00, 5.00 taken off
        {8, "0000040C" "000100000C"},   // 40 as read, 1000.00
        {9, "0000003C" "000000250D"},   // 3 as read, -2.50
        {20, "0000100C" "000000700C"},  // undefined: not kept
    });
    const QString why = poll(report, {frame({}), frame(records)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_FALSE(report.PostError);
    EXPECT_EQ(rows(report.GetTableName(), {"CustomNumber", "Description", "Amount", "Quantity", "Line"}),
              (Rows{{1, "ONE", 10.0, 1.0, false},
                    {2, "TWO", 20.0, 2.0, false},
                    {3, "THREE", 5.0, 0.5, false},
                    {4, "SUBTOTAL", 35.0, 3.5, false},
                    {5, "REFUND", 5.0, 1.0, false},
                    {6, "----", 0.0, 0.0, true},
                    {7, "NET", -5.0, -1.0, false},
                    {8, "NET SALES", 1000.0, 40.0, false},
                    {9, "TP 15", -2.5, 3.0, false}}));
}

TEST_F(Sam4sCustomTest, WithoutDefinedLinesNothingIsKept)
{
    tEcrRptSam4s7000Custom report;
    report.SetWidths(4, 5);
    EXPECT_EQ(poll(report, {frame({}), frame(customRecords({{1, "0000100C" "000001000C"}}))}), "");
    EXPECT_TRUE(rows(report.GetTableName(), {"CustomNumber"}).isEmpty()) << "no Custom Report file";

    lines({{1, "", 0, 0, 0}, {2, "", 0, 0, 0}});
    tEcrRptSam4s7000Custom again;
    again.SetWidths(4, 5);
    EXPECT_EQ(poll(again, {frame({}), frame(customRecords({}))}), "");
    EXPECT_TRUE(rows(again.GetTableName(), {"CustomNumber"}).isEmpty()) << "the factory's undefined lines";
}

TEST_F(Sam4sCustomTest, ABlockOfNoWholeLineFailsThePoll)
{
    lines({{1, "ONE", 1, 1, 1}});
    tEcrRptSam4s7000Custom report;
    report.SetWidths(4, 5);
    EXPECT_TRUE(poll(report, {frame({}), frame(customRecords({}).left(50 * 9 - 1))}).contains("Block Size Mismatch"));
    EXPECT_TRUE(rows(report.GetTableName(), {"CustomNumber"}).isEmpty());
    EXPECT_TRUE(rows("AllPolls", {"ReportName"}).isEmpty()) << "no poll kept without its rows";
    EXPECT_EQ(report.GetFileNumber(), 213);
    EXPECT_EQ(report.GetReportOptions(), 3903u);
}
