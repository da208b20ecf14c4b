#pragma once
#include <QDateTime>
#include <QString>

#include <algorithm>

namespace platform::testing {

// The wall clock read before and after a piece of work, for tests of code that stamps rows
// with the PC's date and time. A stamp kept as the wall reads it (a date, a time of day) is
// found in the span however the work fell: across midnight, a month or year end, the hour a
// DST change skips or the one it repeats. Whole seconds: stores may drop the milliseconds.
class WallClockSpan {
public:
    WallClockSpan() : m_first(QDateTime::currentDateTime()) { m_first.setTime(m_first.time().addMSecs(-m_first.time().msec())); }

    // Ends the span: call it after the work.
    void end()
    {
        m_last = QDateTime::currentDateTime().addSecs(1);
        m_last.setTime(m_last.time().addMSecs(-m_last.time().msec()));
    }

    // Whether the wall read `date` at some moment of the span.
    bool holdsDate(QDate date) const
    {
        return date >= std::min(m_first.date(), m_last.date()) && date <= std::max(m_first.date(), m_last.date());
    }

    // Whether the wall read `date` and `time` at some moment of the span.
    bool holds(QDate date, QTime time) const
    {
        const QDateTime asRead(date, time, Qt::UTC);
        // At most one change of the UTC offset falls in a test's span: the stamp is a moment of
        // the span under the offset at one of its ends.
        for (const QDateTime& end : {m_first, m_last}) {
            const int offset = end.offsetFromUtc();
            const QDateTime moment = asRead.addSecs(-offset).toLocalTime();
            if (moment.offsetFromUtc() == offset && moment >= m_first && moment <= m_last)
                return true;
        }
        return false;
    }
    bool holds(const QDateTime& stamp) const { return holds(stamp.date(), stamp.time()); }

    // For failure messages.
    QString text() const
    {
        return m_first.toString(Qt::ISODateWithMs) + QStringLiteral(" to ") + m_last.toString(Qt::ISODateWithMs);
    }

private:
    QDateTime m_first;
    QDateTime m_last;
};

} // namespace platform::testing
