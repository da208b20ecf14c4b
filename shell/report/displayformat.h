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

#include <QString>
#include <QVariant>

namespace DisplayFormat {

QString formatFloat(const QString& picture, double value);

// A field value as the report shows it: with `format` when one is given and fits the value,
// otherwise in the plain form (numbers up to fifteen digits, US dates and times,
// "True"/"False"); a null value is "".
QString text(const QVariant& value, const QString& format = {});

}  // namespace DisplayFormat
