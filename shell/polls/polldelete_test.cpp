// Deleting polls: a poll's report rows and its AllPolls row go together or not at all.
#include "engine/polldelete.h"
#include "shell/polls/pollstestbed.h"

using namespace pollstest;

namespace {

using PollDeleteTest = PollsTestBed;

// The second poll shares both tables with the doomed one and acts as the control: a deletion that
// emptied the tables instead of picking rows by poll id would fail the last two checks.
TEST_F(PollDeleteTest, RowsAndThePollGoTogether)
{
    const int keep = addPoll({.rows = {{1, 5}}});
    const int doomed = addPoll({.rows = {{1, 6}, {2, 7}}});
    // The result is a list of failure messages, so an empty one means that the deletion went
    // through.
    EXPECT_TRUE(polldelete::deletePolls(reportFolder(), {{doomed, "tEcrRptTestSales"}}).isEmpty());
    EXPECT_EQ(rowsOf("tEcrRptTestSales", doomed), 0);
    EXPECT_EQ(rowsOf("AllPolls", doomed), 0);
    EXPECT_EQ(rowsOf("tEcrRptTestSales", keep), 1);
    EXPECT_EQ(rowsOf("AllPolls", keep), 1);
}

// The time-keeping report keeps two detail tables beside its own.
TEST_F(PollDeleteTest, TheDetailTablesOfAReportLoseThePollToo)
{
    const QString cls = "tEcrRptSam4s7000TimeKeeping";
    FieldDefs fields;
    AddFieldDef(1, "PollId", FieldType::Integer, 0, false, fields);
    AddFieldDef(2, "Item", FieldType::Integer, 0, false, fields);
    for (const QString& name : polldelete::reportTables(cls))
        ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), fields, {}, name));
    const int a = addPoll({}, cls, "Time Keeping"), b = addPoll({}, cls, "Time Keeping");
    // Each table gets one row for a and one for b, so deleting a must leave counts of 0 and 1 in
    // each.
    for (const QString& name : polldelete::reportTables(cls)) {
        platform::Table t(reportFolder(), name);
        t.open();
        for (int poll : {a, b}) {
            t.append();
            t.setValue("PollId", poll);
            t.post();
        }
    }
    // Without this check the loops would still pass if reportTables() returned fewer tables.
    ASSERT_EQ(polldelete::reportTables(cls).size(), 3);
    EXPECT_TRUE(polldelete::deletePolls(reportFolder(), {{a, cls}}).isEmpty());
    for (const QString& name : polldelete::reportTables(cls)) {
        EXPECT_EQ(rowsOf(name, a), 0) << name.toStdString();
        EXPECT_EQ(rowsOf(name, b), 1) << name.toStdString();
    }
    EXPECT_EQ(rowsOf("AllPolls", a), 0);
}

TEST_F(PollDeleteTest, AFailureKeepsThePollWholeAndTheOthersGo)
{
    const int broken = addPoll({.rows = {{1, 5}}});
    const int fine = addPoll({.rows = {{1, 6}}});
    // A detail table of the class that is no table at all: the poll cannot be deleted.
    WriteWholeFile(reportFolder() + "/tEcrRptTestSalesJobInfo.dat", "not a table");
    // The poll that cannot be deleted comes first, which shows that the work goes on after a
    // failure. The second is passed under another class, so the bad JobInfo file is not among its
    // tables; for it the test looks at AllPolls alone.
    const QStringList failures = polldelete::deletePolls(
        reportFolder(), {{broken, "tEcrRptTestSales"}, {fine, "tEcrRptOther"}});
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QString("Poll %1").arg(broken)));
    EXPECT_EQ(rowsOf("tEcrRptTestSales", broken), 1);
    EXPECT_EQ(rowsOf("AllPolls", broken), 1);
    EXPECT_EQ(rowsOf("AllPolls", fine), 0);
}

}  // namespace
