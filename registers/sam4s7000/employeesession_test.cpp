// The Employee report polled from the simulated Sam4s 7000 (its records written by hand in
// the simulator's fixture) as X and then Z, and the two polls added up employee by employee.
#include "registers/sam4s7000/reports/employee.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4semployeesessiontest {

class Sam4sEmployeeSessionTest : public Sam4sSimBed {};

}  // namespace sam4semployeesessiontest

using namespace sam4semployeesessiontest;

TEST_F(Sam4sEmployeeSessionTest, AnXAndAZPollLandInAllPollsAndAddUp)
{
    tCommList l = list();
    // Argument 0 asks for an X reading and 1 for a Z. X goes first because the Z resets the
    // report, and both are expected to show the same figures.
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Employee>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Employee>(1));
    run(l);
    ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    EXPECT_EQ(pollsSeen(), (QStringList{"Employee X1003 area 1", "Employee Z1003 area 1"}));
    // The Z poll is stored under 1003, the counter before the reset; only afterwards does the
    // register stand at 1004.
    EXPECT_EQ(sam->zCounter(192), 1004) << "the Z poll reset the report";

    const tEcrRptSam4s7000Employee report;
    const QStringList columns{"Cashier", "TotalNum", "Description", "Amount", "Quantity"};
    const QMap<int, Rows> polls = rowsByPoll(report.GetTableName(), columns);
    ASSERT_EQ(polls.size(), 2);
    for (const Rows& reading : polls) {
        // Two cashiers with 119 totals each, so a row's index is (cashier - 1) * 119 + total - 1:
        // cashier 2, total 119 is row 237.
        ASSERT_EQ(reading.size(), 2 * 119);
        EXPECT_EQ(reading[0], (QVariantList{1, 1, "Undefined", 123.45, 25.0}));
        EXPECT_EQ(reading[45], (QVariantList{1, 46, "Undefined", 130.0, 25.0}));
        // 15% of 123.45 is 18.5175, stored as 18.52.
        EXPECT_EQ(reading[118], (QVariantList{1, 119, "Est. Tips(15%)", 18.52, 0.0}));
        EXPECT_EQ(reading[119], (QVariantList{2, 1, "Undefined", -10.0, 2.0}));
        EXPECT_EQ(reading[237], (QVariantList{2, 119, "Est. Tips(15%)", -1.5, 0.0}));
    }

    const consolidation::Options options = everyPoll();
    const QList<int> chosen = consolidation::selectPolls(reportPath("Polling"), report.ClassName(), options);
    // Polls are chosen before the consolidated one is written, so it cannot count itself.
    ASSERT_EQ(chosen, polls.keys());
    const int cons = consolidation::writeConsolidatedPoll(reportPath("Polling"), report, "REG1", options, chosen);
    const Rows sums = rowsByPoll(report.GetTableName(), columns).value(cons);
    ASSERT_EQ(sums.size(), 2 * 119);
    EXPECT_EQ(sums[0], (QVariantList{1, 1, "Undefined", 246.9, 50.0}));
    // The two stored tips of 18.52 add up to 37.04.
    EXPECT_EQ(sums[118], (QVariantList{1, 119, "Est. Tips(15%)", 37.04, 0.0}));
}
