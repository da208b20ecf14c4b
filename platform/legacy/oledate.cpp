#include "platform/legacy/oledate.h"

#include "platform/clock/localzone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform::legacy {

namespace {

constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;
constexpr double kFirstDay = -693593;  // 0001-01-01
constexpr double kAfterLastDay = 2958466; // 10000-01-01

QDate epoch()
{
    return QDate(1899, 12, 30);
}

// The offsets a wall day lies between: the zone's offset a day before its midnight (read as
// UTC) and two days after, so that every moment the day's wall times can name (offsets run
// from -12 to +14 hours) lies between the two. Equal offsets: the clocks do not change on
// that day. Kept per day for the zone read, so a walk over a table asks once a day it meets.
struct DayOffsets {
    qint64 day = std::numeric_limits<qint64>::min();
    unsigned generation = 0;
    int before = 0;
    int after = 0;
};

const DayOffsets& offsetsOfDay(const QDate& date)
{
    thread_local std::array<DayOffsets, 64> days;
    const qint64 julian = date.toJulianDay();
    DayOffsets& slot = days[size_t(julian) & (days.size() - 1)];
    const unsigned generation = platform::localZoneGeneration();
    if (slot.day != julian || slot.generation != generation) {
        const qint64 midnight = QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        slot = {julian, generation, platform::localOffsetAt(midnight - kMsPerDay), platform::localOffsetAt(midnight + 2 * kMsPerDay)};
    }
    return slot;
}

// The digits of a text read as UTC, where no time is skipped or repeated: the parse then says
// only whether they are a date and time, never whether the local clock showed them.
QDateTime fromDigits(const QDateTime& utc)
{
    return utc.isValid() ? wallMoment(utc.date(), utc.time()) : QDateTime();
}

} // namespace

double toOleDate(const QDate& date)
{
    return date.isValid() ? static_cast<double>(epoch().daysTo(date)) : 0.0;
}

double toOleDate(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    const double day = toOleDate(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / static_cast<double>(kMsPerDay);
    return day < 0 ? day - fraction : day + fraction;
}

QDateTime fromOleDate(double value)
{
    if (!(value > kFirstDay - 1 && value < kAfterLastDay))
        return {};

    const double whole = std::trunc(value);
    auto day = static_cast<qint64>(whole);
    qint64 ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    if (ms >= kMsPerDay) { // the fraction rounded up to the next day, away from the epoch
        ms -= kMsPerDay;
        day += value < 0 ? -1 : 1;
    }
    return wallMoment(epoch().addDays(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// A wall time names the moment the clocks show it. On a day the clocks change, each offset
// the day has is tried: one that the clock really shows at that moment names it. In the hour
// the clocks repeat both do, and the first is taken, whatever was converted before (the C
// library's own conversion carries its last guess over, so the same 1:30 read once as the
// first and once as the second), and held at its offset: a local QDateTime would be resolved
// from its wall time again on each use, and where both offsets have the same summer-time flag
// the library has no flag to tell them by; in the hour they skip neither does, and the time is moved
// on by the gap: with the clocks going from 2:00 to 3:00, 2:30 is 3:30, as a clock that
// counts the time on from before the gap has it.
QDateTime wallMoment(const QDate& date, const QTime& time)
{
    if (!date.isValid())
        return {};
    const QTime wall = time.isValid() ? time : QTime(0, 0);
    const DayOffsets& day = offsetsOfDay(date);
    if (day.before == day.after)
        return QDateTime(date, wall);   // one moment: the plain conversion
    const qint64 asUtc = QDateTime(date, wall, Qt::UTC).toMSecsSinceEpoch();
    const qint64 first = asUtc - qint64(std::max(day.before, day.after)) * 1000;
    const qint64 second = asUtc - qint64(std::min(day.before, day.after)) * 1000;
    const auto shows = [asUtc](qint64 moment) { return moment + qint64(platform::localOffsetAt(moment)) * 1000 == asUtc; };
    if (shows(first) && shows(second) && first != second)
        return platform::heldLocalTime(QDateTime::fromMSecsSinceEpoch(first, Qt::UTC));   // shown twice: the first, held
    for (const qint64 moment : {first, second})
        if (shows(moment))
            return QDateTime::fromMSecsSinceEpoch(moment);
    // Not a moment of either offset: in the gap, or (two changes within the days looked at)
    // under an offset between them, which the plain conversion finds.
    const QDateTime local(date, wall);
    return local.isValid() ? local : QDateTime::fromMSecsSinceEpoch(asUtc - qint64(day.before) * 1000);
}

QDateTime wallMomentFromText(const QString& text, const QString& format)
{
    // The fixed form files are written in, read from its digits where they stand: an import
    // reads it on every line, and a parse of the format costs more than the line's row.
    if (format == QLatin1String("yyyy-MM-dd HH:mm:ss") && text.size() == 19) {
        const auto number = [&](qsizetype at, qsizetype digits) {
            int n = 0;
            for (qsizetype i = at; i < at + digits; ++i) {
                if (text[i] < u'0' || text[i] > u'9')
                    return -1;
                n = n * 10 + (text[i].unicode() - u'0');
            }
            return n;
        };
        const int y = number(0, 4), mo = number(5, 2), d = number(8, 2);
        const int h = number(11, 2), mi = number(14, 2), sec = number(17, 2);
        if (text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':' && text[16] == u':'
            && std::min({y, mo, d, h, mi, sec}) >= 0)
            if (const QDate date(y, mo, d); date.isValid())
                if (const QTime time(h, mi, sec); time.isValid())
                    return wallMoment(date, time);
    }
    // The " Z" after the text, read by " t" after the format, makes Qt parse it as UTC.
    return fromDigits(QDateTime::fromString(text + QLatin1String(" Z"), format + QLatin1String(" t")));
}

QDateTime wallMomentFromText(const QString& text, Qt::DateFormat format)
{
    return fromDigits(QDateTime::fromString(text + QLatin1Char('Z'), format));
}

} // namespace platform::legacy
