// The month view's grid, colours and daily panel, without widgets.
#include "shell/calendar/calendarmonths.h"

#include "engine/calendartables.h"
#include "platform/table/table.h"

#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

using platform::Table;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// tPollItem has no comparison of its own, so the tests compare plain ids, in list order.
QList<int> setIds(const QList<tPollItem>& items)
{
    QList<int> ids;
    for (const tPollItem& i : items)
        ids << i.SetId;
    return ids;
}

// Checks the titles, the row arithmetic and single cells with no sets given, so the layout is
// tested apart from the colours.
TEST(CalendarMonths, ShowsLastMonthAboveThisMonthWithTheirDaysInTheirBlocks)
{
    CalendarMonths months;
    // First() turns 13 December into 1 December, which becomes the lower month.
    months.DrawMonths(CalendarMonths::First(d(2026, 12, 13)), {});
    EXPECT_EQ(months.upperTitle(), "November 2026");
    EXPECT_EQ(months.lowerTitle(), "December 2026");

    // A day in mid-month is enough for DrawMonths, and the month before January has to fall in the
    // previous year.
    months.DrawMonths(d(2027, 1, 20), {});
    EXPECT_EQ(months.upperTitle(), "December 2026");

    // February 2015 starts on a Sunday and fills four rows; March 2015 starts on a Sunday
    // too, its first week right below its title.
    months.DrawMonths(d(2015, 3, 5), {});
    EXPECT_EQ(months.upperTitle(), "Febuary 2015");
    // An ASSERT, because the rows in the table below are only right if the title is on row 5.
    // March has 31 days from column 0, (0 + 31 + 6) / 7 = 5 weeks, which gives 11 rows in all.
    ASSERT_EQ(months.lowerTitleRow(), 5);
    EXPECT_EQ(months.rowCount(), 5 + 1 + 5);
    const struct {
        int row, column, day;
        QDate date;
        const char* text;
    } cells[] = {
        {0, 0, 0, {}, "Sun"},
        {0, 6, 0, {}, "Sat"},
        {1, 0, 1, d(2015, 2, 1), "1"},
        {4, 6, 28, d(2015, 2, 28), "28"},
        {5, 0, 0, {}, "March 2015"},
        {5, 3, 0, {}, ""},
        {6, 0, 1, d(2015, 3, 1), "1"},
        {10, 2, 31, d(2015, 3, 31), "31"},
        {10, 3, 0, {}, ""},
    };
    for (const auto& c : cells) {
        const CalendarMonths::Cell cell = months.cell(c.row, c.column);
        EXPECT_EQ(cell.day, c.day) << c.row << "," << c.column;
        EXPECT_EQ(cell.date, c.date) << c.row << "," << c.column;
        EXPECT_EQ(cell.text, c.text) << c.row << "," << c.column;
        EXPECT_FALSE(cell.colored);
    }

    // December 2026 begins on a Tuesday: the first two cells of its first week are blank.
    months.DrawMonths(d(2026, 12, 1), {});
    // November 2026 starts on a Sunday and fills five rows, so the title is on row 6 and this is
    // row 7.
    const int firstWeek = months.lowerTitleRow() + 1;
    EXPECT_EQ(months.cell(firstWeek, 1).day, 0);
    EXPECT_EQ(months.cell(firstWeek, 2).date, d(2026, 12, 1));
}

// Three overlapping sets cover a day with one set, days with two and days with none, and the same
// sets then serve to check navigation.
TEST(CalendarMonths, ColoursDaysBySetAndYellowWhenTwoSetsRun)
{
    // Set 1 runs daily from 1 to 10 March. Set 2 fires once, on 5 March, and has no end date. Set
    // 3 starts on 25 January, and 40 days later is 6 March.
    const QList<CalendarSetView> sets{
        {1, {d(2015, 3, 1), d(2015, 3, 10), kFreqDaily, kByEveryDay, 0, {}}, 0x111111},
        {2, {d(2015, 3, 5), {}, kFreqOneTime, 0, 0, {}}, 0x222222},
        {3, {d(2015, 1, 25), d(2015, 12, 31), kFreqDaily, kByEveryNDays, 40, {}}, 0x333333},   // next: 6 March
    };
    CalendarMonths months;
    months.DrawMonths(d(2015, 3, 1), sets);
    // Finds a date by searching the grid, so the cell's place is tested along with its colour. It
    // gives -1 for an uncoloured day and -2 for a date not in the grid; the 64-bit result keeps
    // both apart from any 32-bit colour. Blank and title cells have an invalid date and so match
    // no real day.
    const auto colorOf = [&](const QDate& date) -> qint64 {
        for (int row = 1; row < months.rowCount(); ++row)
            for (int column = 0; column < CalendarMonths::kColumns; ++column) {
                const CalendarMonths::Cell c = months.cell(row, column);
                if (c.date == date)
                    return c.colored ? qint64(c.color) : -1;
            }
        return -2;
    };
    EXPECT_EQ(colorOf(d(2015, 3, 4)), 0x111111);
    EXPECT_EQ(colorOf(d(2015, 3, 5)), 0x00FFFF);
    EXPECT_EQ(colorOf(d(2015, 3, 6)), 0x00FFFF);   // set 1 and the every-40-days set
    // Set 1 ended the day before, and set 3 is not due again until 15 April.
    EXPECT_EQ(colorOf(d(2015, 3, 11)), -1);
    for (int day = 1; day <= 28; ++day)   // the every-40-days set skips February
        EXPECT_EQ(colorOf(d(2015, 2, day)), -1) << day;
    // Both ids come back in the order of the sets, though the colour no longer tells which sets
    // run.
    EXPECT_EQ(setIds(months.setsOn(d(2015, 3, 5))), (QList<int>{1, 2}));
    EXPECT_TRUE(months.setsOn(d(2015, 3, 20)).isEmpty());

    // Set 3 has the latest end, 31 December 2015, which gives 1 December. In the next line today
    // is later than all end dates, so today's month wins.
    EXPECT_EQ(CalendarMonths::Last(sets, d(2015, 3, 1)), d(2015, 12, 1));
    EXPECT_EQ(CalendarMonths::Last(sets, d(2016, 2, 9)), d(2016, 2, 1));
    // Both count from the lower month drawn above, March 2015, not from the dates passed to Last.
    EXPECT_EQ(months.Next(), d(2015, 4, 1));
    EXPECT_EQ(months.Prev(), d(2015, 2, 1));
}

// Checks the fixed text for a past day, then builds one complete chain from calendar set to
// schedule to script and compares the lines made from it.
TEST(CalendarMonths, TheDailyPanelShowsResultsForPastDaysAndActionsOtherwise)
{
    const DailyPanel past = ShowPollResults(d(2026, 12, 12));
    EXPECT_EQ(past.title, "Polling Results for 12/12/2026");
    EXPECT_EQ(past.lines, (QStringList{"Poll Results for the day of: Saturday, 12/12/2026", " ", " ",
                                       "This feature will be added in the near future. "}));

    QTemporaryDir dir;
    const QString folder = dir.path();
    Table script(folder, tScript::GetScriptTableName()), scriptItems(folder, tScript::GetScriptItemsTableName());
    Table schedule(folder, tSchedule::GetScheduleTableName()), scheduleItems(folder, tSchedule::GetScheduleItemsTableName());
    Table calendar(folder, tCalendar::GetCalendarTableName()), setItems(folder, tCalendar::GetCalendarItemsTableName());
    // The folder is new and empty, so each of these calls has to succeed there before rows can be
    // appended.
    ASSERT_TRUE(OpenScriptTables(folder, script, scriptItems));
    ASSERT_TRUE(OpenScheduleTables(folder, schedule, scheduleItems));
    ASSERT_TRUE(OpenCalendarTables(folder, calendar, setItems));
    script.append();
    script.setValue("ScriptId", "Z");
    script.post();
    // ScriptId, by which ShowDailyActions filters, is not set on these rows. The expected lines
    // hold only if it comes from the script row posted just before, so that row has to be added
    // first; the schedule and calendar items below depend on their parent rows in the same way.
    // Types 3 and 1 bring out the "Poll " and "Send " verbs.
    for (const auto& [id, type, name] : {std::tuple{1, 3, "Department"}, std::tuple{2, 1, "PLU"}}) {
        scriptItems.append();
        scriptItems.setValue("ScriptItemId", id);
        scriptItems.setValue("ActionType", type);
        scriptItems.setValue("ActionName", name);
        scriptItems.post();
    }
    schedule.append();
    schedule.setValue("ScheduleId", 3);
    schedule.setValue("Description", "Nightly Z");
    schedule.post();
    scheduleItems.append();
    scheduleItems.setValue("ScheduleItemsId", 1);
    scheduleItems.setValue("MachineId", "REG1");
    scheduleItems.setValue("ScriptId", "Z");
    scheduleItems.setValue("TimeToPoll", QTime(23, 30));
    scheduleItems.post();
    calendar.append();
    calendar.setValue("SetId", 1);
    calendar.post();
    for (int s : {3, 8}) {   // schedule 8 no longer exists
        setItems.append();
        setItems.setValue("SetItemId", s);
        setItems.setValue("Schedule", s);
        setItems.post();
    }

    // The set id 1 leads to schedule items 3 and 8. Only schedule 3 exists, so one machine is
    // listed, with its two jobs in order and 23:30 written as 11:30:00 PM.
    const DailyPanel today = ShowDailyActions(d(2026, 12, 13), {{1}}, folder);
    EXPECT_EQ(today.title, "Polling Actions for 12/13/2026");
    EXPECT_EQ(today.lines, (QStringList{"Machine to Poll: REG1          Time to Poll: 11:30:00 PM", "Actions to Perform:",
                                        "          Poll Department", "          Send PLU"}));
    EXPECT_TRUE(ShowDailyActions(d(2026, 12, 13), {}, folder).lines.isEmpty());
}

} // namespace
