// The group reports polled from the simulated Sam4s 7000 (their records written by hand in
// the simulator's fixture) as X and then Z, each into its own table, and two Group polls
// added up group by group into one consolidated poll.
#include "registers/sam4s7000/reports/group.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4sgroupsessiontest {

// Six polls run in one session against the simulated register, and the rows they store are read
// back keyed by poll number. Each report's X is queued before its Z, because the Z moves the
// register's counter on. The two stored Group polls then pass through selection and consolidation,
// which need the session to have succeeded.
class Sam4sGroupSessionTest : public Sam4sSimBed {};

}  // namespace sam4sgroupsessiontest

using namespace sam4sgroupsessiontest;

TEST_F(Sam4sGroupSessionTest, EachReportPollsAsXAndZIntoItsOwnTable)
{
    tCommList l = list();
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Group>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Group>(1));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000GroupByEmp>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000GroupByEmp>(1));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000GroupByTP>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000GroupByTP>(1));
    run(l);
    // The parentheses make six copies of kGood, one per queued job, where braces would make a list
    // of two numbers. The table checks below need those polls, so a failure stops here.
    ASSERT_EQ(record.statuses, QList<int>(6, kGood)) << sessionLog.toStdString();
    // X and Z both carry 1003: the X left the counter alone, and the Z is named by the value it
    // had before the reset.
    EXPECT_EQ(pollsSeen(), (QStringList{"Group X1003 area 1", "Group Z1003 area 1", "Group by Employee X1003 area 1",
                                        "Group by Employee Z1003 area 1", "Group by Time Period X1003 area 1",
                                        "Group by Time Period Z1003 area 1"}));
    for (int file : {189, 216, 196})
        EXPECT_EQ(sam->zCounter(file), 1004) << file << ": the Z poll reset the report";

    const QMap<int, Rows> groups =
        rowsByPoll(tEcrRptSam4s7000Group().GetTableName(), {"GroupNumber", "Description", "Amount", "Quantity"});
    ASSERT_EQ(groups.size(), 2);
    for (const Rows& reading : groups)
        EXPECT_EQ(reading, (Rows{{1, "Undefined", 10.0, 2.5}, {2, "Undefined", 0.0, 0.0}, {3, "Undefined", -1.5, 1.0}}));

    const QMap<int, Rows> employees =
        rowsByPoll(tEcrRptSam4s7000GroupByEmp().GetTableName(), {"EmployeeID", "GroupNumber", "Amount", "Quantity"});
    ASSERT_EQ(employees.size(), 2);
    for (const Rows& reading : employees) {
        // Two employees of 30 groups make 60 rows, so employee 2, group 30 is at 1 * 30 + 29 = 59.
        ASSERT_EQ(reading.size(), 60);
        EXPECT_EQ(reading[0], (QVariantList{1, 1, 5.0, 1.0}));
        EXPECT_EQ(reading[59], (QVariantList{2, 30, 2.25, 0.5}));
    }

    const QMap<int, Rows> periods =
        rowsByPoll(tEcrRptSam4s7000GroupByTP().GetTableName(), {"TimePeriod", "GroupNumber", "Description", "Amount", "Quantity"});
    ASSERT_EQ(periods.size(), 2);
    for (const Rows& reading : periods) {
        ASSERT_EQ(reading.size(), 198);
        EXPECT_EQ(reading[0], (QVariantList{1, 1, "GROUP1", 20.0, 2.0}));
        EXPECT_EQ(reading[197], (QVariantList{2, 99, "GROUP99", 3.75, 0.5}));
    }

    const consolidation::Options options = everyPoll();
    const tEcrRptSam4s7000Group report;
    const QList<int> chosen = consolidation::selectPolls(reportPath("Polling"), report.ClassName(), options);
    // QMap keys are ascending, so the selection must list the two polls in that order too.
    ASSERT_EQ(chosen, groups.keys());
    const int cons = consolidation::writeConsolidatedPoll(reportPath("Polling"), report, "REG1", options, chosen);
    // The readings are equal, so each sum doubles: 10.0 becomes 20.0 and -1.5 becomes -3.0. Number
    // and description are carried over, not added.
    EXPECT_EQ(rowsByPoll(report.GetTableName(), {"GroupNumber", "Description", "Amount", "Quantity"}).value(cons),
              (Rows{{1, "Undefined", 20.0, 5.0}, {2, "Undefined", 0.0, 0.0}, {3, "Undefined", -3.0, 2.0}}));
}
