#pragma once
// Whether a row of a Sharp programming file can be written as the register's record: a
// number needs no more digits than its field holds, a hex number no more hex digits, a bit
// group no more bits, a text no more characters than the field and none without a byte of
// its own. The codecs would keep the low digits and bits, cut a text and write "?" without a word, so every
// Sharp file asks this before a post, an import and a send.
#include "engine/recordlayout.h"

#include <QString>

namespace sharp {

// Why `row` cannot be written, naming the field ("Tare 100 does not fit the register's 4
// digits"), or nothing. `charsPerUnit`: characters a declared width unit travels as (1 for
// layouts declared in characters, 2 for layouts declared in bytes).
QString RecordRowFault(const RecordRow& row, int charsPerUnit);

// The least and most raw value number field `f` (Number, Signed, Hex) holds: as many decimal
// digits as its characters (`charsPerUnit` a declared width unit), one of them the sign of a
// signed number, or as many hexadecimal digits.
std::pair<qint64, qint64> RawNumberRange(const FieldSpec& f, int charsPerUnit);

// Why `text` cannot go into field `f` of `capacity` characters (longer, or a character with
// no byte of its own), or nothing.
QString TextFault(const FieldSpec& f, const QString& text, int capacity);

} // namespace sharp
