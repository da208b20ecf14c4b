#pragma once
// The texts a Sharp register prints for its function codes ("Label" -> "Description"), read
// from the programming table that holds them (the 410's Transaction Text, the 600's Function
// Text), for the reports that name a row by its code.
#include <QHash>
#include <QString>
#include <memory>

namespace platform {
class Table;
}

namespace sharp {

// Every code's text; where a code stands in more than one row, the first row wins. The label
// is read as trimmed decimal text; a row whose label is no number (left empty on the screen,
// or text) names no code and is left out: taken as code 0 it would name another function.
QHash<int, QString> LabelTexts(platform::Table& table);
// The same from a table the machine may not keep: nothing without one.
inline QHash<int, QString> LabelTexts(const std::unique_ptr<platform::Table>& table)
{
    return table ? LabelTexts(*table) : QHash<int, QString>();
}

}  // namespace sharp
