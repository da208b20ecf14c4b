// The firing rules of calendar sets and the day list the scheduler loads.
#include "engine/daylist.h"

#include "engine/calendartables.h"
#include "platform/ini/inifile.h"
#include "platform/table/table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

using platform::Table;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The rules are filled by position (start, end, frequency, scheduleBy, runOn, daysToRun), so
// reordering the fields of CalendarSetRule would silently change what these lines mean.
TEST(SetFiresOn, FollowsEachFrequency)
{
    // A one-time set has no end date, so its invalid endDate must not keep it from firing on its
    // start day.
    const CalendarSetRule oneTime{d(2026, 12, 12), {}, kFreqOneTime, 0, 0, {}};
    const CalendarSetRule daily{d(2026, 12, 2), d(2026, 12, 20), kFreqDaily, kByEveryDay, 0, {}};
    // Place 0 of the string is Sunday and place 6 Saturday, so this takes 12 and 13 December 2026
    // but not Monday the 14th.
    const CalendarSetRule weekends{d(2026, 12, 1), d(2026, 12, 31), kFreqDaily, kByWeekdays, 0, "1000001"};
    // Days are counted from the start date: the 4th is 3 days on and the 7th is 6, both multiples
    // of 3, while the 8th is 7 days on.
    const CalendarSetRule every3{d(2026, 12, 1), d(2027, 12, 31), kFreqDaily, kByEveryNDays, 3, {}};
    const CalendarSetRule every2{d(2026, 12, 2), d(2027, 12, 31), kFreqDaily, kByEveryNDays, 2, {}};
    // The day tested is the start date itself, so only the step of 0 can keep it from firing. A
    // remainder by 0 is undefined in C++, so this value must be caught before any division.
    const CalendarSetRule everyN0{d(2026, 12, 1), d(2027, 12, 31), kFreqDaily, kByEveryNDays, 0, {}};
    // Every 2 weeks from Wednesday 2 December 2026, Monday and Friday checked.
    const CalendarSetRule fortnightly{d(2026, 12, 2), d(2027, 1, 10), kFreqWeekly, 0, 2, "0100010"};
    // 3 December is in range and its weekday is checked, so the false answer can only come from
    // the interval of 0.
    const CalendarSetRule weekly0{d(2026, 12, 2), d(2027, 1, 10), kFreqWeekly, 0, 0, "1111111"};
    // A month without the day is passed over: 30 April does not stand in for the 31st.
    const CalendarSetRule day31{d(2026, 1, 1), d(2028, 12, 31), kFreqMonthly, 0, kMonthDayNumber, "31"};
    const CalendarSetRule lastDay{d(2026, 1, 1), d(2028, 12, 31), kFreqMonthly, 0, kMonthLast, {}};
    const CalendarSetRule firstDay{d(2026, 1, 1), d(2028, 12, 31), kFreqMonthly, 0, kMonthFirst, {}};
    // Dates and weekdays would both pass, so frequency code 7 alone makes this rule stay silent.
    const CalendarSetRule unknown{d(2026, 1, 1), d(2028, 12, 31), 7, 0, 0, "1111111"};

    // The fortnight rows fix that weeks are calendar weeks, not blocks of seven days from the
    // start. Monday 7 December is only 5 days after the start but already in the second week, so
    // it does not fire; Monday the 14th, 12 days on, is in the third week and does.
    const struct {
        const char* what;
        const CalendarSetRule& set;
        QDate day;
        bool fires;
    } cases[] = {
        {"one time on its day", oneTime, d(2026, 12, 12), true},
        {"one time the day after", oneTime, d(2026, 12, 13), false},
        {"one time the day before", oneTime, d(2026, 12, 11), false},
        {"daily before start", daily, d(2026, 12, 1), false},
        {"daily on start", daily, d(2026, 12, 2), true},
        {"daily on end", daily, d(2026, 12, 20), true},
        {"daily after end", daily, d(2026, 12, 21), false},
        {"weekday Sunday", weekends, d(2026, 12, 13), true},
        {"weekday Saturday", weekends, d(2026, 12, 12), true},
        {"weekday Monday", weekends, d(2026, 12, 14), false},
        {"every 3 on the 1st", every3, d(2026, 12, 1), true},
        {"every 3 on the 2nd", every3, d(2026, 12, 2), false},
        {"every 3 on the 4th", every3, d(2026, 12, 4), true},
        {"every 3 on the 7th", every3, d(2026, 12, 7), true},
        {"every 3 on the 8th", every3, d(2026, 12, 8), false},
        {"every 2 apart on the 4th", every2, d(2026, 12, 4), true},
        {"every 2 apart on the 7th", every2, d(2026, 12, 7), false},
        {"every 0 days", everyN0, d(2026, 12, 1), false},
        {"fortnight: Monday before start", fortnightly, d(2026, 11, 30), false},
        {"fortnight: start Wednesday unchecked", fortnightly, d(2026, 12, 2), false},
        {"fortnight: Friday of start week", fortnightly, d(2026, 12, 4), true},
        {"fortnight: Monday of second week", fortnightly, d(2026, 12, 7), false},
        {"fortnight: Friday of second week", fortnightly, d(2026, 12, 11), false},
        {"fortnight: Monday of third week", fortnightly, d(2026, 12, 14), true},
        {"fortnight: Wednesday of third week", fortnightly, d(2026, 12, 16), false},
        {"fortnight: Friday of third week", fortnightly, d(2026, 12, 18), true},
        {"fortnight: Monday of fourth week", fortnightly, d(2026, 12, 21), false},
        {"fortnight: Monday of fifth week", fortnightly, d(2026, 12, 28), true},
        {"fortnight: after end", fortnightly, d(2027, 1, 11), false},
        {"weekly every 0 weeks", weekly0, d(2026, 12, 3), false},
        {"day 31 in April", day31, d(2026, 4, 30), false},
        {"day 31 in May", day31, d(2026, 5, 31), true},
        {"last day 29 Feb 2028", lastDay, d(2028, 2, 29), true},
        {"last day 28 Feb 2028", lastDay, d(2028, 2, 28), false},
        {"last day 28 Feb 2027", lastDay, d(2027, 2, 28), true},
        {"last day 30 April", lastDay, d(2026, 4, 30), true},
        {"first of March", firstDay, d(2027, 3, 1), true},
        {"second of March", firstDay, d(2027, 3, 2), false},
        {"unknown frequency", unknown, d(2027, 3, 2), false},
        {"monthly before start", firstDay, d(2025, 12, 1), false},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and c.what names the row that failed.
    for (const auto& c : cases)
        EXPECT_EQ(SetFiresOn(c.set, c.day), c.fires) << c.what;
}

// Runs WriteDayData against real tables in a temporary folder. googletest builds a new object for
// each test, so no test sees another's tables or list. Tests fill the tables with addSchedule and
// addSet, then call write and look at the list file.
class DayListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept apart from dir so that a test can point the tables elsewhere while iniPath stays in
        // the temporary folder.
        folder = dir.path();
        iniPath = dir.filePath("Chronova.Ini");
    }

    // Adds one schedule with an item per time; an empty list leaves a schedule without items. A
    // failed ASSERT_TRUE leaves only this helper, so the test itself goes on, already marked as
    // failed.
    void addSchedule(int id, const QString& description, const QList<QTime>& times)
    {
        Table schedule(folder, tSchedule::GetScheduleTableName());
        Table items(folder, tSchedule::GetScheduleItemsTableName());
        ASSERT_TRUE(OpenScheduleTables(folder, schedule, items));
        // The schedule row is posted before its items and stays current while they are appended;
        // the item rows are given no ScheduleId here.
        schedule.append();
        schedule.setValue("ScheduleId", id);
        schedule.setValue("Description", description);
        schedule.post();
        int n = 0;
        for (const QTime& t : times) {
            items.append();
            // Numbering starts at 1 again for each schedule, so two times give items 1 and 2.
            items.setValue("ScheduleItemsId", ++n);
            items.setValue("MachineId", "REG1");
            items.setValue("ScriptId", "Z");
            items.setValue("TimeToPoll", t);
            items.post();
        }
    }

    void addSet(int setId, const CalendarSetRule& rule, const QList<int>& schedules)
    {
        Table calendar(folder, tCalendar::GetCalendarTableName());
        Table items(folder, tCalendar::GetCalendarItemsTableName());
        ASSERT_TRUE(OpenCalendarTables(folder, calendar, items));
        calendar.append();
        calendar.setValue("SetId", setId);
        calendar.setValue("StartDate", QDateTime(rule.startDate, QTime(0, 0)));
        // Only a valid end date is stored, so a one-time set leaves EndDate unset in its row.
        if (rule.endDate.isValid())
            calendar.setValue("EndDate", QDateTime(rule.endDate, QTime(0, 0)));
        calendar.setValue("Frequency", rule.frequency);
        calendar.setValue("ScheduleBy", rule.scheduleBy);
        calendar.setValue("RunOn", rule.runOn);
        calendar.setValue("DaysToRun", rule.daysToRun);
        calendar.post();
        int n = 0;
        // Schedule numbers are stored without checking that they exist, which lets a test refer to
        // a deleted schedule.
        for (int s : schedules) {
            items.append();
            items.setValue("SetItemId", ++n);
            items.setValue("Schedule", s);
            items.post();
        }
    }

    // The file is read without text translation, so the CR LF line ends stay visible to
    // comparisons. A missing file also gives an empty array; use QFile::exists to tell the two
    // apart.
    QByteArray listText() const
    {
        QFile f(iniPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The error text is kept on success too, because WriteDayData can return true and still set it
    // when only the script tables failed to open.
    bool write(const QDate& day)
    {
        QString error;
        const bool ok = WriteDayData(day, folder, iniPath, error);
        lastError = error;
        return ok;
    }

    const CalendarSetRule everyDay{d(2026, 12, 1), d(2026, 12, 31), kFreqDaily, kByEveryDay, 0, {}};
    QTemporaryDir dir;
    QString folder, iniPath, lastError;
};

// Set 3 fires only on the 13th, so schedule 5 must not appear in the list for the 12th.
TEST_F(DayListTest, WritesEachFiringScheduleOnceInTheSchedulersLayout)
{
    addSchedule(3, "Nightly Z", {QTime(8, 30), QTime(23, 30)});
    addSchedule(4, "Empty", {});
    addSchedule(5, "Not today", {QTime(9, 0)});
    addSet(1, everyDay, {3, 99});   // schedule 99 was deleted since
    addSet(2, everyDay, {4, 3});    // schedule 3 again: one section only
    addSet(3, {d(2026, 12, 13), {}, kFreqOneTime, 0, 0, {}}, {5});

    ASSERT_TRUE(write(d(2026, 12, 12))) << lastError.toStdString();
    EXPECT_TRUE(lastError.isEmpty());
    // Each time is a day count plus a fraction: 8:30 is 0.354166666667 of a day, giving
    // 46368.3541666667. With the leading blank the value is 23 characters long. Schedule 4 has no
    // items but still gets its section and description.
    EXPECT_EQ(listText(), QByteArray("[DATE: 12/12/2026 - SCHEDULEID: 3]\r\n"
                                     "Description=Nightly Z\r\n"
                                     "Item1=1\r\n"
                                     "Time1= 4.63683541666667E+0004\r\n"
                                     "Status1=0\r\n"
                                     "Item2=2\r\n"
                                     "Time2= 4.63689791666667E+0004\r\n"
                                     "Status2=0\r\n"
                                     "[DATE: 12/12/2026 - SCHEDULEID: 4]\r\n"
                                     "Description=Empty\r\n"));
}

TEST_F(DayListTest, ARepeatedRequestKeepsTheSchedulersStatusesAndAddsNewDays)
{
    addSchedule(3, "Nightly Z", {QTime(8, 30)});
    addSet(1, everyDay, {3});
    ASSERT_TRUE(write(d(2026, 12, 12)));
    {
        platform::IniFile ini(iniPath);
        // Status1 was written as 0, so a 1 found later proves that the section was kept and not
        // rebuilt.
        ini.writeInteger(dayListSection(d(2026, 12, 12), 3), "Status1", 1);
        KeepDayListTimeWidths(ini);   // as the scheduler rewrites the list
        ini.save();
    }
    const QByteArray marked = listText();
    // Asking for the same day again must leave the file the same byte for byte, time widths
    // included.
    ASSERT_TRUE(write(d(2026, 12, 12)));
    EXPECT_EQ(listText(), marked);

    ASSERT_TRUE(write(d(2026, 12, 13)));
    const platform::IniFile ini(iniPath);
    EXPECT_EQ(ini.sections(), QStringList({"DATE: 12/12/2026 - SCHEDULEID: 3", "DATE: 12/13/2026 - SCHEDULEID: 3"}));
    // The default of -1 tells a lost Status1 from one that was reset to 0.
    EXPECT_EQ(ini.readInteger("DATE: 12/12/2026 - SCHEDULEID: 3", "Status1", -1), 1);
}

TEST_F(DayListTest, UnopenableTablesWriteNothing)
{
    // A data folder that cannot be made: its parent is a file.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Only the table folder moves; iniPath still points to a writable place, so a missing list
    // there means that nothing was written, not that it could not be.
    folder = dir.filePath("blocker/Data");

    EXPECT_FALSE(write(d(2026, 12, 12)));
    EXPECT_EQ(lastError, "Unable to open Calendar Tables");
    EXPECT_FALSE(QFile::exists(iniPath));
}

} // namespace
