#pragma once
#include <QDate>
#include <QString>

namespace platform::legacy {

// The date text both programs put into and look for in the day list "Chronova.Ini":
// always month/day/year without leading zeros ("3/14/2004"), whatever the locale says, so
// the text never holds a "-" and the two programs always agree on it.
QString dayListDateText(const QDate& date);
// Reads that text (blanks around it allowed); an invalid QDate for anything else.
QDate parseDayListDate(const QString& text);

} // namespace platform::legacy
