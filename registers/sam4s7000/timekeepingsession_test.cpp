// The Time Keeping report polled from the simulated Sam4s 7000 (its record written by hand in
// the simulator's fixture, at the allocation's 24 time entries) as X and then Z: the clerk,
// its six jobs and its entries in their three tables.
#include "registers/sam4s7000/reports/timekeeping.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4stimekeepingsessiontest {

class Sam4sTimeKeepingSessionTest : public Sam4sSimBed {};

}  // namespace sam4stimekeepingsessiontest

using namespace sam4stimekeepingsessiontest;

TEST_F(Sam4sTimeKeepingSessionTest, AnXAndAZPollFillTheirThreeTables)
{
    tCommList l = list();
    l.Items.push_back(reportPoll<tEcrRptSam4s7000TimeKeeping>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000TimeKeeping>(1, 1));
    run(l);
    ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    EXPECT_EQ(pollsSeen(), (QStringList{"Time Keeping ( IRC ) X1003 area 1", "Time Keeping ( IRC ) Z1003 area 2"}));
    EXPECT_EQ(sam->zCounter(193), 1004);

    const tEcrRptSam4s7000TimeKeeping report;
    const QMap<int, Rows> clerks = rowsByPoll(report.GetTableName(), {"Clerk", "Pay", "TipTotal", "InOutCounter", "ReportType"});
    ASSERT_EQ(clerks.size(), 2);
    EXPECT_EQ(clerks.first(), (Rows{{1, 123.45, 15.0, 4, 0.0}}));
    EXPECT_EQ(clerks.last(), (Rows{{1, 123.45, 15.0, 4, 1.0}})) << "area X2/Z2: report type 1";
    for (const Rows& jobs : rowsByPoll(report.GetDetailTableName(), {"JobNum", "RegJob", "OTJob"})) {
        ASSERT_EQ(jobs.size(), 6);
        EXPECT_EQ(jobs[0], (QVariantList{1, 8.5, 1.3}));
    }
    for (const Rows& entries : rowsByPoll(report.GetDetail2TableName(), {"EntryNum", "EntryIn", "EntryOut", "EntryBreak", "JobNum"})) {
        ASSERT_EQ(entries.size(), 24);
        EXPECT_EQ(entries[0], (QVariantList{1, "07:05", "15:30", false, 3}));
        EXPECT_EQ(entries[1], (QVariantList{2, "12:00", "12:30", true, 3}));
        EXPECT_EQ(entries[23], (QVariantList{24, "00:00", "00:00", false, 0}));
    }
}
