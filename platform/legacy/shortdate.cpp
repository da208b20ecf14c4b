/*
 * One pattern serves both directions, so a change to it alters what is written and read alike.
 */
#include "platform/legacy/shortdate.h"

namespace platform::legacy {

namespace {
const QString kFormat = QStringLiteral("M/d/yyyy");
}

QString dayListDateText(const QDate& date)
{
    return date.toString(kFormat);
}

QDate parseDayListDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), kFormat);
}

} // namespace platform::legacy
