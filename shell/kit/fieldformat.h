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

// `format`: a date or time shown in a way of its own ("H:mm" for a time held as a length);
// empty: the field's.
QString displayText(const platform::FieldDef& field, const QVariant& value, const QString& format = {});

// A time of day held as a length (a break of half an hour: 0:30), as a box or a cell shows it.
inline constexpr const char* kLengthFormat = "H:mm";

// What a box or a cell of a time field shown in `format` (kLengthFormat: a length; empty: the
// field's) takes, in words of that form.
QString timeTakesInWords(const platform::FieldDef& field, const QString& format);

// The most characters of text a box or a grid column is made wide enough to show at once;
// a longer text scrolls in its box.
inline constexpr int kWidestShown = 40;

// `count` characters of text as a box is measured for them: capitals, as registers hold them
// ("CHICKEN SANDWICH"), at most kWidestShown.
QString textSample(int count);

// The longest value of `field` as a box or a grid column must show it whole: the longest
// value of its `picture` when that has one, else a text as long as the field (textSample), a
// date or time as the screens write them. Empty when neither says how long a value can be (a
// number without a picture: its box's own width, or the width its screen gave the column).
QString longestValue(const platform::FieldDef& field, const QString& picture = {});

// Typed text as a value (fieldtext::valueFromText).
using fieldtext::valueFromText;

// True when two values stand for the same stored value: a number and a text of it ("1", 1 and
// 1.0 do); two texts when equal but for case ("101" and "000000000000101" are two item names).
bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace kit
