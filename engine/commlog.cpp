/*
 * Keeps the log lines in order and signals each change after the list holds it, so a receiver that
 * reads the log back finds the new text.
 */
#include "engine/commlog.h"

#include <QLocale>

void tCommLog::addTimedLine(const QString& text, bool blank)
{
    addLine(timeText(QTime::currentTime()) + QLatin1Char(' ') + text);
    if (blank)
        addLine(QString());
}

void tCommLog::addLine(const QString& text)
{
    m_lines.append(text);
    emit lineAdded(text);
}

void tCommLog::appendToLast(const QString& text)
{
    if (m_lines.isEmpty()) {
        addLine(text);
        return;
    }
    m_lines.last() += text;
    emit lastLineChanged(m_lines.last());
}

QString tCommLog::timeText(const QTime& time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // "h:mm:ss AP t" becomes "h:mm:ss AP ", and the blank left at the end is trimmed below.
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}
