/*
 * Keeps a poll schedule as plain text in two log files that take turns by week, so each file is
 * started afresh every second week. The date picks the file, and the header line shows whether
 * that file really holds the wanted week. WriteDayToLog rebuilds one day's section and rewrites
 * the whole file; MarkPastDueInLogs later finds the pending items by matching that exact text and
 * changes their status. The written format and the patterns that read it must therefore change
 * together. Nothing is cached: each call reads its file again.
 */
#include "scheduler/weeklog.h"

#include "platform/drive/wholefile.h"
#include "platform/legacy/oledate.h"
#include "platform/legacy/shortdate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

using platform::legacy::dayListDateText;

// Sunday's 7 % 7 is 0, so a Sunday stays itself; Wednesday 2026-01-07 goes back 3 days to
// 2026-01-04.
QDate SundayOnOrBefore(const QDate& day)
{
    return day.addDays(-(day.dayOfWeek() % 7));   // Qt: Monday 1 .. Sunday 7
}

namespace {

// The weeks alternate from this Sunday on, its week in "CPLog1.txt". It begins ISO week 1 of
// 2004, so the files are those the odd and even ISO week numbers chose from then until a year
// of 53 weeks, and again since an even number of such years: the logs of 2026 stay where they
// were written.
const QDate kFirstLogSunday(2004, 1, 4);

QString weekHeader(const QDate& day)
{
    return QStringLiteral("Week Beginning ") + dayListDateText(SundayOnOrBefore(day)) + QStringLiteral("\r\n");
}

// A file that can't be opened reads as empty text, which matches no week header and no pending
// item.
QString readLog(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The text counts as written only once commit() succeeds; error is set only on failure.
bool writeLog(const QString& path, const QString& text, QString& error)
{
    platform::WholeFile file(path);
    if (file.open() && file.write(text.toLatin1()) && file.commit())
        return true;
    error = path + QStringLiteral(": ") + file.errorString();
    return false;
}

} // namespace

QString WeekLogPath(const QString& folder, const QDate& day)
{
    // Both dates are Sundays, so the division is exact: 2026-01-04 is 8036 days on, week 1148,
    // which is even and gives "CPLog1.txt".
    const qint64 weeks = kFirstLogSunday.daysTo(SundayOnOrBefore(day)) / 7;
    const bool first = weeks % 2 == 0;   // also before that Sunday: -1 % 2 is -1
    return QDir(folder).filePath(first ? QStringLiteral("CPLog1.txt") : QStringLiteral("CPLog2.txt"));
}

std::optional<QString> WeekLogText(const QString& folder, const QDate& day)
{
    const QString text = readLog(WeekLogPath(folder, day));
    // The file may still hold the week of two weeks before; only the header tells them apart.
    if (!text.startsWith(weekHeader(day)))
        return std::nullopt;
    return text;
}

namespace {
QString statusText(int status, const char* pending, const char* sent, const char* pastDue)
{
    switch (status) {
    case tSchObject::Pending: return QString::fromLatin1(pending);
    case tSchObject::Sent: return QString::fromLatin1(sent);
    case tSchObject::PastDue: return QString::fromLatin1(pastDue);
    }
    // A status outside the three cases shows as its bare number.
    return QString::number(status);
}
} // namespace

QString WeekLogStatusText(int status)
{
    // The leading blank is part of the log's text; MarkPastDueInLogs builds its pattern from this
    // same string.
    return statusText(status, " Poll Pending", " Poll Sent", " Poll Past Due");
}
QString ReadDataStatusText(int status)
{
    return statusText(status, "Pending", "Sent to Norva", "Past Due");
}
QString NextPollStatusText(int status)
{
    return statusText(status, "Poll Pending", "Poll Sent to Norva", "Poll Past Due");
}

QString ChronovaDateTimeText(const QDateTime& time)
{
    return dayListDateText(time.date()) + QLatin1Char(' ') + time.time().toString(QStringLiteral("h:mm:ss AP"));
}

// Splits at the first blank, so the time keeps its own blank before AM or PM. Without a blank,
// indexOf gives -1 and the result is an invalid QDateTime.
QDateTime ParseChronovaDateTime(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QDate date = platform::legacy::parseDayListDate(text.left(blank));
    const QTime time = QTime::fromString(text.mid(blank + 1), QStringLiteral("h:mm:ss AP"));
    if (blank < 0 || !date.isValid() || !time.isValid())
        return {};
    return platform::legacy::wallMoment(date, time);
}

namespace {

const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The day must be valid: dayOfWeek() runs from 1 for Monday, and an invalid date's 0 would index
// before the table.
QString dayHeader(const QDate& day)
{
    return QStringLiteral("\r\n") + QString::fromLatin1(kDays[day.dayOfWeek() - 1]) + QStringLiteral(", ")
        + dayListDateText(day) + QStringLiteral("\r\n");
}

struct DayEntry {
    QDate day;   // invalid when its header names none
    // Includes the header and its leading line break, so joining the texts in order gives back the
    // file's content.
    QString text;
};

// The day entries of a week's log after its first line, in file order.
QList<DayEntry> dayEntries(const QString& rest)
{
    static const QRegularExpression header(
        QStringLiteral("\r\n(?:Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday), ([^\r\n]*)\r\n"));
    QList<DayEntry> entries;
    QRegularExpressionMatchIterator it = header.globalMatch(rest);
    QList<QRegularExpressionMatch> matches;
    while (it.hasNext())
        matches << it.next();
    // Text before the first day header, or all of it when there is none, is kept as an undated
    // entry so that a rewrite doesn't lose it.
    if (matches.isEmpty() || matches.first().capturedStart() > 0)
        entries << DayEntry{QDate(), rest.left(matches.isEmpty() ? rest.size() : matches.first().capturedStart())};
    for (int i = 0; i < matches.size(); ++i) {
        const qsizetype from = matches[i].capturedStart();
        const qsizetype to = i + 1 < matches.size() ? matches[i + 1].capturedStart() : rest.size();
        entries << DayEntry{platform::legacy::parseDayListDate(matches[i].captured(1)), rest.mid(from, to - from)};
    }
    return entries;
}

} // namespace

bool WriteDayToLog(const QString& folder, const QDate& day, const QList<SchItem>& items, const QDateTime& now,
                   QString& error)
{
    const QString path = WeekLogPath(folder, day);
    const QString header = weekHeader(day);
    const QString old = readLog(path);
    // The same file two weeks before holds another week: it starts afresh.
    QList<DayEntry> entries = old.startsWith(header) ? dayEntries(old.mid(header.size())) : QList<DayEntry>();
    // Writing a day again replaces its section; the other days keep their text as it was read.
    entries.removeIf([&](const DayEntry& entry) { return entry.day == day; });

    QList<SchItem> dayItems;
    for (const SchItem& item : items)
        if (item->PollTime.date() == day)
            dayItems << item;
    // Stable, so items with the same poll time keep the order they came in.
    std::stable_sort(dayItems.begin(), dayItems.end(), [](const SchItem& a, const SchItem& b) { return a->PollTime < b->PollTime; });
    QString text = dayHeader(day);
    if (dayItems.isEmpty())
        text += QStringLiteral("No Polling Items on this day\r\n");
    // The "\n\r" order is part of the format: the pattern in MarkPastDueInLogs expects exactly
    // these characters.
    for (const SchItem& item : dayItems)
        text += QStringLiteral("Poll Schedule: %1, %2\n\r Time To Poll: %3\n\r Poll Status: %4\r\n \r\n")
                    .arg(item->ScheduleId)
                    .arg(item->ItemId)
                    .arg(ChronovaDateTimeText(item->PollTime), WeekLogStatusText(StatusAt(*item, now)));
    // Goes before the first later day, or at the end: with Monday and Thursday on file, Tuesday
    // lands before Thursday. Undated entries are passed over.
    const auto later = std::find_if(entries.begin(), entries.end(), [&](const DayEntry& e) { return e.day.isValid() && e.day > day; });
    entries.insert(later, DayEntry{day, text});

    QString whole = header;
    for (const DayEntry& entry : entries)
        whole += entry.text;
    return writeLog(path, whole, error);
}

bool MarkPastDueInLogs(const QString& folder, const QDateTime& now, const WasSent& sent, QString& error)
{
    // Groups 1 and 2 are the two ids, 3 the poll time and 4 the status. Only pending items match,
    // so a status once changed is left alone by later runs.
    static const QRegularExpression pending(QStringLiteral(
        "Poll Schedule: (-?\\d+), (-?\\d+)\n\r Time To Poll: ([^\r\n]*)\n\r Poll Status: (%1)\r\n")
                                                .arg(QRegularExpression::escape(WeekLogStatusText(tSchObject::Pending))));
    const QDate thisWeek = SundayOnOrBefore(now.date());
    // Last week counts too, since a poll from late Saturday may pass its limit only after the new
    // week has begun. Successive weeks always lie in different files.
    for (const QDate& week : {thisWeek, thisWeek.addDays(-7)}) {
        const QString path = WeekLogPath(folder, week);
        QString text = readLog(path);
        bool changed = false;
        // From the last to the first, so that each replacement leaves the places before it.
        QList<QRegularExpressionMatch> matches;
        for (QRegularExpressionMatchIterator it = pending.globalMatch(text); it.hasNext();)
            matches.prepend(it.next());
        for (const QRegularExpressionMatch& match : matches) {
            const QDateTime wall = ParseChronovaDateTime(match.captured(3));
            // An item exactly at the limit is already late. One whose time can't be parsed stays
            // pending.
            if (!wall.isValid() || wall.addMSecs(kLateLimitMs) > now)
                continue;
            // With an empty sent callback, each late item becomes past due.
            const bool wasSent = sent && sent(wall, match.captured(1).toInt(), match.captured(2).toInt());
            text.replace(match.capturedStart(4), match.capturedLength(4),
                         WeekLogStatusText(wasSent ? tSchObject::Sent : tSchObject::PastDue));
            changed = true;
        }
        // An unchanged file isn't rewritten. A failure ends the run, but this week's file, if
        // already written, keeps its changes.
        if (changed && !writeLog(path, text, error))
            return false;
    }
    return true;
}
