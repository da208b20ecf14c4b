#pragma once
// Values quoted in messages. A refusal names the value it refused, but a value read from a
// file can be megabytes long: a message box laying that out freezes the program, and the
// start of the value (with the line or field named beside it) tells the user just as much.

#include <QString>
#include <QStringView>

namespace platform {

// The most characters of a value a message quotes.
inline constexpr qsizetype kQuotedCharacters = 40;

// `value` as it is when it holds at most `most` characters; otherwise its first `most`
// characters followed by "..." (a character outside the 16-bit range is never cut in two).
// Control characters are shown as C writes them: a TAB as \t, CR as \r, LF as \n, NUL as
// \0, any other as \x1B; every other character (a backslash too) stands as it is.
QString startOf(QStringView value, qsizetype most = kQuotedCharacters);

// The refusal of `value` typed or read for `field`, saying what the field takes:
// "AB12" does not fit field "EmpID", which takes "a whole number from ... to ...".
// The value is quoted by its start; what the field takes stands in quotes of its own, so a
// screen that hides a secret value never reads a number in it as that value. An empty `takes`
// names the field alone.
QString doesNotFit(QStringView value, const QString& field, const QString& takes);

// The refusal of `value`, longer than the `characters` `field` holds (its column's size, or
// the limit a screen's box keeps for the register): "ABCDEF" is longer than the 5 characters
// of field "Code". The value is quoted by its start.
QString longerThan(QStringView value, qsizetype characters, const QString& field);

}  // namespace platform
