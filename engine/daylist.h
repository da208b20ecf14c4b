#pragma once
// Which calendar sets fire on a day, and the day list "Chronova.Ini" in the program folder
// that the scheduler loads: one section per day and schedule, named
// "DATE: <M/d/yyyy> - SCHEDULEID: <n>", holding "Description" and then "Item<n>",
// "Time<n>", "Status<n>" for each item of the schedule, in that order (the scheduler reads
// the values by position). Widget-free: the main window's message handler and the month
// view use it.

#include <QDate>
#include <QString>

namespace platform {
class IniFile;
}

namespace platform { class Table; }

// Calendar `Frequency` codes.
enum CalendarFrequency { kFreqDaily = 0, kFreqWeekly = 1, kFreqMonthly = 2, kFreqOneTime = 3 };
// Daily `ScheduleBy` codes.
enum CalendarScheduleBy { kByEveryDay = 0, kByWeekdays = 1, kByEveryNDays = 2 };
// Monthly `RunOn` codes.
enum CalendarMonthDay { kMonthFirst = 0, kMonthLast = 1, kMonthDayNumber = 2 };

// The firing rule of one calendar set (a `Calendar` row).
struct CalendarSetRule {
    QDate startDate;
    QDate endDate;
    int frequency = kFreqDaily;
    int scheduleBy = kByEveryDay;
    int runOn = 0;
    QString daysToRun;   // weekly and daily-by-weekday: "1"/"0" from Sunday; monthly: day number

    // The rule of the calendar table's current row.
    static CalendarSetRule fromRow(const platform::Table& calendar);
};

// Whether the set fires on `day`. Every-N-days and weekly rules with a `RunOn` below 1
// never fire; unknown codes never fire.
bool SetFiresOn(const CalendarSetRule& set, const QDate& day);

// "<program folder>/Chronova.Ini".
QString dayListPath();
// "DATE: 12/12/2026 - SCHEDULEID: 3".
QString dayListSection(const QDate& day, int scheduleId);

// Puts every "Time<n>" value of the loaded list back to its fixed width (Str's 23
// characters, a blank where a positive value has no sign). Reading the file drops the
// blank, so each program that rewrites the list calls this before it saves.
void KeepDayListTimeWidths(platform::IniFile& list);

// Writes the sections of every set that fires on `day` into the day list at `iniPath` from
// the calendar, schedule and script tables in `dataFolder`, holding the list's lock file.
// A section already in the list is kept as it is, statuses and all. False, with nothing
// written, when the calendar or schedule tables cannot be opened or the list cannot be
// locked, read or saved; `error` then tells why ("Unable to open Calendar Tables").
// Script tables that cannot be opened only set `error`.
bool WriteDayData(const QDate& day, const QString& dataFolder, const QString& iniPath, QString& error);
