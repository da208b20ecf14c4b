#pragma once
// The texts a Sharp register prints for its function codes ("Label" -> "Description"), read
// from the programming table that holds them (the 410's Transaction Text, the 600's Function
// Text), for the reports that name a row by its code.
#include <QHash>
#include <QString>

namespace platform {
class Table;
}

namespace sharp {

// What a row whose label reads as no number means. The two families have always read it
// differently and stored tables may hold such rows, so each names its own:
// - SkipRow: the label is read as trimmed decimal text; a row that is no number is left out
//   (the Sharp 410's Transaction Text);
// - CountAsZero: the label is taken as the table's number; a row that is no number counts as
//   code 0 (the Sharp 600/700's Function Text).
enum class NonNumericLabel { SkipRow, CountAsZero };

// Every code's text; where a code stands in more than one row, the first row wins.
QHash<int, QString> LabelTexts(platform::Table& table, NonNumericLabel nonNumeric);

}  // namespace sharp
