#pragma once
// The week logs "CPLog1.txt" and "CPLog2.txt" in the program folder: each load of the day
// list appends the list it replaces, with the statuses its items reached. A week runs from
// Sunday; the two files alternate week by week, counted from a fixed Sunday, so each holds one
// week and the week before is always in the other file (the ISO week number of the Sunday,
// odd or even, does not alternate at a year of 53 weeks). Lines end in CR LF; an item record
// is one written line holding LF CR pairs, then a line of one blank.
//
// A day's entry says what the day holds as its list was last read: each read writes the day's
// entry again in place of the one before (and the entry of the day the list held before, with
// the statuses its items reached), so the day whose item was read and fired never says it had
// none. An item never fired says " Poll Past Due" once its time and the lateness allowed have
// passed, whenever its entry is written after that.

#include "scheduler/chronovaini.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

QDate SundayOnOrBefore(const QDate& day);
// "<folder>/CPLog1.txt" or "<folder>/CPLog2.txt" for the week of `day`.
QString WeekLogPath(const QString& folder, const QDate& day);
// The log of the week of `day` as its file holds it; none when there is no file, or when it
// holds another week (the same file two weeks before, not written since).
std::optional<QString> WeekLogText(const QString& folder, const QDate& day);

// The texts of an item's status: in the week log, in "Read Data" and in "Next Poll".
QString WeekLogStatusText(int status);
QString ReadDataStatusText(int status);
QString NextPollStatusText(int status);
// "3/14/2004 8:30:00 AM".
QString ChronovaDateTimeText(const QDateTime& time);
// The wall moment such a text names; invalid for any other text.
QDateTime ParseChronovaDateTime(const QString& text);

// Writes the entry of `day` (its header, then those of `items` due that day in time order, with
// their statuses at `now`, or "No Polling Items on this day") into the log of its week, in
// place of what the log said of that day, among the other days in date order. A file of
// another week (the same file two weeks before), or none, starts afresh with "Week Beginning
// <Sunday>". The file is replaced whole. False, with `error`, when it cannot be written.
bool WriteDayToLog(const QString& folder, const QDate& day, const QList<SchItem>& items, const QDateTime& now,
                   QString& error);

// Whether a poll (its wall time and ids) was sent, as the scheduler's record of polls sent knows.
using WasSent = std::function<bool(const QDateTime& wallTime, int scheduleId, int itemId)>;
// In the logs of the week of `now` and the week before, every item still " Poll Pending" whose
// time and the lateness allowed have passed at `now` is rewritten: " Poll Sent" when `sent`
// knows it (a scheduler ended before it wrote its fire down), else " Poll Past Due": those of
// days a scheduler running then wrote, and no scheduler writes again. A file that holds none
// is left as it is. False, with `error`, when a file cannot be written.
bool MarkPastDueInLogs(const QString& folder, const QDateTime& now, const WasSent& sent, QString& error);
