#pragma once
// The month view of the calendar tab without its widgets: two consecutive months in one
// seven-column grid, each day with the sets that run on it and their colour, and the texts
// of the daily panel. The grid's rows: the header ("Sun" .. "Sat"), the upper month's weeks,
// the lower month's title row, the lower month's weeks; the upper title sits above the grid.

#include "engine/daylist.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One set that runs on a day.
struct tPollItem {
    int SetId = 0;
};

// The sets of one day in set order and the day's colour: the first set's, or yellow as soon
// as a second set runs that day.
struct tDailyPollItems {
    QList<tPollItem> items;
    quint32 color = 0;
};

// Day number (1 to 31) to its entry; days without a set have none.
using DayPolls = QMap<int, tDailyPollItems>;

// A calendar set as the month view needs it.
struct CalendarSetView {
    int setId = 0;
    CalendarSetRule rule;
    quint32 color = 0;
};

class CalendarMonths {
public:
    static constexpr quint32 kTwoSetsColor = 0x00FFFF;   // yellow, as SetColor stores colours
    static constexpr int kColumns = 7;

    struct Cell {
        int day = 0;          // 0: no day in this cell
        QDate date;           // the day's date, by the block the cell lies in
        bool colored = false;
        quint32 color = 0;
        QString text;         // the header's weekday, the lower title, or the day number
    };

    // "January", "Febuary" (sic, as the screen always read), ... "December".
    static QString MonthName(int month);
    // "Sunday" .. "Saturday" for weekday numbers 1 (Sunday) to 7.
    static QString WeekdayName(int weekday);

    // The sets that run on each day of the month starting `firstOfMonth`.
    static void BuildMonthPolls(DayPolls& polls, const QDate& firstOfMonth, const QList<CalendarSetView>& sets);

    // Rebuilds both months for `displayDate` (any day of the lower month).
    void DrawMonths(const QDate& displayDate, const QList<CalendarSetView>& sets);

    // Navigation: the display date each button leads to.
    static QDate First(const QDate& today);
    QDate Prev() const { return m_lowerFirst.addMonths(-1); }
    QDate Next() const { return m_lowerFirst.addMonths(1); }
    // The month of the latest end date of all sets, or today's when that is later.
    static QDate Last(const QList<CalendarSetView>& sets, const QDate& today);

    QDate displayDate() const { return m_lowerFirst; }
    QString upperTitle() const;
    QString lowerTitle() const;
    int lowerTitleRow() const { return m_lowerTitleRow; }
    int rowCount() const { return m_lowerTitleRow + 1 + m_lowerWeeks; }
    Cell cell(int row, int column) const;
    // The sets of `date`'s day in its own month's map (empty outside the months shown).
    QList<tPollItem> setsOn(const QDate& date) const;

private:
    static int weeksOf(const QDate& firstOfMonth);
    static int columnOf(const QDate& date) { return date.dayOfWeek() % 7; }
    Cell dayCell(const QDate& firstOfMonth, const DayPolls& polls, int week, int column) const;

    QDate m_upperFirst, m_lowerFirst;
    DayPolls m_upperPolls, m_lowerPolls;
    int m_lowerTitleRow = 0;
    int m_lowerWeeks = 0;
};

// The daily panel for `date` as of `today`: its title and its text lines. A past day shows
// the poll-results placeholder; today and later days list, for each set of the day, each
// item of the set's schedules with the jobs of its script, read from the tables in `folder`.
struct DailyPanel {
    QString title;
    QStringList lines;
};
DailyPanel ShowPollResults(const QDate& date);
// Throws platform::TableError when the tables cannot be opened.
DailyPanel ShowDailyActions(const QDate& date, const QList<tPollItem>& sets, const QString& folder);
