#pragma once
// The week logs "CPLog1.txt" and "CPLog2.txt" in the program folder: each load of the day
// list appends the list it replaces, with the statuses its items reached. A week runs from
// Sunday; its file is chosen by the ISO week number of its Sunday (odd: CPLog1, even: CPLog2),
// so the two files alternate and each holds one week. Lines end in CR LF; an item record is
// one written line holding LF CR pairs, then a line of one blank.
//
// A day's entry says what the day holds as its list was last read: each read writes the day's
// entry again in place of the one before (and the entry of the day the list held before, with
// the statuses its items reached), so the day whose item was read and fired never says it had
// none.

#include "scheduler/chronovaini.h"

#include <QDate>
#include <QString>

QDate SundayOnOrBefore(const QDate& day);
// "<folder>/CPLog1.txt" or "<folder>/CPLog2.txt" for the week of `day`.
QString WeekLogPath(const QString& folder, const QDate& day);

// The texts of an item's status: in the week log, in "Read Data" and in "Next Poll".
QString WeekLogStatusText(int status);
QString ReadDataStatusText(int status);
QString NextPollStatusText(int status);
// "3/14/2004 8:30:00 AM".
QString ChronovaDateTimeText(const QDateTime& time);

// Writes the entry of `day` (its header, then those of `items` due that day in time order, or
// "No Polling Items on this day") into the log of its week, in place of what the log said of
// that day, among the other days in date order. A file of another week (the same file two
// weeks before), or none, starts afresh with "Week Beginning <Sunday>". The file is replaced
// whole. False, with `error`, when it cannot be written.
bool WriteDayToLog(const QString& folder, const QDate& day, const QList<SchItem>& items, QString& error);
