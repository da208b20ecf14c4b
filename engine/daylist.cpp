/*
 * Works out which schedules fall on a day and adds them to the INI day list. WriteDayData collects
 * them from the calendar and schedule tables, where SetFiresOn decides for each calendar set, and
 * then takes the file lock to add the missing sections. Table reading is over before the lock is
 * taken, so the scheduler is not kept waiting for it. A schedule already listed for that day keeps
 * its section, so a second run adds no duplicate and resets no status.
 */
#include "engine/daylist.h"

#include "engine/calendartables.h"
#include "engine/folders.h"
#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"
#include "platform/legacy/delphifloat.h"
#include "platform/legacy/oledate.h"
#include "platform/legacy/shortdate.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QTime>

using platform::Table;

namespace {

const QString kUnableToOpen = QStringLiteral("Unable to open Calendar Tables");

// Weekday numbers as the calendar stores them: 1 Sunday ... 7 Saturday.
int weekdayNumber(const QDate& day)
{
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return day.dayOfWeek() % 7 + 1;
}

// daysToRun holds one character per weekday from Sunday on: "0100000" is Monday alone. A string
// too short to reach the day counts as unchecked.
bool weekdayChecked(const QString& daysToRun, const QDate& day)
{
    const int w = weekdayNumber(day);
    return daysToRun.size() >= w && daysToRun.at(w - 1) == QLatin1Char('1');
}

QDate sundayOf(const QDate& day)
{
    // Sunday goes back 0 days and stays itself; Wednesday goes back 3.
    return day.addDays(-(day.dayOfWeek() % 7));
}

bool firesMonthly(const CalendarSetRule& set, const QDate& day)
{
    switch (set.runOn) {
    case kMonthFirst:
        return day.day() == 1;
    case kMonthLast:
        return day.day() == day.daysInMonth();
    case kMonthDayNumber: {
        bool ok = false;
        // Under this rule DaysToRun holds a day number as text, not weekday marks. 31 does not
        // fire in a month of 30 days, and text that is no number never fires.
        const int dayNumber = set.daysToRun.trimmed().toInt(&ok);
        return ok && day.day() == dayNumber;
    }
    default:
        return false;
    }
}

bool firesDaily(const CalendarSetRule& set, const QDate& day)
{
    switch (set.scheduleBy) {
    case kByEveryDay:
        return true;
    case kByWeekdays:
        return weekdayChecked(set.daysToRun, day);
    case kByEveryNDays:
        // With RunOn 3 and a start on the 1st, the set fires on the 1st, 4th and 7th. The test for
        // at least 1 also keeps a zero out of the remainder.
        return set.runOn >= 1 && set.startDate.daysTo(day) % set.runOn == 0;
    default:
        return false;
    }
}

bool firesWeekly(const CalendarSetRule& set, const QDate& day)
{
    if (set.runOn < 1 || !weekdayChecked(set.daysToRun, day))
        return false;
    // Whole weeks are counted from Sunday to Sunday, not from the start date. With a start on a
    // Wednesday, RunOn 2 and Monday checked, the next Monday is 7 days on by this count and is
    // skipped; the one after gives 14 and fires.
    return sundayOf(set.startDate).daysTo(sundayOf(day)) % (7 * qint64(set.runOn)) == 0;
}

QDate dateOf(const QVariant& value)
{
    // An unset value gives an invalid date, which SetFiresOn turns down.
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

// One schedule as the day list gets it: its description and its items' times of day.
struct DaySchedule {
    int scheduleId = 0;
    QString description;
    QList<QPair<int, QTime>> items;   // ScheduleItemsId, TimeToPoll
};

bool listed(const QList<DaySchedule>& list, int scheduleId)
{
    for (const DaySchedule& s : list)
        if (s.scheduleId == scheduleId)
            return true;
    return false;
}

// The schedules of the sets that fire on `day`, each once, in set order and then in each
// set's item order. The schedule tables follow the calendar rows they are asked for.
QList<DaySchedule> schedulesOf(const QDate& day, Table& calendar, Table& calendarItems, Table& schedule,
                               Table& scheduleItems)
{
    QList<DaySchedule> list;
    for (bool set = calendar.first(); set; set = calendar.next()) {
        if (!SetFiresOn(CalendarSetRule::fromRow(calendar), day))
            continue;
        for (bool item = calendarItems.first(); item; item = calendarItems.next()) {
            const int scheduleId = calendarItems.value(QStringLiteral("Schedule")).toInt();
            // The duplicate test comes first, so an earlier set decides a schedule's place in the
            // list. findKey also positions the schedule table, which the item rows read below
            // depend on.
            if (listed(list, scheduleId) || !schedule.findKey({scheduleId}))
                continue;   // a set may name a schedule deleted since
            DaySchedule s{scheduleId, schedule.value(QStringLiteral("Description")).toString(), {}};
            for (bool more = scheduleItems.first(); more; more = scheduleItems.next())
                s.items.append({scheduleItems.value(QStringLiteral("ScheduleItemsId")).toInt(),
                                scheduleItems.value(QStringLiteral("TimeToPoll")).toTime()});
            list.append(s);
        }
    }
    return list;
}

// The moment of a poll as a date-time number. Counted in days rather than through a local
// QDateTime, so a time that falls into a daylight-saving gap keeps its number.
double pollMoment(const QDate& day, const QTime& time)
{
    // 06:00 is 21600000 ms, or 0.25 of a day. A missing time counts as midnight.
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return platform::legacy::toOleDate(day) + fraction;
}

} // namespace

// Reads the row the calendar table stands on. An unset RunOn becomes 0, which the every-N-days and
// weekly rules reject.
CalendarSetRule CalendarSetRule::fromRow(const Table& calendar)
{
    CalendarSetRule r;
    r.startDate = dateOf(calendar.value(QStringLiteral("StartDate")));
    r.endDate = dateOf(calendar.value(QStringLiteral("EndDate")));
    r.frequency = calendar.value(QStringLiteral("Frequency")).toInt();
    r.scheduleBy = calendar.value(QStringLiteral("ScheduleBy")).toInt();
    r.runOn = calendar.value(QStringLiteral("RunOn")).toInt();
    r.daysToRun = calendar.value(QStringLiteral("DaysToRun")).toString();
    return r;
}

bool SetFiresOn(const CalendarSetRule& set, const QDate& day)
{
    if (!day.isValid() || !set.startDate.isValid())
        return false;
    // Decided before the end date is looked at, so a one-time set needs none. The other
    // frequencies need a valid one, and both the start and end days count.
    if (set.frequency == kFreqOneTime)
        return day == set.startDate;
    if (!set.endDate.isValid() || day < set.startDate || day > set.endDate)
        return false;
    switch (set.frequency) {
    case kFreqDaily:
        return firesDaily(set, day);
    case kFreqWeekly:
        return firesWeekly(set, day);
    case kFreqMonthly:
        return firesMonthly(set, day);
    default:
        return false;
    }
}

QString dayListPath()
{
    return QDir(exeFolder()).filePath(QStringLiteral("Chronova.Ini"));
}

// This name is how a later run recognises a schedule it has already listed. Changing its text
// would list the day's schedules a second time beside the old sections.
QString dayListSection(const QDate& day, int scheduleId)
{
    return QStringLiteral("DATE: ") + platform::legacy::dayListDateText(day) + QStringLiteral(" - SCHEDULEID: ") +
           QString::number(scheduleId);
}

void KeepDayListTimeWidths(platform::IniFile& list)
{
    constexpr int kStrWidth = 23;
    for (const QString& section : list.sections())
        for (const QString& key : list.keys(section)) {
            if (!key.startsWith(QStringLiteral("Time")))
                continue;
            const QString value = list.readString(section, key, QString());
            // Pads on the left, so "45000.25" gets 15 spaces in front to reach 23 characters.
            // Empty and longer values stay as they are.
            if (!value.isEmpty() && value.size() < kStrWidth)
                list.writeString(section, key, value.rightJustified(kStrWidth, QLatin1Char(' ')));
        }
}

bool WriteDayData(const QDate& day, const QString& dataFolder, const QString& iniPath, QString& error)
{
    error.clear();
    if (!day.isValid()) {
        error = QStringLiteral("No day to write");
        return false;
    }
    // Declared outside the block so that the tables are closed at its end, before the lock is
    // taken.
    QList<DaySchedule> schedules;
    try {
        Table calendar(dataFolder, tCalendar::GetCalendarTableName());
        Table calendarItems(dataFolder, tCalendar::GetCalendarItemsTableName());
        Table schedule(dataFolder, tSchedule::GetScheduleTableName());
        Table scheduleItems(dataFolder, tSchedule::GetScheduleItemsTableName());
        if (!OpenCalendarTables(dataFolder, calendar, calendarItems) ||
            !OpenScheduleTables(dataFolder, schedule, scheduleItems)) {
            error = kUnableToOpen;
            return false;
        }
        Table script(dataFolder, tScript::GetScriptTableName());
        Table scriptItems(dataFolder, tScript::GetScriptItemsTableName());
        // This failure leaves a text in error while the function can still return true, so callers
        // must judge success by the return value.
        if (!OpenScriptTables(dataFolder, script, scriptItems))
            error = kUnableToOpen;   // the day list does not need them
        schedules = schedulesOf(day, calendar, calendarItems, schedule, scheduleItems);
    } catch (const platform::TableError& e) {
        error = e.message();
        return false;
    }

    // The scheduler writes statuses into the same file: read, change and save it under the
    // lock, and never touch a section it may have marked.
    const platform::IniFileLock lock(iniPath);
    if (!lock.locked()) {
        error = lock.problem();
        return false;
    }
    try {
        platform::IniFile ini(iniPath);
        for (const DaySchedule& s : schedules) {
            const QString section = dayListSection(day, s.scheduleId);
            // An existing section is skipped whole, even if the schedule's items have changed
            // since it was written.
            if (ini.sectionExists(section))
                continue;
            ini.writeString(section, QStringLiteral("Description"), s.description);
            int n = 0;
            for (const auto& [itemId, time] : s.items) {
                // Numbers start at 1 and tie Item1, Time1 and Status1 together. A schedule without
                // items gets a section with just its description.
                const QString number = QString::number(++n);
                ini.writeInteger(section, QStringLiteral("Item") + number, itemId);
                ini.writeString(section, QStringLiteral("Time") + number,
                                platform::legacy::delphiStrFloat(pollMoment(day, time)));
                ini.writeInteger(section, QStringLiteral("Status") + number, 0);
            }
        }
        // Goes over the whole file, sections from earlier runs included, and must come before the
        // save to reach the disk.
        KeepDayListTimeWidths(ini);
        ini.save();
    } catch (const platform::IniError& e) {
        error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}
