#pragma once
// The texts of numbers, dates and durations in the IIF files written for QuickBooks, and the
// cleaning of values: IIF has no quoting, so a TAB or line break inside a value would start a
// new column or record. Such characters become a blank and are counted for the log.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qb::iif {

// "MM/DD/YY" (03/07/04).
QString date(const QDate& day);
// The shortest decimal text, at most 15 significant digits, "." and no thousands separator
// (-2, -12.5); never an exponent for amounts.
QString generalNumber(double value);
// A currency amount: rounded to four decimals, then as a general number (-12.5, -3).
QString currencyText(double value);
// Two decimals and "," between thousands (1,234.50, -0.83).
QString twoDecimalText(double value);
// Rounded to cents, halves to the even cent.
double roundCents(double value);

// Hours and minutes written as one number, the minutes after the point (7.3 = 7 h 30 min,
// 2.15 = 2 h 15 min): "HH:MM", "00:00" for 0. Minutes past two digits are rounded.
QString hoursMinutesDuration(double value);
// Hours with a decimal fraction (7.5 = 7 h 30 min): "HH:MM", the minutes rounded.
QString decimalHoursDuration(double value);

// One line of the file: the fields joined by TAB.
using Line = QStringList;

// The bytes of the lines in Windows-1252, each ended by CR LF. TAB, CR and LF inside a value
// become a blank; `cleaned` counts the values changed so, `unmapped` the characters the code
// page lacks (written "?").
QByteArray encode(const QList<Line>& lines, int* cleaned = nullptr, int* unmapped = nullptr);

}  // namespace qb::iif
