// The scheduling tables: created on first use, restructured with their rows, and deleted
// master rows take their details with them.
#include "engine/calendartables.h"

#include "platform/table/table.h"
#include "platform/table/tablefiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Table;

namespace {

class CalendarTablesTest : public ::testing::Test {
protected:
    void SetUp() override { folder = dir.path(); }

    void addSet(Table& calendar, Table& items, int setId, int schedules)
    {
        calendar.append();
        calendar.setValue("SetId", setId);
        calendar.setValue("Frequency", 0);
        calendar.post();
        for (int i = 1; i <= schedules; ++i) {
            items.append();   // takes SetId from the master's current row
            items.setValue("SetItemId", i);
            items.setValue("Schedule", 10 * setId + i);
            items.post();
        }
    }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(CalendarTablesTest, TheFirstOpeningCreatesEveryTableEmpty)
{
    Table script(folder, tScript::GetScriptTableName()), scriptItems(folder, tScript::GetScriptItemsTableName());
    Table schedule(folder, tSchedule::GetScheduleTableName()), scheduleItems(folder, tSchedule::GetScheduleItemsTableName());
    Table calendar(folder, tCalendar::GetCalendarTableName()), calendarItems(folder, tCalendar::GetCalendarItemsTableName());
    ASSERT_TRUE(OpenScriptTables(folder, script, scriptItems));
    ASSERT_TRUE(OpenScheduleTables(folder, schedule, scheduleItems));
    ASSERT_TRUE(OpenCalendarTables(folder, calendar, calendarItems));
    ASSERT_TRUE(CreateOrRestructureTable(folder, tPollEvent::GetPollEventsFieldDefs(),
                                         tPollEvent::GetPollEventsIndexDefs(), tPollEvent::GetPollEventsTableName()));
    for (const char* name : {"Script", "ScriptItems", "Schedule", "ScheduleItems", "Calendar", "CalendarItems", "PollEvents"})
        EXPECT_TRUE(platform::tablefiles::exists(folder, name)) << name;
    EXPECT_TRUE(calendar.isEmpty());
    EXPECT_EQ(scriptItems.schema().fields.size(), 24u);
    EXPECT_EQ(scriptItems.schema().fields.back().name, "FloatingOpts");

    Table events(folder, tPollEvent::GetPollEventsTableName());
    events.setIndexName("PollDate");
    EXPECT_NO_THROW(events.open());
}

TEST_F(CalendarTablesTest, AnOlderCalendarFileGainsItsMissingFieldAndKeepsItsRows)
{
    FieldDefs older = tCalendar::GetCalendarFieldDefs();
    older.pop_back();   // no SetColor yet
    ASSERT_TRUE(CreateOrRestructureTable(folder, older, tCalendar::GetCalendarIndexDefs(), "Calendar.Dat"));
    {
        Table t(folder, "Calendar.Dat");
        t.open();
        t.append();
        t.setValue("SetId", 1);
        t.setValue("DaysToRun", "0111110");
        t.post();
    }
    Table calendar(folder, "Calendar.Dat"), items(folder, "CalendarItems.Dat");
    ASSERT_TRUE(OpenCalendarTables(folder, calendar, items));
    EXPECT_TRUE(calendar.hasField("SetColor"));
    EXPECT_EQ(calendar.value("DaysToRun").toString(), "0111110");
}

TEST_F(CalendarTablesTest, DeletingASetTakesItsItemsAndRenumbersTheLaterSets)
{
    {
        Table calendar(folder, "Calendar.Dat"), items(folder, "CalendarItems.Dat");
        ASSERT_TRUE(OpenCalendarTables(folder, calendar, items));
        for (int set = 1; set <= 4; ++set)
            addSet(calendar, items, set, set);
    }
    ASSERT_TRUE(DeleteCalendarSet(folder, 2));
    EXPECT_FALSE(DeleteCalendarSet(folder, 9));

    Table calendar(folder, "Calendar.Dat"), items(folder, "CalendarItems.Dat");
    ASSERT_TRUE(OpenCalendarTables(folder, calendar, items));
    QList<int> sets, schedulesOfSet2;
    for (bool ok = calendar.first(); ok; ok = calendar.next())
        sets << calendar.value("SetId").toInt();
    EXPECT_EQ(sets, (QList<int>{1, 2, 3}));
    ASSERT_TRUE(calendar.findKey({2}));   // the former set 3
    for (bool ok = items.first(); ok; ok = items.next())
        schedulesOfSet2 << items.value("Schedule").toInt();
    EXPECT_EQ(schedulesOfSet2, (QList<int>{31, 32, 33}));
    items.clearMasterLink();
    EXPECT_EQ(items.recordCount(), 1 + 3 + 4);
}

TEST_F(CalendarTablesTest, DeletingAScriptOrScheduleTakesOnlyItsOwnItems)
{
    {
        Table script(folder, "Script.Dat"), items(folder, "ScriptItems.Dat");
        ASSERT_TRUE(OpenScriptTables(folder, script, items));
        for (const char* id : {"Nightly", "Weekly"}) {
            script.append();
            script.setValue("ScriptId", id);
            script.post();
            for (int i = 1; i <= 2; ++i) {
                items.append();
                items.setValue("ScriptItemId", i);
                items.setValue("ActionType", 3);
                items.post();
            }
        }
    }
    EXPECT_FALSE(DeleteScript(folder, "nightly"));   // script names keep their case
    ASSERT_TRUE(DeleteScript(folder, "Nightly"));
    Table items(folder, "ScriptItems.Dat");
    items.open();
    EXPECT_EQ(items.recordCount(), 2);
    EXPECT_EQ(items.value("ScriptId").toString(), "Weekly");
    EXPECT_FALSE(DeleteSchedule(folder, 1));   // no schedule tables yet
}

}  // namespace
