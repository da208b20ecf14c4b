// The job-list builder: stored options against the dialogs, dropped jobs and failures. The
// jobs a family adds (saves around a poll, terminals of a send) are its own tests'.
#include "engine/testing/buildertestbed.h"

namespace {

using namespace buildertest;
using BuilderTest = BuilderTestBed<97, 98>;

TEST_F(BuilderTest, TheMachineEntryAndItsJobs)
{
    // The two kinds of job read back differently below: the send shows the table it will use, the
    // poll its report's table and options.
    const int n = queue("reg1", {{kSend, 0, "1"}, {kPoll, 0, "1010"}});
    const std::unique_ptr<tCommList> list = build(n);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Machine->LogName, "reg1");
    EXPECT_EQ(list->Machine->PendingNumber, n);
    ASSERT_EQ(list->Items.size(), 2u);
    EXPECT_EQ(list->Items[0]->TableName, "11.tEcrPrgTestDept.dat");
    EXPECT_EQ(list->Items[1]->TableName, "tEcrRptTestSales.Dat");
    // Stored options go to the report; no dialog.
    EXPECT_EQ(list->Items[1]->Rpt->GetOption(0), 1);
    // The poll was queued with "1010": its first three digits come back as flags 1, 2 and 3 with
    // the values 1, 0 and 1.
    EXPECT_EQ(list->Items[1]->Rpt->GetConsolidateFlag(1), 1);
    EXPECT_EQ(list->Items[1]->Rpt->GetConsolidateFlag(2), 0);
    EXPECT_EQ(list->Items[1]->Rpt->GetConsolidateFlag(3), 1);
    EXPECT_EQ(answers.optionQuestions, 0);
}

TEST_F(BuilderTest, CancelledOptionsDropTheirJobs)
{
    // In the first case the answers true, false, true keep jobs 1 and 3, so two of the three item
    // rows remain.
    const struct {
        const char* name;
        QList<bool> answers;
        QStringList jobs;   // empty: no list, row deleted
        int itemsLeft;
    } cases[] = {
        {"second of three cancelled", {true, false, true}, {"Sales/1", "Sales/3"}, 2},
        {"all cancelled", {false, false, false}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh answers also start the question count anew, so three questions are expected in
        // each case: a refusal does not stop the asking.
        answers = ScriptedAnswers{};
        answers.options = c.answers;
        const int n = queue("REG1", {{kPoll, 0, ""}, {kPoll, 0, ""}, {kPoll, 0, ""}});
        const std::unique_ptr<tCommList> list = build(n);
        EXPECT_EQ(answers.optionQuestions, 3);
        EXPECT_EQ(list ? jobNames(*list) : QStringList(), c.jobs);
        Table items(dataFolder(), "PendingItems");
        items.open();
        items.setFilter(platform::Filter::eq("PendingNumber", n));
        EXPECT_EQ(items.recordCount(), c.itemsLeft);
        Table rows(dataFolder(), "Pending");
        rows.open();
        // The entry's own row must stay while at least one job is left and go with the last one.
        EXPECT_EQ(rows.findKey({n}), !c.jobs.isEmpty());
    }
}

TEST_F(BuilderTest, FailuresGiveTheirCodes)
{
    EXPECT_FALSE(build(queue("NOSUCH", {{kPoll, 0, "1"}}), 2));
    // An entry queued with no jobs still gives a list, only one without items.
    const std::unique_ptr<tCommList> empty = build(queue("REG1", {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Items.empty());
}

} // namespace
