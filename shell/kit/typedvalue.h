#pragma once
// The one check of what a user typed for a field, as the box or the grid cell is left and
// again by the post: a number is read as typed against what the field takes (its column's
// type, narrowed by the register's record where the table is a register's file, and by the
// box's own range), a field the record cannot do without is not emptied, the register's own
// check of the field against the rest of the record is asked, and a key is not another
// record's. A refusal names the box as the screen shows it, quotes the text and says the rule
// the user can check there; nothing is written. A time is read as every time typed is, in
// words of the form its box or cell shows it in (a length, or a time of day).

#include "platform/table/fielddef.h"
#include "platform/text/numberreading.h"

#include <QString>
#include <optional>

class QWidget;

namespace kit {

class DataTable;

// What a column of `field`'s type takes as a typed number (a whole number of 32 bits, an
// amount of four decimals, ...); nothing for a column that holds no number, or takes any
// number a double keeps (its own check then speaks).
std::optional<platform::NumberRule> columnNumberRule(const platform::FieldDef& field);

// Why `text`, typed for `field` of `table`'s record being edited in the box or cell `screen`
// shows as `shownAs`, cannot be kept; empty when it can. `boxRule`: the box's own range and
// decimals (a spin box's), narrowing the field's. `format`: the way the box or cell shows a
// time (kLengthFormat); empty: the field's. The register's own words name each column of the
// table as `screen` shows it.
QString typedRefusal(const QWidget* screen, DataTable& table, const QString& field, const QString& text,
                     const QString& shownAs, const std::optional<platform::NumberRule>& boxRule = std::nullopt,
                     const QString& format = {});

// Whether `text`, typed for `field` (one of the record's key) of `table`'s record being edited,
// makes the key of another row: then told as the post would tell it, in the screen's own words
// for a key taken (the table's onPostError), else the kit's, naming the box `shownAs`.
bool keyTakenTold(DataTable& table, const QString& field, const QString& text, const QString& shownAs);

}  // namespace kit
