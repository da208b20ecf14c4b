#pragma once
// What the Casio 8500 screens share when they are shown: the table of the file they edit,
// and a navigator without insert and delete for the files whose records the register
// numbers itself.
#include <QString>

namespace kit {
class DataTable;
class DbNavigator;
}  // namespace kit

// Points `table` at CurrentEcrPrg's table, created or brought up to date; when it cannot be,
// says `error` (empty: "Error Opening the <file> table") in an error box, and the screen
// goes on without it.
void PointAtCasio8500Table(kit::DataTable& table, const QString& error = {});
// The navigator's insert and delete neither shown nor run.
void HideInsertAndDelete(kit::DbNavigator& navigator);
