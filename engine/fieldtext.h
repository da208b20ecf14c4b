#pragma once
// Text typed or read from a file as the value a field stores, one reading for the screens
// and the text imports. Dates read month/day/year, as the screens have always shown them.

#include "platform/table/fielddef.h"

#include <QString>
#include <QVariant>

namespace fieldtext {

inline constexpr const char* kDateFormat = "MM/dd/yyyy";
inline constexpr const char* kTimeFormat = "h:mm:ss AP";
inline constexpr const char* kDateTimeFormat = "MM/dd/yyyy h:mm:ss AP";

// Text for `field` as the value to store: an empty text is an empty field; dates and times
// are read in the formats above (and ISO; a time also as "13:00" or "1:00", or as the tables
// store it, "13:00:00.000"), numbers as plain
// digits with at most one point ("12.50", never "12,50" or "1e5") or as the screens show an
// amount ("$1,234.50", platform::plainNumber). A text that is no value
// of the field's type, or a number its column cannot keep exactly (platform::inexactNumber),
// is returned as it is, for the table to refuse.
QVariant valueFromText(const platform::FieldDef& field, const QString& text);

}  // namespace fieldtext
