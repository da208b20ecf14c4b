// The Daily and the four day-shift reports polled from the simulated Sam4s 7000 (their
// records written by hand in the simulator's fixture) as X and then Z: each lands in
// AllPolls with its own Z counter and its rows in its own table, and two Daily polls add up
// day by day into one consolidated poll.
#include "registers/sam4s7000/reports/daily.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4sdailysessiontest {

class Sam4sDailySessionTest : public Sam4sSimBed {
protected:
    // The area is the one the report offers: X2/Z2 (1) for the Daily, X1/Z1 (0) for a shift.
    template <class Report>
    void pollXAndZ(tCommList& l)
    {
        const int area = std::is_same_v<Report, tEcrRptSam4s7000Daily> ? 1 : 0;
        l.Items.push_back(reportPoll<Report>(0, area));
        l.Items.push_back(reportPoll<Report>(1, area));
    }
};

}  // namespace sam4sdailysessiontest

using namespace sam4sdailysessiontest;

TEST_F(Sam4sDailySessionTest, EachReportPollsAsXAndZIntoItsOwnTable)
{
    tCommList l = list();
    pollXAndZ<tEcrRptSam4s7000Daily>(l);
    pollXAndZ<tEcrRptSam4s7000DayShift1>(l);
    pollXAndZ<tEcrRptSam4s7000DayShift2>(l);
    pollXAndZ<tEcrRptSam4s7000DayShift3>(l);
    pollXAndZ<tEcrRptSam4s7000DayShift4>(l);
    run(l);
    ASSERT_EQ(record.statuses, QList<int>(10, kGood)) << sessionLog.toStdString();

    EXPECT_EQ(pollsSeen(), (QStringList{"Daily X1003 area 2", "Daily Z1003 area 2", "Day Shift 1 X1003 area 1",
                                 "Day Shift 1 Z1003 area 1", "Day Shift 2 X1003 area 1", "Day Shift 2 Z1003 area 1",
                                 "Day Shift 3 X1003 area 1", "Day Shift 3 Z1003 area 1", "Day Shift 4 X1003 area 1",
                                 "Day Shift 4 Z1003 area 1"}));
    for (int file : {195, 207, 208, 209, 210})
        EXPECT_EQ(sam->zCounter(file), 1004) << file << ": the Z poll reset the report";

    const QMap<int, Rows> days = rowsByPoll(tEcrRptSam4s7000Daily().GetTableName(), {"Day", "Amount", "Quantity"});
    ASSERT_EQ(days.size(), 2);
    for (const Rows& month : days) {
        ASSERT_EQ(month.size(), 31);
        EXPECT_EQ(month[0], (QVariantList{1, 150.0, 25.0}));
        EXPECT_EQ(month[1], (QVariantList{2, 12.34, 3.0}));
        EXPECT_EQ(month[30], (QVariantList{31, -5.0, 1.0}));
    }
    const QString shiftTables[] = {tEcrRptSam4s7000DayShift1().GetTableName(), tEcrRptSam4s7000DayShift2().GetTableName(),
                                   tEcrRptSam4s7000DayShift3().GetTableName(), tEcrRptSam4s7000DayShift4().GetTableName()};
    for (int shift = 0; shift < 4; ++shift) {
        SCOPED_TRACE(shift + 1);
        const QMap<int, Rows> totals = rowsByPoll(shiftTables[shift], {"TotalNum", "Description", "Amount", "Quantity"});
        ASSERT_EQ(totals.size(), 2);
        for (const Rows& reading : totals)
            EXPECT_EQ(reading, (Rows{{1, "Undefined", 150.0 + 100 * shift, 12.5},
                                     {2, "Undefined", 0.0, 0.0},
                                     {3, "Undefined", 7.25, 0.05}}));
    }

    const consolidation::Options options = everyPoll();
    const tEcrRptSam4s7000Daily report;
    const QList<int> chosen = consolidation::selectPolls(reportPath("Polling"), report.ClassName(), options);
    ASSERT_EQ(chosen, days.keys());
    const int cons = consolidation::writeConsolidatedPoll(reportPath("Polling"), report, "REG1", options, chosen);
    const Rows sums = rowsByPoll(report.GetTableName(), {"Day", "Amount", "Quantity"}).value(cons);
    ASSERT_EQ(sums.size(), 31) << "day by day";
    EXPECT_EQ(sums[0], (QVariantList{1, 300.0, 50.0}));
    EXPECT_EQ(sums[1], (QVariantList{2, 24.68, 6.0}));
    EXPECT_EQ(sums[30], (QVariantList{31, -10.0, 2.0}));
}
