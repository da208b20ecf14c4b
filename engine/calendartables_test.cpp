// The scheduling tables: created on first use, restructured with their rows, and deleted
// master rows take their details with them.
#include "engine/calendartables.h"
#include "engine/daylist.h"

#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/testing/scopedtimezone.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Table;

namespace {

// Gives each test a temporary data folder of its own, so the tables one test writes never reach
// another; the folder goes with the fixture.
class CalendarTablesTest : public ::testing::Test {
protected:
    void SetUp() override { folder = dir.path(); }

    // Needs both tables open and `items` linked to `calendar`. The schedule numbers carry the
    // number of their set: set 3 gets 31, 32 and 33, so a test can still tell where an item came
    // from after the sets are renumbered.
    void addSet(Table& calendar, Table& items, int setId, int schedules)
    {
        calendar.append();
        calendar.setValue("SetId", setId);
        calendar.setValue("Frequency", 0);
        // The set is posted before its items, so that it is the current row they link to.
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
    // The poll events have no master or detail, so this table is made directly and not by one of
    // the pair openers.
    ASSERT_TRUE(CreateOrRestructureTable(folder, tPollEvent::GetPollEventsFieldDefs(),
                                         tPollEvent::GetPollEventsIndexDefs(), tPollEvent::GetPollEventsTableName()));
    for (const char* name : {"Script", "ScriptItems", "Schedule", "ScheduleItems", "Calendar", "CalendarItems", "PollEvents"})
        EXPECT_TRUE(platform::tablefiles::exists(folder, name)) << name;
    EXPECT_TRUE(calendar.isEmpty());
    // The count and the last name pin the definition: a field added, lost or put behind
    // FloatingOpts shows up here.
    EXPECT_EQ(scriptItems.schema().fields.size(), 24u);
    EXPECT_EQ(scriptItems.schema().fields.back().name, "FloatingOpts");

    // Opening through the PollDate index shows that the index was created too, not only the
    // fields.
    Table events(folder, tPollEvent::GetPollEventsTableName());
    events.setIndexName("PollDate");
    EXPECT_NO_THROW(events.open());
}

TEST_F(CalendarTablesTest, AnOlderCalendarFileGainsItsMissingFieldAndKeepsItsRows)
{
    FieldDefs older = tCalendar::GetCalendarFieldDefs();
    // This works only while SetColor is the last field defined. With another field behind it, the
    // wrong one would be dropped and the check of SetColor below would prove nothing.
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
    // Read without a call to first(): the freshly opened master already stands on its one row.
    EXPECT_EQ(calendar.value("DaysToRun").toString(), "0111110");
}

TEST_F(CalendarTablesTest, DeletingASetTakesItsItemsAndRenumbersTheLaterSets)
{
    {
        Table calendar(folder, "Calendar.Dat"), items(folder, "CalendarItems.Dat");
        ASSERT_TRUE(OpenCalendarTables(folder, calendar, items));
        // Each set gets as many items as its number, ten in all, so the item counts tell the sets
        // apart after the deletion.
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
    // The link limits this loop to the items of the master's current row. The values 31 to 33 were
    // given to set 3, so its items have followed it to number 2 with their contents unchanged.
    for (bool ok = items.first(); ok; ok = items.next())
        schedulesOfSet2 << items.value("Schedule").toInt();
    EXPECT_EQ(schedulesOfSet2, (QList<int>{31, 32, 33}));
    // Without the link the count covers the whole table: of ten items the two of the deleted set
    // are gone, which leaves 8 and no orphans.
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
                // ScriptId is not set here; the link fills it from the script posted just before.
                items.append();
                items.setValue("ScriptItemId", i);
                items.setValue("ActionType", 3);
                items.post();
            }
        }
    }
    EXPECT_FALSE(DeleteScript(folder, "nightly"));   // script names keep their case
    ASSERT_TRUE(DeleteScript(folder, "Nightly"));
    // Opened alone, without a master, so the count takes in the items of every script.
    Table items(folder, "ScriptItems.Dat");
    items.open();
    EXPECT_EQ(items.recordCount(), 2);
    EXPECT_EQ(items.value("ScriptId").toString(), "Weekly");
    EXPECT_FALSE(DeleteSchedule(folder, 1));   // no schedule tables yet
}

}  // namespace

namespace {

// Adds scripts with ordered items and reads them back as short texts, so that one comparison
// checks numbers, names and order together.
class CalendarItemsTest : public CalendarTablesTest {
protected:
    // Script "S" with items 1..n named "a", "b", ...; an item of script "T" beside them.
    void makeScript(int n)
    {
        Table script(folder, tScript::GetScriptTableName()), items(folder, tScript::GetScriptItemsTableName());
        ASSERT_TRUE(OpenScriptTables(folder, script, items));
        // With the link off, addItem can write ScriptId itself. No row is added to the script
        // table, so the item functions are tested on the item table alone.
        items.clearMasterLink();
        for (int i = 1; i <= n; ++i)
            addItem(items, "S", i, QString(QChar('a' + i - 1)));
        // A row of another script, which the expected lists must show untouched.
        addItem(items, "T", 1, "other");
    }
    static void addItem(Table& items, const QString& script, int number, const QString& name)
    {
        items.append();
        items.setValue("ScriptId", script);
        items.setValue("ScriptItemId", number);
        items.setValue("ActionName", name);
        items.post();
    }
    // "number:name" of every item in key order.
    QStringList items()
    {
        // A new table object for each call reads what the tested function left in the file.
        Table t(folder, tScript::GetScriptItemsTableName());
        t.open();
        QStringList rows;
        for (bool more = t.first(); more; more = t.next())
            rows << t.value("ScriptId").toString() + t.value("ScriptItemId").toString() + ":" +
                        t.value("ActionName").toString();
        return rows;
    }
};

TEST_F(CalendarItemsTest, DeletingAnItemClosesTheGapInOrder)
{
    makeScript(5);
    // Item 3, "c", goes; "d" moves from 4 to 3 and "e" from 5 to 4, while the items before the gap
    // keep their numbers.
    ASSERT_TRUE(DeleteScriptItem(folder, "S", 3));
    EXPECT_EQ(items(), (QStringList{"S1:a", "S2:b", "S3:d", "S4:e", "T1:other"}));
    ASSERT_TRUE(DeleteScriptItem(folder, "S", 4));   // the last one: nothing to close
    EXPECT_EQ(items(), (QStringList{"S1:a", "S2:b", "S3:d", "T1:other"}));
    EXPECT_FALSE(DeleteScriptItem(folder, "S", 7));
}

TEST_F(CalendarItemsTest, ASwapGoesThroughTheSpareNumberAndAFailureChangesNothing)
{
    makeScript(3);
    // Number 1 cannot become 2 while another row of the script still holds 2, so one of the two
    // rows has to wait at 999.
    ASSERT_TRUE(SwapScriptItems(folder, "S", 1, 2));
    EXPECT_EQ(items(), (QStringList{"S1:b", "S2:a", "S3:c", "T1:other"}));
    // Item 4 does not exist. The list checked further down still has "c" at 3, so the refused swap
    // moved nothing.
    EXPECT_FALSE(SwapScriptItems(folder, "S", 3, 4));

    // A row already standing at the spare number makes the first step fail.
    {
        Table t(folder, tScript::GetScriptItemsTableName());
        t.open();
        addItem(t, "S", 999, "stray");
    }
    EXPECT_THROW(SwapScriptItems(folder, "S", 2, 3), platform::TableError);
    // Apart from the stray row added by hand, this is the order the first swap left: the exception
    // changed no number.
    EXPECT_EQ(items(), (QStringList{"S1:b", "S2:a", "S3:c", "S999:stray", "T1:other"}));
}

TEST_F(CalendarItemsTest, ScheduleItemsCloseTheirGapToo)
{
    Table schedule(folder, tSchedule::GetScheduleTableName()), items(folder, tSchedule::GetScheduleItemsTableName());
    ASSERT_TRUE(OpenScheduleTables(folder, schedule, items));
    items.clearMasterLink();
    for (int i = 1; i <= 3; ++i) {
        items.append();
        items.setValue("ScheduleId", 4);
        items.setValue("ScheduleItemsId", i);
        // ScriptId keeps the item's first number, so "2:3" below reads as the former item 3 now
        // standing at 2.
        items.setValue("ScriptId", QString::number(i));
        items.post();
    }
    ASSERT_TRUE(DeleteScheduleItem(folder, 4, 2));
    QStringList rows;
    // `items` stayed open while the item was deleted; starting again at first() shows the changed
    // rows.
    for (bool more = items.first(); more; more = items.next())
        rows << items.value("ScheduleItemsId").toString() + ":" + items.value("ScriptId").toString();
    EXPECT_EQ(rows, (QStringList{"1:1", "2:3"}));
}

} // namespace

TEST_F(CalendarTablesTest, NewSetsTakeTheNextNumberAndAFreePaletteColourUntilNoneIsLeft)
{
    // The fixed seed matters: with nine of ten colours used, 31 even draws all miss the free one
    // in about 4 % of cases (0.9 to the power 31), and the new set would then get a colour outside
    // the palette.
    QRandomGenerator random(25);
    const CalendarSetRule daily{QDate(2026, 12, 1), QDate(2026, 12, 31), kFreqDaily, kByEveryDay, 0, {}};
    Table calendar(folder, tCalendar::GetCalendarTableName()), items(folder, tCalendar::GetCalendarItemsTableName());
    QList<quint32> colors;
    for (int n = 1; n <= 11; ++n) {
        ASSERT_EQ(SaveCalendarSet(folder, 0, daily, {{n, QString("S%1").arg(n)}}, random), n);
        ASSERT_TRUE(OpenCalendarTables(folder, calendar, items));
        ASSERT_TRUE(calendar.findKey({n}));
        colors.append(quint32(calendar.value("SetColor").toDouble()));
        // Closed again before the next round saves to the same two tables.
        calendar.close();
        items.close();
    }
    // The ten palette colours once each, then one drawn from the whole range.
    QList<quint32> firstTen = colors.mid(0, 10);
    // The colours are drawn in random order, so both lists are sorted: each must appear once, in
    // whatever order.
    std::sort(firstTen.begin(), firstTen.end());
    QList<quint32> palette = SetPalette();
    std::sort(palette.begin(), palette.end());
    EXPECT_EQ(firstTen, palette);
    // With the whole palette used every draw fails, so only the upper limit of the wider range can
    // be checked.
    EXPECT_LE(colors.at(10), 10661226u);

    // With the first colour free, the first set of a new calendar may take any free one;
    // seeded alike, the choice is repeatable.
    QRandomGenerator a(7), b(7);
    EXPECT_EQ(ChooseNewSetColor({}, a), ChooseNewSetColor({}, b));
    // With no colour in use the first draw is free whatever it hits, so the wider range is never
    // reached.
    EXPECT_TRUE(SetPalette().contains(ChooseNewSetColor({}, a)));
}

TEST_F(CalendarTablesTest, SavingASetStoresOnlyWhatItsFrequencyUsesAndReplacesItsSchedules)
{
    QRandomGenerator random(1);
    const CalendarSetRule weekly{QDate(2026, 12, 2), QDate(2027, 1, 31), kFreqWeekly, 0, 2, "0100010"};
    ASSERT_EQ(SaveCalendarSet(folder, 0, weekly, {{3, "Nightly"}, {4, "Noon"}}, random), 1);
    // Filled beyond what a one-time set uses, with an end date months after the start and values
    // in the last three fields, so the test shows that they are dropped.
    const CalendarSetRule oneTime{QDate(2026, 12, 24), QDate(2027, 5, 1), kFreqOneTime, 2, 5, "1111111"};
    ASSERT_EQ(SaveCalendarSet(folder, 1, oneTime, {{5, "Xmas"}}, random), 1);
    EXPECT_EQ(SaveCalendarSet(folder, 9, oneTime, {{5, "Xmas"}}, random), 0);

    Table calendar(folder, tCalendar::GetCalendarTableName()), items(folder, tCalendar::GetCalendarItemsTableName());
    ASSERT_TRUE(OpenCalendarTables(folder, calendar, items));
    ASSERT_EQ(calendar.recordCount(), 1);
    ASSERT_TRUE(calendar.first());
    EXPECT_EQ(calendar.value("EndDate").toDateTime().date(), QDate(2026, 12, 24));
    EXPECT_EQ(calendar.value("Frequency").toInt(), kFreqOneTime);
    // The fields must be null, neither zero nor left over from the weekly rule saved before.
    for (const char* empty : {"ScheduleBy", "RunOn", "DaysToRun"})
        EXPECT_TRUE(calendar.isNull(empty)) << empty;
    // The two schedules of the first save are replaced, not added to, and the numbering starts
    // again at 1.
    ASSERT_EQ(items.recordCount(), 1);
    EXPECT_EQ(items.value("Schedule").toInt(), 5);
    EXPECT_EQ(items.value("SetItemId").toInt(), 1);
    EXPECT_EQ(items.value("Description").toString(), "Xmas");
}

// A set from or to a day whose midnight the clocks skip (they go from 0:00 to 1:00) keeps
// its days.
TEST_F(CalendarTablesTest, ASetFromOrToADayWithoutAMidnightKeepsItsDays)
{
    // Summer time starts here at 24:00 on the first Saturday of September. In 2026 that is the
    // 5th, so the 6th begins at 1:00 and has no midnight.
    platform::testing::ScopedTimeZone zone("<-04>4<-03>,M9.1.6/24,M4.1.6/24");
    const QDate noMidnight(2026, 9, 6);
    QRandomGenerator random(1);
    ASSERT_EQ(SaveCalendarSet(folder, 0, {noMidnight, noMidnight.addDays(7), kFreqWeekly, 0, 2, "0100010"}, {{3, "Nightly"}}, random), 1);
    // The first set starts on that day and this one, from 30 August, ends on it, so both date
    // fields are tested.
    ASSERT_EQ(SaveCalendarSet(folder, 0, {noMidnight.addDays(-7), noMidnight, kFreqWeekly, 0, 2, "0100010"}, {{3, "Nightly"}}, random), 2);
    Table calendar(folder, tCalendar::GetCalendarTableName()), items(folder, tCalendar::GetCalendarItemsTableName());
    ASSERT_TRUE(OpenCalendarTables(folder, calendar, items));
    ASSERT_TRUE(calendar.first());
    EXPECT_EQ(calendar.value("StartDate").toDateTime().date(), noMidnight);
    ASSERT_TRUE(calendar.next());
    EXPECT_EQ(calendar.value("EndDate").toDateTime().date(), noMidnight);
}
