#pragma once
// How a field's value reads on screen, and how typed text becomes a value again. Dates
// read month/day/year, as the screens have always shown them.

#include "engine/fieldtext.h"
#include "platform/table/fielddef.h"

#include <QString>
#include <QVariant>

namespace kit {

using fieldtext::kDateFormat;
using fieldtext::kDateTimeFormat;
using fieldtext::kTimeFormat;

QString displayText(const platform::FieldDef& field, const QVariant& value);

// Typed text as a value (fieldtext::valueFromText).
using fieldtext::valueFromText;

// True when two values stand for the same stored value: a number and a text of it ("1", 1 and
// 1.0 do); two texts when equal but for case ("101" and "000000000000101" are two item names).
bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace kit
