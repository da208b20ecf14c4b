// The queue's moves: a finished row into the history, a schedule item into the queue.
#include "engine/pendingtables.h"

#include "engine/calendartables.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

using platform::Table;

namespace {

// Gives each test its own temporary folder with the four tables newly created; the folder goes
// away with the fixture object, so no rows pass from one test to another.
class PendingTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.path();
        ASSERT_TRUE(CreatePendingTables(folder));
    }

    // Queues one finished row with an item per entry of `itemStatuses`. Items get priorities from
    // 1 and class numbers from 11, so {8, 6} makes classes 11 and 12 with final statuses 8 and 6.
    void queue(int number, const QString& machine, const QList<int>& itemStatuses)
    {
        Table pending(folder, "Pending"), items(folder, "PendingItems");
        pending.open();
        items.open();
        pending.append();
        pending.setValue("PendingNumber", number);
        pending.setValue("MachineId", machine);
        // Differs from FinalStatus on purpose of the check: a history Status of 3 proves that the
        // final status was copied and not this one.
        pending.setValue("CurrentStatus", 2);
        pending.setValue("FinalStatus", 3);
        pending.setValue("CommLog", "session log");
        pending.post();
        int priority = 0;
        for (int status : itemStatuses) {
            items.append();
            items.setValue("PendingNumber", number);
            items.setValue("PriorityNumber", ++priority);
            items.setValue("ClassNumber", 10 + priority);
            items.setValue("ActionType", 3);
            items.setValue("FinalStatus", status);
            items.post();
        }
    }

    // Opens the table anew for each call, so it counts what is stored at that moment.
    int count(const QString& table)
    {
        Table t(folder, table);
        t.open();
        return t.recordCount();
    }

    QTemporaryDir dir;
    QString folder;
};

// Two rows are moved one after the other, which shows that history ids go on from 1 to 2 and that
// both queue tables end up empty.
TEST_F(PendingTablesTest, AFinishedRowMovesWithItsItemsNumberedFromOne)
{
    queue(1, "REG1", {8, 6});
    queue(2, "REG2", {8});
    EXPECT_EQ(MoveToHistory(folder, 1), 1);
    EXPECT_EQ(MoveToHistory(folder, 2), 2);

    Table history(folder, "History"), items(folder, "HistoryItems");
    history.open();
    items.open();
    ASSERT_TRUE(history.findKey({1}));
    EXPECT_EQ(history.value("MachineId").toString(), "REG1");
    EXPECT_EQ(history.value("Status").toInt(), 3);
    EXPECT_EQ(history.value("CommLog").toString(), "session log");
    QList<int> itemIds, statuses;
    // HistoryItems holds the items of both moved rows here, so only those of the first are
    // collected.
    for (bool ok = items.first(); ok; ok = items.next())
        if (items.value("HistoryId").toInt() == 1) {
            itemIds << items.value("ItemId").toInt();
            statuses << items.value("Status").toInt();
        }
    EXPECT_EQ(itemIds, (QList<int>{1, 2}));
    EXPECT_EQ(statuses, (QList<int>{8, 6}));
    EXPECT_EQ(count("Pending"), 0);
    EXPECT_EQ(count("PendingItems"), 0);
}

// The history is empty, so the move takes HistoryId 1. Its first item is posted as (1, 1), and the
// second collides with the stray (1, 2). By then the history row and one item have been written,
// and the transaction has to undo both.
TEST_F(PendingTablesTest, AFailureInsideTheMoveLeavesAllFourTablesAsTheyWere)
{
    queue(1, "REG1", {8, 8});
    {
        // A stray history item under the key the move will want makes it fail half way.
        Table items(folder, "HistoryItems");
        items.open();
        items.append();
        items.setValue("HistoryId", 1);
        items.setValue("ItemId", 2);
        items.setValue("ClassNumber", 12);
        items.post();
    }
    EXPECT_THROW(MoveToHistory(folder, 1), platform::TableError);
    EXPECT_EQ(count("Pending"), 1);
    EXPECT_EQ(count("PendingItems"), 2);
    EXPECT_EQ(count("History"), 0);
    // The one item left is the stray row itself.
    EXPECT_EQ(count("HistoryItems"), 1);
}

// Adds schedule 3 with two items: item 1 runs the script "Nightly", which has two jobs, and item 2
// runs "Empty", which has none.
class QueueScheduleTest : public PendingTablesTest {
protected:
    void SetUp() override
    {
        // Must come first, since the base sets `folder` and creates the queue tables.
        PendingTablesTest::SetUp();
        Table schedule(folder, "Schedule.Dat"), scheduleItems(folder, "ScheduleItems.Dat");
        ASSERT_TRUE(OpenScheduleTables(folder, schedule, scheduleItems));
        schedule.append();
        schedule.setValue("ScheduleId", 3);
        schedule.setValue("Description", "Night");
        schedule.post();
        for (const char* script : {"Nightly", "Empty"}) {
            scheduleItems.append();
            // The rows posted so far plus one: "Nightly" becomes item 1 and "Empty" item 2, the
            // ids the tests ask for.
            scheduleItems.setValue("ScheduleItemsId", scheduleItems.recordCount() + 1);
            scheduleItems.setValue("MachineId", "REG1");
            scheduleItems.setValue("ScriptId", script);
            scheduleItems.setValue("TimeToPoll", QTime(23, 0));
            scheduleItems.post();
        }
        Table script(folder, "Script.Dat"), scriptItems(folder, "ScriptItems.Dat");
        ASSERT_TRUE(OpenScriptTables(folder, script, scriptItems));
        for (const char* id : {"Nightly", "Empty"}) {
            script.append();
            script.setValue("ScriptId", id);
            script.post();
        }
        // The loop above ends on "Empty". Going back to "Nightly" makes it the current script, so
        // that the jobs added next belong to it.
        script.findKey({"Nightly"});
        for (int i = 1; i <= 2; ++i) {
            scriptItems.append();
            scriptItems.setValue("ScriptItemId", i);
            scriptItems.setValue("ActionType", 3);
            scriptItems.setValue("ClassNumber", 40 + i);
            scriptItems.setValue("ConsolidateOpts", "1010");
            scriptItems.setValue("AutoExport", true);
            scriptItems.post();
        }
    }
};

// Checks that class number and options reach the first queued job (class 41 is 40 + 1), then that
// a script without jobs still queues a row of its own, with number 2.
TEST_F(QueueScheduleTest, AScheduleItemQueuesItsScriptsJobsWithTheirOptions)
{
    const QueuedSchedule q = QueueScheduleItem(folder, "3", "1");
    ASSERT_TRUE(q.found);
    EXPECT_EQ(q.pendingNumber, 1);
    EXPECT_EQ(q.itemCount, 2);
    Table items(folder, "PendingItems");
    items.open();
    ASSERT_EQ(items.recordCount(), 2);
    EXPECT_EQ(items.value("PriorityNumber").toInt(), 1);
    EXPECT_EQ(items.value("ClassNumber").toInt(), 41);
    EXPECT_EQ(items.value("CurrentStatus").toInt(), 0);
    EXPECT_EQ(items.value("ConsolidateOpts").toString(), "1010");
    EXPECT_TRUE(items.value("AutoExport").toBool());

    const QueuedSchedule empty = QueueScheduleItem(folder, "3", "2");
    ASSERT_TRUE(empty.found);
    EXPECT_EQ(empty.pendingNumber, 2);
    EXPECT_EQ(empty.itemCount, 0);
}

// The pairs are an unknown schedule, an unknown item of a known schedule, text that is not a
// number, and empty text. None may leave a pending row behind.
TEST_F(QueueScheduleTest, UnknownOrMalformedIdsQueueNothing)
{
    for (const auto& ids : {std::pair{"9", "1"}, std::pair{"3", "7"}, std::pair{"3; DROP", "1"}, std::pair{"", ""}})
        EXPECT_FALSE(QueueScheduleItem(folder, ids.first, ids.second).found) << ids.first;
    EXPECT_EQ(count("Pending"), 0);
}

}  // namespace
