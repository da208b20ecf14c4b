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
// A local time that falls in a daylight-saving gap is moved as QDateTime moves it.
QDateTime fromOleDate(double value);

} // namespace platform::legacy
