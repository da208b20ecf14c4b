#include "scheduler/weeklog.h"

#include "platform/legacy/shortdate.h"
#include "platform/drive/wholefile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

using platform::legacy::dayListDateText;

QDate SundayOnOrBefore(const QDate& day)
{
    return day.addDays(-(day.dayOfWeek() % 7));   // Qt: Monday 1 .. Sunday 7
}

QString WeekLogPath(const QString& folder, const QDate& day)
{
    const bool odd = SundayOnOrBefore(day).weekNumber() % 2 == 1;
    return QDir(folder).filePath(odd ? QStringLiteral("CPLog1.txt") : QStringLiteral("CPLog2.txt"));
}

namespace {
QString statusText(int status, const char* pending, const char* sent, const char* pastDue)
{
    switch (status) {
    case tSchObject::Pending: return QString::fromLatin1(pending);
    case tSchObject::Sent: return QString::fromLatin1(sent);
    case tSchObject::PastDue: return QString::fromLatin1(pastDue);
    }
    return QString::number(status);
}
} // namespace

QString WeekLogStatusText(int status)
{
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

namespace {

const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString dayHeader(const QDate& day)
{
    return QStringLiteral("\r\n") + QString::fromLatin1(kDays[day.dayOfWeek() - 1]) + QStringLiteral(", ")
        + dayListDateText(day) + QStringLiteral("\r\n");
}

struct DayEntry {
    QDate day;   // invalid when its header names none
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

bool WriteDayToLog(const QString& folder, const QDate& day, const QList<SchItem>& items, QString& error)
{
    const QString path = WeekLogPath(folder, day);
    const QString weekHeader = QStringLiteral("Week Beginning ") + dayListDateText(SundayOnOrBefore(day)) + QStringLiteral("\r\n");
    QString old;
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        old = QString::fromLatin1(file.readAll());
    // The same file two weeks before holds another week: it starts afresh.
    QList<DayEntry> entries = old.startsWith(weekHeader) ? dayEntries(old.mid(weekHeader.size())) : QList<DayEntry>();
    entries.removeIf([&](const DayEntry& entry) { return entry.day == day; });

    QList<SchItem> dayItems;
    for (const SchItem& item : items)
        if (item->PollTime.date() == day)
            dayItems << item;
    std::stable_sort(dayItems.begin(), dayItems.end(), [](const SchItem& a, const SchItem& b) { return a->PollTime < b->PollTime; });
    QString text = dayHeader(day);
    if (dayItems.isEmpty())
        text += QStringLiteral("No Polling Items on this day\r\n");
    for (const SchItem& item : dayItems)
        text += QStringLiteral("Poll Schedule: %1, %2\n\r Time To Poll: %3\n\r Poll Status: %4\r\n \r\n")
                    .arg(item->ScheduleId)
                    .arg(item->ItemId)
                    .arg(ChronovaDateTimeText(item->PollTime), WeekLogStatusText(item->Status));
    const auto later = std::find_if(entries.begin(), entries.end(), [&](const DayEntry& e) { return e.day.isValid() && e.day > day; });
    entries.insert(later, DayEntry{day, text});

    QString whole = weekHeader;
    for (const DayEntry& entry : entries)
        whole += entry.text;
    platform::WholeFile file(path);
    if (file.open() && file.write(whole.toLatin1()) && file.commit())
        return true;
    error = path + QStringLiteral(": ") + file.errorString();
    return false;
}
