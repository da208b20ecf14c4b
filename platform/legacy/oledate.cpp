#include "platform/legacy/oledate.h"

#include <cmath>
#include <cstdlib>

namespace platform::legacy {

namespace {

// Without TZ the C library reads the zone file again, a system call, for every local time it
// converts (each date and time a table row hands out); with TZ naming a zone it reads it once.
// ":/etc/localtime" names the zone an unset TZ means, and Qt's time zone code reads it as
// unset. Done as the program loads, before any thread can read the environment.
[[maybe_unused]] const bool systemZoneNamed = [] { return setenv("TZ", ":/etc/localtime", 0) == 0; }();

constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;
constexpr double kFirstDay = -693593;  // 0001-01-01
constexpr double kAfterLastDay = 2958466; // 10000-01-01

QDate epoch()
{
    return QDate(1899, 12, 30);
}

// A wall time the clock skipped, in the gap of a change to summer time, names the moment as
// far past the gap's start as it lies past the last time before it: with the clocks going from
// 2:00 to 3:00, 2:30 is 3:30, as a clock that counts the time on from before the gap has it.
// (This Qt leaves such a local time invalid.)
QDateTime pastTheGap(const QDate& date, const QTime& time)
{
    const qint64 asUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const int offsetBefore = QDateTime::fromMSecsSinceEpoch(asUtc - kMsPerDay).offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(asUtc - qint64(offsetBefore) * 1000);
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

QDateTime wallMoment(const QDate& date, const QTime& time)
{
    if (!date.isValid())
        return {};
    const QTime wall = time.isValid() ? time : QTime(0, 0);
    const QDateTime local(date, wall);
    return local.isValid() ? local : pastTheGap(date, wall);
}

QDateTime wallMomentFromText(const QString& text, const QString& format)
{
    // The " Z" after the text, read by " t" after the format, makes Qt parse it as UTC.
    return fromDigits(QDateTime::fromString(text + QLatin1String(" Z"), format + QLatin1String(" t")));
}

QDateTime wallMomentFromText(const QString& text, Qt::DateFormat format)
{
    return fromDigits(QDateTime::fromString(text + QLatin1Char('Z'), format));
}

} // namespace platform::legacy
