// The time period reports read from records worked by hand from the register's forms: the
// periods of a block less its closing record, counts as read, each variant its own file and
// table.
#include "registers/sam4s7000/reports/timeperiod.h"

#include "registers/sam4s7000/testing/sam4sreportbed.h"

namespace sam4stimeperiodtest {

using sam4sreportbed::frame;
using sam4sreportbed::zeroRecords;

// Adds nothing to the bed; it only gives these tests a suite name of their own.
class Sam4sTimePeriodTest : public Sam4sReportBed {};

}  // namespace sam4stimeperiodtest

using namespace sam4stimeperiodtest;

// The records hold just a count and an amount, so a period's number comes from its place in the
// block: 25 records go in, and periods 1 to 24 come out.
TEST_F(Sam4sTimePeriodTest, ABlockStoresItsPeriodsLessTheClosingRecord)
{
    tEcrRptSam4s7000TimePeriod report;
    // Widths are in bytes, two hex digits each, so a record here is 4 + 6 = 10 bytes. The last
    // digit is the sign, C for plus and D for minus: 0000012C reads 12, and 00000000005D reads -5
    // hundredths.
    report.SetWidths(4, 6);
    // period 1: 12 items, 15.00; period 2: 1 item, -0.05; 22 zero periods; the closing record
    const QByteArray records = QByteArray::fromHex("0000012C" "00000001500C" "0000001C" "00000000005D") +
                               QByteArray::fromHex("0000000C" "00000000000C").repeated(22) +
                               QByteArray::fromHex("0000099C" "00000099999C");
    const QString why = poll(report, {frame({}), frame(records)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(report.GetTableName(), {"TimePeriod", "Description", "Quantity", "Amount"});
    ASSERT_EQ(all.size(), 24);
    // Only the amount is scaled by a hundred: 1500 becomes 15.0, while the count stays 12.
    EXPECT_EQ(all[0], (QVariantList{1, "Undefined", 12, 15.0})) << "a count as read";
    EXPECT_EQ(all[1], (QVariantList{2, "Undefined", 1, -0.05}));
    EXPECT_EQ(all[23].value(0), 24);
}

// Covers both ends of the block rule: a block with only a closing record is a good poll with no
// rows, while a repeated period undoes the whole poll.
TEST_F(Sam4sTimePeriodTest, OneRecordStoresNothingAndASecondBlockFailsThePoll)
{
    tEcrRptSam4s7000TimePeriod report;
    report.SetWidths(4, 5);
    EXPECT_EQ(poll(report, {frame({}), frame(zeroRecords(1))}), "");
    EXPECT_TRUE(rows(report.GetTableName(), {"TimePeriod"}).isEmpty());

    tEcrRptSam4s7000TimePeriodTrack2 track;
    track.SetWidths(4, 5);
    // Period 1 is already stored from the first block when the second brings it again.
    EXPECT_FALSE(poll(track, {frame({}), frame(zeroRecords(3)), frame(zeroRecords(3))}).isEmpty())
        << "the periods start again at 1 in the second block";
    // The first block's rows must go too, not just the repeated ones.
    EXPECT_TRUE(rows(track.GetTableName(), {"TimePeriod"}).isEmpty());
    EXPECT_EQ(rows("AllPolls", {"ReportName"}), (Rows{{"Time Period"}})) << "only the first poll stays";
}

TEST_F(Sam4sTimePeriodTest, EachVariantAsksForItsOwnFileAndTable)
{
    // Entry i here is checked against expected[i], so both lists must keep the same order.
    const std::unique_ptr<tEcrRpt> reports[] = {
        std::make_unique<tEcrRptSam4s7000TimePeriod>(),       std::make_unique<tEcrRptSam4s7000TimePeriodDT>(),
        std::make_unique<tEcrRptSam4s7000TimePeriodEatIn>(),  std::make_unique<tEcrRptSam4s7000TimePeriodTakeOut>(),
        std::make_unique<tEcrRptSam4s7000TimePeriodTrack1>(), std::make_unique<tEcrRptSam4s7000TimePeriodTrack2>(),
        std::make_unique<tEcrRptSam4s7000TimePeriodTrack3>(), std::make_unique<tEcrRptSam4s7000TimePeriodTrack4>(),
    };
    // The suffix builds both the class and the template name: "DT" gives
    // tEcrRptSam4s7000TimePeriodDT and Sam4s7000TimePeriodDT.rtm. File numbers don't follow the
    // list's order.
    const struct {
        const char *name, *suffix;
        int file;
    } expected[] = {{"Time Period", "", 191},          {"Time Period Drive Thru", "DT", 199},
                    {"Time Period Eat In", "EatIn", 197}, {"Time Period Take Out", "TakeOut", 198},
                    {"Time Period Track 1", "Track1", 200}, {"Time Period Track 2", "Track2", 201},
                    {"Time Period Track 3", "Track3", 202}, {"Time Period Track 4", "Track4", 203}};
    // The bound is written by hand: a variant added to both lists goes unchecked until it is
    // raised.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(reports[i]->GetReportName(), expected[i].name);
        EXPECT_EQ(reports[i]->ClassName(), QStringLiteral("tEcrRptSam4s7000TimePeriod") + expected[i].suffix);
        EXPECT_EQ(reports[i]->GetTemplateName(), QStringLiteral("Sam4s7000TimePeriod%1.rtm").arg(expected[i].suffix));
        EXPECT_EQ(reports[i]->GetFileNumber(), expected[i].file);
        EXPECT_EQ(reports[i]->GetReportOptions(), 3903u);
    }
}
