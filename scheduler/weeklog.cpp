#include "scheduler/weeklog.h"

#include "platform/legacy/shortdate.h"
#include "platform/drive/filewrite.h"

#include <QDir>
#include <QFile>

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

bool WriteDayListToLog(const QString& folder, const QDate& today, const QDateTime& currentDay,
                       const QList<SchItem>& items, QString& error)
{
    static const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    QFile file(WeekLogPath(folder, today));
    const bool fresh = !file.exists() || today.dayOfWeek() == Qt::Sunday;
    if (!file.open((fresh ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append) | QIODevice::Unbuffered)) {
        error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QString text;
    if (fresh)
        text += QStringLiteral("Week Beginning ") + dayListDateText(SundayOnOrBefore(today)) + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n") + QString::fromLatin1(kDays[currentDay.date().dayOfWeek() - 1]) + QStringLiteral(", ")
        + dayListDateText(currentDay.date()) + QStringLiteral("\r\n");
    if (items.isEmpty())
        text += QStringLiteral("No Polling Items on this day\r\n");
    for (const SchItem& item : items)
        text += QStringLiteral("Poll Schedule: %1, %2\n\r Time To Poll: %3\n\r Poll Status: %4\r\n \r\n")
                    .arg(item->ScheduleId)
                    .arg(item->ItemId)
                    .arg(ChronovaDateTimeText(item->PollTime), WeekLogStatusText(item->Status));
    QString why;
    if (!platform::writeAll(file, text.toLatin1(), &why)) {
        error = file.fileName() + QStringLiteral(": ") + why;
        return false;
    }
    return true;
}
