// The Daily and day-shift reports read from records worked by hand from the register's
// forms (4-byte counters, 5-byte totals of signed BCD): the days of a month block less its
// closing record, a repeated day failing the poll with nothing kept, the day-shift totals
// numbered across blocks with total 145 read as zeros, and what each report asks for.
#include "registers/sam4s7000/reports/daily.h"

#include "registers/sam4s7000/testing/sam4sreportbed.h"

namespace sam4sdailytest {

using sam4sreportbed::frame;
using sam4sreportbed::zeroRecords;

class Sam4sDailyTest : public Sam4sReportBed {};

}  // namespace sam4sdailytest

using namespace sam4sdailytest;

TEST_F(Sam4sDailyTest, AMonthBlockStoresItsDaysLessTheClosingRecord)
{
    tEcrRptSam4s7000Daily daily;
    // A 4-byte counter and a 5-byte total make 9-byte records, 144 to a block.
    daily.SetWidths(4, 5);
    // day 1: 25 and 150.00; day 2: 3 and 12.34; day 31: 1 and -5.00; closing: 99 and 999.99
    const QByteArray month = QByteArray::fromHex("0000025C" "000015000C" "0000003C" "000001234C") + zeroRecords(28) +
                             QByteArray::fromHex("0000001C" "000000500D" "0000099C" "000099999C");
    ASSERT_EQ(month.size(), 32 * 9);
    // The empty frame stands ahead of the data, so the month arrives as block 2, the first that
    // holds records.
    const QString why = poll(daily, {frame({}), frame(month)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows days = rows(daily.GetTableName(), {"Day", "Amount", "Quantity"});
    ASSERT_EQ(days.size(), 31) << "the closing record is no day";
    EXPECT_EQ(days[0], (QVariantList{1, 150.0, 25.0})) << "a daily count is stored as read";
    EXPECT_EQ(days[1], (QVariantList{2, 12.34, 3.0}));
    EXPECT_EQ(days[2], (QVariantList{3, 0.0, 0.0}));
    // The last digit's sign nibble D makes the total negative: 500D is -500 hundredths, or -5.00.
    EXPECT_EQ(days[30], (QVariantList{31, -5.0, 1.0}));
}

// With a single record in the block, that record is the closing one. The poll still succeeds and
// is listed, only without days.
TEST_F(Sam4sDailyTest, ABlockOfOneRecordStoresNothing)
{
    tEcrRptSam4s7000Daily daily;
    daily.SetWidths(4, 5);
    const QString why = poll(daily, {frame({}), frame(QByteArray::fromHex("0000025C" "000015000C"))});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_TRUE(rows(daily.GetTableName(), {"Day"}).isEmpty());
    EXPECT_EQ(rows("AllPolls", {"ReportName"}), (Rows{{"Daily"}}));
}

TEST_F(Sam4sDailyTest, ADayRepeatedInASecondBlockFailsThePollWithNothingKept)
{
    tEcrRptSam4s7000Daily daily;
    daily.SetWidths(4, 5);
    // Three records, of which the last is the closing one, so the block stores days 1 and 2.
    const QByteArray twoDays = QByteArray::fromHex("0000025C" "000015000C") + zeroRecords(2);
    // Sending the same block twice gives day 1 again under the same PollId, which the primary key
    // on PollId and Day refuses.
    const QString why = poll(daily, {frame({}), frame(twoDays), frame(twoDays)});
    EXPECT_FALSE(why.isEmpty());
    // The first block's days were acceptable by themselves, so an empty table shows that they too
    // are dropped when the second block fails.
    EXPECT_TRUE(rows(daily.GetTableName(), {"Day"}).isEmpty());
    EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty()) << "no poll row without its days";
}

TEST_F(Sam4sDailyTest, DayShiftTotalsRunOnAcrossBlocksAndTotal145ReadsAsZero)
{
    // The third shift stands in for all four here, as they inherit one ParseRecord.
    tEcrRptSam4s7000DayShift3 shift;
    shift.SetWidths(4, 5);
    // total 12: count 12.50, -123.45; total 60: count 1250, 1.00; total 145: anything, read as
    // 0 and 0; total 150: count 7, 2.50; total 180: count 2, 0.10
    QByteArray second = zeroRecords(144);
    // Total n starts at byte (n - 1) x 9 of the first data block, so total 12 is at 11 x 9 and
    // total 60, below, at 59 x 9. Both get the same counter digits, to show that only the total's
    // number decides how a count is scaled.
    second.replace(11 * 9, 9, QByteArray::fromHex("0001250C" "000012345D"));
    second.replace(59 * 9, 9, QByteArray::fromHex("0001250C" "000000100C"));
    // The block before is full with 144 records, so this one opens with total 145, given nonzero
    // bytes to prove they are ignored. Four zero records are totals 146 to 149, then comes 150, 29
    // more are 151 to 179, and 180 ends it: 1 + 4 + 1 + 29 + 1 = 36 records.
    QByteArray third = QByteArray::fromHex("0000999C" "000099999C") + zeroRecords(4) +
                       QByteArray::fromHex("0000007C" "000000250C") + zeroRecords(29) +
                       QByteArray::fromHex("0000002C" "000000010C");
    ASSERT_EQ(third.size(), 36 * 9);
    const QString why = poll(shift, {frame({}), frame(second), frame(third)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(shift.GetTableName(), {"TotalNum", "Description", "Amount", "Quantity", "TotalType"});
    ASSERT_EQ(all.size(), 180);
    // No message file is set up in this test, so the descriptions fall back to "Undefined".
    EXPECT_EQ(all[11], (QVariantList{12, "Undefined", -123.45, 12.5, 2})) << "a count of totals 1 to 41 in hundredths";
    EXPECT_EQ(all[59], (QVariantList{60, "Undefined", 1.0, 1250.0, 1})) << "a count past 41 as read";
    EXPECT_EQ(all[144], (QVariantList{145, "Undefined", 0.0, 0.0, 1})) << "total 145 is not read";
    // Total 150 is right only if the offset also moved past the unread total 145.
    EXPECT_EQ(all[149], (QVariantList{150, "Undefined", 2.5, 7.0, 1}));
    EXPECT_EQ(all[179], (QVariantList{180, "Undefined", 0.1, 2.0, 3}));
}

TEST_F(Sam4sDailyTest, ATotalPast180HasNoType)
{
    tEcrRptSam4s7000DayShift1 shift;
    shift.SetWidths(4, 5);
    // Two full blocks and one record more: 144 + 144 + 1 = 289 totals, well past the last one with
    // a type.
    const QString why = poll(shift, {frame({}), frame(zeroRecords(144)), frame(zeroRecords(144)), frame(zeroRecords(1))});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(shift.GetTableName(), {"TotalNum", "TotalType"});
    ASSERT_EQ(all.size(), 289);
    EXPECT_EQ(all[179], (QVariantList{180, 3}));
    // An empty QVariant is expected, not 0: the field was never set.
    EXPECT_EQ(all[180], (QVariantList{181, {}}));
    EXPECT_EQ(all[288], (QVariantList{289, {}}));
}

TEST_F(Sam4sDailyTest, EachReportAsksForItsOwnFileAreaAndTemplate)
{
    tEcrRptSam4s7000Daily daily;
    tEcrRptSam4s7000DayShift1 shift1;
    tEcrRptSam4s7000DayShift2 shift2;
    tEcrRptSam4s7000DayShift3 shift3;
    tEcrRptSam4s7000DayShift4 shift4;
    // Reports are held by reference, so the objects above must outlive this table.
    const struct {
        const tEcrRpt& report;
        const char *name, *table, *templateName;
        int file;
        quint32 options;
    } reports[] = {
        {daily, "Daily", "tEcrRptSam4s7000Daily.dat", "Sam4s7000Daily.rtm", 195, 0xF22},
        {shift1, "Day Shift 1", "tEcrRptSam4s7000DayShift1.dat", "Sam4s7000DayShift1.rtm", 207, 0xF21},
        {shift2, "Day Shift 2", "tEcrRptSam4s7000DayShift2.dat", "Sam4s7000DayShift2.rtm", 208, 0xF21},
        {shift3, "Day Shift 3", "tEcrRptSam4s7000DayShift3.dat", "Sam4s7000DayShift3.rtm", 209, 0xF21},
        {shift4, "Day Shift 4", "tEcrRptSam4s7000DayShift4.dat", "Sam4s7000DayShift4.rtm", 210, 0xF21},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.report.GetReportName(), r.name);
        EXPECT_EQ(r.report.GetTableName(), r.table);
        EXPECT_EQ(r.report.GetTemplateName(), r.templateName);
        EXPECT_EQ(r.report.GetFileNumber(), r.file);
        // The options are written in hex here and in decimal in the header: 0xF22 is 3874 and
        // 0xF21 is 3873, so the two areas differ in the lowest two bits.
        EXPECT_EQ(r.report.GetReportOptions(), r.options);
    }
    EXPECT_EQ(daily.GetGraphFields(), (QStringList{"Day", "Amount"}));
    // The shift specs name no graph fields, which must come out as an empty list.
    EXPECT_TRUE(shift1.GetGraphFields().isEmpty());
}
