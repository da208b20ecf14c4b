#pragma once
// What the screens of every Casio model share when they are shown: the table of the file
// they edit, and a navigator without insert and delete for the files whose records the
// register numbers itself.
#include <QHash>
#include <QString>
#include <QStringList>

class QFormLayout;
class QWidget;

namespace kit {
class DataTable;
class DbNavigator;
}  // namespace kit

// Points `table` at CurrentEcrPrg's table, created or brought up to date; when it cannot be,
// says `error` (empty: "Error Opening the <file> table") in an error box, and the screen
// goes on without it.
void PointAtCasioTable(kit::DataTable& table, const QString& error = {});
// A widget of its own that labelled controls line up in, top-aligned.
QWidget* CasioColumnArea(QWidget* parent);
// The PLU screen's first page in three columns: the base's form (returned in `first`) moved
// into the first, two column areas beside it.
struct CasioPageColumns {
    QFormLayout* first;
    QWidget* second;
    QWidget* third;
};
CasioPageColumns SplitIntoThreeColumns(QWidget* page);
// "Description<TAB>key" of every row of the machine's `className` table (and that table's
// name in `tableName`); nothing when it cannot be read.
QStringList Casio8500Lookup(const char* className, const char* key, QString* tableName = nullptr);
// "text<TAB>code" entries as a map from the code to the text.
QHash<qint64, QString> NamesByCode(const QStringList& entries);
