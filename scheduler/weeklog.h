#pragma once
// The week logs "CPLog1.txt" and "CPLog2.txt" in the program folder: each load of the day
// list appends the list it replaces, with the statuses its items reached. A week runs from
// Sunday; its file is chosen by the ISO week number of its Sunday (odd: CPLog1, even: CPLog2),
// so the two files alternate and each holds one week. Lines end in CR LF; an item record is
// one written line holding LF CR pairs, then a line of one blank.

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

// Appends the day header of `currentDay` and `items` (or "No Polling Items on this day") to
// the log of the week of `today`; on a Sunday, or when the file is new, it starts the file
// afresh with "Week Beginning <Sunday>". False, with `error`, when the file cannot be written.
bool WriteDayListToLog(const QString& folder, const QDate& today, const QDateTime& currentDay,
                       const QList<SchItem>& items, QString& error);
