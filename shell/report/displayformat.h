#pragma once
// Display formats of report values, as the report layouts of the register families are
// written: numbers take picture formats ("$#,##0.00", "#,0.00;(#,0.00);Nil"), dates and
// times take Qt's date-time patterns ("MM/dd/yyyy", "h:mm AP").
//
// Number pictures: "0" a digit that is always shown, "#" a digit shown when significant,
// "." the decimal point, "," anywhere before the point groups thousands, text in single or
// double quotes and any other character is copied. Up to three sections split by ";" serve
// positive, negative (shown without its sign) and zero values; an empty or missing negative
// section puts "-" before the positive form. Values are rounded half away from zero on
// their fifteen-digit decimal form (2.675 -> "2.68", as the user typed it).
//
// "HEX" followed by a digit count ("HEX4") writes a whole number in upper-case hexadecimal
// with at least that many digits (0x1001 -> "1001"): a register's function codes as the
// register and its guide write them.
//
// "CHOICE:" followed by texts split by "|" ("CHOICE:Inhibit|Open|Preset") writes a whole
// number n as the n-th text from 0, as the screen's list names the value; any other value
// as it stands.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace DisplayFormat {

QString formatFloat(const QString& picture, double value);

// A register's code: "HEX4" for four hexadecimal digits at least.
inline const char* const kHexCode = "HEX4";

// The picture naming the values 0, 1 ... as `texts` name them.
QString choicePicture(const QStringList& texts);

// A field value as the report shows it: with `format` when one is given and fits the value,
// otherwise in the plain form (a whole number with every digit, another to fifteen
// significant digits, never in exponent form; US dates and times; "True"/"False"); a null
// value is "".
QString text(const QVariant& value, const QString& format = {});

}  // namespace DisplayFormat
