#pragma once
#include <QDateTime>

namespace platform::legacy {

// Delphi TDateTime / OLE automation dates: days since 1899-12-30 00:00, the fraction being
// the time of day. Wall-clock local time: no time zone is applied either way.
//
// Before the epoch Delphi keeps the day in the integer part and the time in the fraction's
// absolute value: 1899-12-29 06:00 is -1.25 (not -0.75). Both directions follow that rule;
// -0.25 and 0.25 are therefore the same moment. Times are rounded to the millisecond.

// An invalid date gives 0, the value Delphi code used for "no date".
double toOleDate(const QDateTime& dateTime);
double toOleDate(const QDate& date);

// Outside 0001-01-01 .. 9999-12-31 (Delphi's range), or NaN, gives an invalid QDateTime.
// The local time is read as wallMoment reads it.
QDateTime fromOleDate(double value);
// The moment the wall reads `date` and `time` in the local zone: the one wall-time conversion
// every date read goes through. A time that falls in the gap of a change to summer time is
// moved on by the gap (2:30 is 3:30 when the clocks go from 2:00 to 3:00); one in the hour
// the change back repeats is always the first of the two moments, whatever was converted
// before, and is held at that moment's offset (platform::heldLocalTime), so it stays the first
// whatever is converted after; every other wall time comes back as a local QDateTime. An invalid date gives an invalid QDateTime; an invalid time, the midnight. No
// system call: the offsets of a day the clocks change on are worked out once per day met.
QDateTime wallMoment(const QDate& date, const QTime& time);
// The moment the wall reads in `text`, written in `format` (as QDateTime::fromString reads it,
// or ISO 8601 without an offset): whether it is a date and time is judged on its digits alone
// (month 1-12, a day of that month, hour 0-23 ...), and it is read as wallMoment reads them,
// so a time the clocks skip is moved on by the gap instead of refused. Text that is no date
// and time in that format gives an invalid QDateTime.
QDateTime wallMomentFromText(const QString& text, const QString& format);
QDateTime wallMomentFromText(const QString& text, Qt::DateFormat format);

} // namespace platform::legacy
