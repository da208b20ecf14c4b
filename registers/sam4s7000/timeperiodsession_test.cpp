// The Time Period report and its Eat In variant polled from the simulated Sam4s 7000 (their
// records written by hand in the simulator's fixture) as X and then Z, each into its own
// table, and two Time Period polls added up period by period.
#include "registers/sam4s7000/reports/timeperiod.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4stimeperiodsessiontest {

// Polls both reports in one session, reads the stored rows back by poll id, then consolidates the
// two Time Period polls and checks the sums. The bed's list() has to run first, since it creates
// the simulator that the counter checks read through sam.
class Sam4sTimePeriodSessionTest : public Sam4sSimBed {};

}  // namespace sam4stimeperiodsessiontest

using namespace sam4stimeperiodsessiontest;

TEST_F(Sam4sTimePeriodSessionTest, EachReportPollsAsXAndZIntoItsOwnTable)
{
    tCommList l = list();
    l.Items.push_back(reportPoll<tEcrRptSam4s7000TimePeriod>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000TimePeriod>(1));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000TimePeriodEatIn>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000TimePeriodEatIn>(1));
    run(l);
    ASSERT_EQ(record.statuses, QList<int>(4, kGood)) << sessionLog.toStdString();
    EXPECT_EQ(pollsSeen(), (QStringList{"Time Period X1003 area 1", "Time Period Z1003 area 1",
                                        "Time Period Eat In X1003 area 1", "Time Period Eat In Z1003 area 1"}));
    // Both polls of a report carry counter 1003, so one step to 1004 shows that the Z advanced it
    // and the X did not.
    EXPECT_EQ(sam->zCounter(191), 1004);
    EXPECT_EQ(sam->zCounter(197), 1004);

    const QStringList columns{"TimePeriod", "Description", "Quantity", "Amount"};
    const tEcrRptSam4s7000TimePeriod report;
    const QMap<int, Rows> polls = rowsByPoll(report.GetTableName(), columns);
    ASSERT_EQ(polls.size(), 2);
    // Periods 2 and 4 are expected as rows although their figures are zero.
    for (const Rows& reading : polls)
        EXPECT_EQ(reading, (Rows{{1, "Undefined", 12, 15.0}, {2, "Undefined", 0, 0.0}, {3, "Undefined", 3, -2.5},
                                 {4, "Undefined", 0, 0.0}}));
    const QMap<int, Rows> eatIn = rowsByPoll(tEcrRptSam4s7000TimePeriodEatIn().GetTableName(), columns);
    ASSERT_EQ(eatIn.size(), 2);
    for (const Rows& reading : eatIn)
        EXPECT_EQ(reading, (Rows{{1, "Undefined", 0, 0.0}, {2, "Undefined", 5, 7.5}}));

    const consolidation::Options options = everyPoll();
    const QList<int> chosen = consolidation::selectPolls(reportPath("Polling"), report.ClassName(), options);
    // QMap keys come in ascending order, so this checks the order of the chosen ids as well as the
    // absence of Eat In polls.
    ASSERT_EQ(chosen, polls.keys());
    const int cons = consolidation::writeConsolidatedPoll(reportPath("Polling"), report, "REG1", options, chosen);
    // The sums are read from the same table under the new poll id; a missing id gives empty rows,
    // which the size check stops before indexing.
    const Rows sums = rowsByPoll(report.GetTableName(), columns).value(cons);
    ASSERT_EQ(sums.size(), 4);
    // X and Z each hold 12 and 15.0, giving 24 and 30.0.
    EXPECT_EQ(sums[0], (QVariantList{1, "Undefined", 24, 30.0}));
    // Negative amounts add with their sign: -2.5 twice is -5.0.
    EXPECT_EQ(sums[2], (QVariantList{3, "Undefined", 6, -5.0}));
}
