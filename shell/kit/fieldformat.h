#pragma once
// How a field's value reads on screen, and how typed text becomes a value again. Dates
// read month/day/year, as the screens have always shown them.

#include "platform/table/fielddef.h"

#include <QString>
#include <QVariant>

namespace kit {

inline constexpr const char* kDateFormat = "MM/dd/yyyy";
inline constexpr const char* kTimeFormat = "h:mm:ss AP";
inline constexpr const char* kDateTimeFormat = "MM/dd/yyyy h:mm:ss AP";

QString displayText(const platform::FieldDef& field, const QVariant& value);

// Text typed for `field` as the value to store: an empty text is an empty field; dates and
// times are read in the formats above (and ISO), numbers as written. A text that is no
// value of the field's type is returned as it is, for the table to refuse.
QVariant valueFromText(const platform::FieldDef& field, const QString& text);

// True when two values stand for the same stored value ("1", 1 and 1.0 do).
bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace kit
