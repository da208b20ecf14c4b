/*
 * Lays two consecutive months into one seven-column grid and builds the texts of the daily panel.
 * DrawMonths has to run before the grid is read: it sets both month starts, fills a map of days to
 * sets for each, and works out the row positions by which cell() tells header, weeks and title
 * apart. setsOn returns a day's sets in the form ShowDailyActions takes, and that function follows
 * them through the calendar, schedule and script tables. ShowPollResults reads no table; choosing
 * between the two panels is left to the caller.
 */
#include "shell/calendar/calendarmonths.h"

#include "engine/calendartables.h"
#include "engine/commcodes.h"
#include "platform/legacy/shortdate.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"

#include <QTime>

using platform::Filter;
using platform::Table;

namespace {

const char* const kMonthNames[] = {"January", "Febuary", "March",     "April",   "May",      "June",
                                   "July",    "August",  "September", "October", "November", "December"};
const char* const kWeekdayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kHeader[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

QDate firstOf(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

QString title(const QDate& firstOfMonth)
{
    return CalendarMonths::MonthName(firstOfMonth.month()) + QLatin1Char(' ') + QString::number(firstOfMonth.year());
}

QString dateText(const QDate& date)
{
    return platform::legacy::dayListDateText(date);
}

} // namespace

QString CalendarMonths::MonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonthNames[month - 1]) : QString();
}

QString CalendarMonths::WeekdayName(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(kWeekdayNames[weekday - 1]) : QString();
}

void CalendarMonths::BuildMonthPolls(DayPolls& polls, const QDate& firstOfMonth, const QList<CalendarSetView>& sets)
{
    polls.clear();
    for (const CalendarSetView& set : sets) {
        // The loop ends when the month changes, so firstOfMonth must be a valid date, and the
        // first of its month or the days before it are left out.
        for (QDate day = firstOfMonth; day.month() == firstOfMonth.month(); day = day.addDays(1)) {
            if (!SetFiresOn(set.rule, day))
                continue;
            // The entry is created only once a set fires, so days without a set stay out of the
            // map; dayCell relies on this to leave them uncoloured.
            tDailyPollItems& entry = polls[day.day()];
            // The colour is chosen before the append, while an empty list still means "first set".
            // A second set turns the day yellow, even if its own colour equals the first's, and
            // further sets keep it so.
            entry.color = entry.items.isEmpty() ? set.color : kTwoSetsColor;
            entry.items.append(tPollItem{set.setId});
        }
    }
}

int CalendarMonths::weeksOf(const QDate& firstOfMonth)
{
    // Blank cells before the 1st plus the days, divided by seven and rounded up. December 2026
    // starts in column 2 and has 31 days: (2 + 31 + 6) / 7 = 5 rows.
    return (columnOf(firstOfMonth) + firstOfMonth.daysInMonth() + kColumns - 1) / kColumns;
}

void CalendarMonths::DrawMonths(const QDate& displayDate, const QList<CalendarSetView>& sets)
{
    m_lowerFirst = firstOf(displayDate);
    m_upperFirst = m_lowerFirst.addMonths(-1);
    BuildMonthPolls(m_upperPolls, m_upperFirst, sets);
    BuildMonthPolls(m_lowerPolls, m_lowerFirst, sets);
    // Row 0 is the header and the upper weeks start at row 1. With the four weeks of February 2015
    // the title lands on row 5.
    m_lowerTitleRow = 1 + weeksOf(m_upperFirst);
    m_lowerWeeks = weeksOf(m_lowerFirst);
}

QDate CalendarMonths::First(const QDate& today)
{
    return firstOf(today);
}

// Sets without a valid end date don't count. Starting from today keeps the result from falling
// before the current month when all sets have ended.
QDate CalendarMonths::Last(const QList<CalendarSetView>& sets, const QDate& today)
{
    QDate latest = today;
    for (const CalendarSetView& set : sets)
        if (set.rule.endDate.isValid() && set.rule.endDate > latest)
            latest = set.rule.endDate;
    return firstOf(latest);
}

QString CalendarMonths::upperTitle() const
{
    return title(m_upperFirst);
}

QString CalendarMonths::lowerTitle() const
{
    return title(m_lowerFirst);
}

CalendarMonths::Cell CalendarMonths::dayCell(const QDate& firstOfMonth, const DayPolls& polls, int week, int column) const
{
    Cell c;
    // Counts cells from the block's top left and takes off the blanks before the 1st. For a month
    // starting in column 2, week 0 gives day 1 at column 2 and day 0, a blank, at column 1.
    const int day = week * kColumns + column - columnOf(firstOfMonth) + 1;
    if (day < 1 || day > firstOfMonth.daysInMonth())
        return c;
    c.day = day;
    c.date = firstOfMonth.addDays(day - 1);
    c.text = QString::number(day);
    // Looks for the entry itself, not its colour, so a set whose colour is 0 still marks its day
    // as coloured.
    const auto entry = polls.constFind(day);
    if (entry != polls.constEnd()) {
        c.colored = true;
        c.color = entry->color;
    }
    return c;
}

CalendarMonths::Cell CalendarMonths::cell(int row, int column) const
{
    // This check also guards the index into kHeader. Before DrawMonths has run, rowCount() is 1
    // and only the header row gets through.
    if (column < 0 || column >= kColumns || row < 0 || row >= rowCount())
        return {};
    if (row == 0) {
        Cell header;
        header.text = QString::fromLatin1(kHeader[column]);
        return header;
    }
    if (row < m_lowerTitleRow)
        return dayCell(m_upperFirst, m_upperPolls, row - 1, column);
    if (row == m_lowerTitleRow) {
        Cell titleCell;
        if (column == 0)
            titleCell.text = lowerTitle();
        return titleCell;
    }
    // Takes off the header, the upper weeks and the title. With the title on row 5, row 10 is week
    // 4 of the lower month.
    return dayCell(m_lowerFirst, m_lowerPolls, row - m_lowerTitleRow - 1, column);
}

QList<tPollItem> CalendarMonths::setsOn(const QDate& date) const
{
    const DayPolls* polls = firstOf(date) == m_lowerFirst ? &m_lowerPolls
                            : firstOf(date) == m_upperFirst ? &m_upperPolls
                                                            : nullptr;
    // A day of a shown month without an entry yields a default one, so its list is empty too.
    return polls ? polls->value(date.day()).items : QList<tPollItem>();
}

DailyPanel ShowPollResults(const QDate& date)
{
    // QDate counts Monday as 1 and Sunday as 7, while WeekdayName wants Sunday as 1. Sunday gives
    // 7 % 7 + 1 = 1, Saturday 6 % 7 + 1 = 7.
    return {QStringLiteral("Polling Results for ") + dateText(date),
            {QStringLiteral("Poll Results for the day of: ") + CalendarMonths::WeekdayName(date.dayOfWeek() % 7 + 1) +
                 QStringLiteral(", ") + dateText(date),
             QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("This feature will be added in the near future. ")}};
}

namespace {

QString jobVerb(int actionType)
{
    switch (static_cast<ActionType>(actionType)) {
    case ActionType::SendProgram: return QStringLiteral("Send ");
    case ActionType::SaveProgram: return QStringLiteral("Save ");
    default: return QStringLiteral("Poll ");
    }
}

} // namespace

DailyPanel ShowDailyActions(const QDate& date, const QList<tPollItem>& sets, const QString& folder)
{
    DailyPanel panel{QStringLiteral("Polling Actions for ") + dateText(date), {}};
    // Returns before any table is opened, so a day without sets needs no readable folder.
    if (sets.isEmpty())
        return panel;
    Table setItems(folder, tCalendar::GetCalendarItemsTableName());
    Table schedule(folder, tSchedule::GetScheduleTableName());
    Table scheduleItems(folder, tSchedule::GetScheduleItemsTableName());
    Table scriptItems(folder, tScript::GetScriptItemsTableName());
    for (Table* t : {&setItems, &schedule, &scheduleItems, &scriptItems})
        t->open();
    const QString tenBlanks(10, QLatin1Char(' '));
    for (const tPollItem& set : sets) {
        setItems.setFilter(Filter::eq(QStringLiteral("SetId"), set.SetId));
        for (bool item = setItems.first(); item; item = setItems.next()) {
            const int scheduleId = setItems.value(QStringLiteral("Schedule")).toInt();
            // A calendar item can name a schedule that no longer exists; it is skipped and the
            // remaining items are still listed.
            if (!schedule.findKey({scheduleId}))
                continue;
            scheduleItems.setFilter(Filter::eq(QStringLiteral("ScheduleId"), scheduleId));
            for (bool more = scheduleItems.first(); more; more = scheduleItems.next()) {
                panel.lines << QStringLiteral("Machine to Poll: ") + scheduleItems.value(QStringLiteral("MachineId")).toString() +
                                   tenBlanks + QStringLiteral("Time to Poll: ") +
                                   scheduleItems.value(QStringLiteral("TimeToPoll")).toTime().toString(QStringLiteral("h:mm:ss AP"));
                panel.lines << QStringLiteral("Actions to Perform:");
                // The filter is set anew for each schedule item. The script items have their own
                // Table, so walking them leaves the loops outside in place.
                scriptItems.setFilter(Filter::eq(QStringLiteral("ScriptId"), scheduleItems.value(QStringLiteral("ScriptId"))));
                for (bool job = scriptItems.first(); job; job = scriptItems.next())
                    panel.lines << tenBlanks + jobVerb(scriptItems.value(QStringLiteral("ActionType")).toInt()) +
                                       scriptItems.value(QStringLiteral("ActionName")).toString();
            }
        }
    }
    return panel;
}
