#pragma once
// "Field Selection": a modal picker over another table of the Polling data folder, from
// which a screen takes a value (usually the first column of the chosen row) or several
// rows. The caller names the table (setQuery with "SELECT * FROM [table]", the one form
// the screens use, or setTableName), may filter it (qryGrid.setFilter) and switch on
// multi-selection (grdTable->setMultiSelect), opens qryGrid, runs it through the dialog
// service (platform::dialogService().execDialog(browser)) and on QDialog::Accepted reads
// the chosen row or rows.
//
// The statement is never run as SQL text: it only names the table, and a title click
// orders by that column (ascending). A missing or empty table shows a notice and a
// disabled grid instead of failing.

#include "shell/kit/datatable.h"

#include <QDialog>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace kit {
class DbGrid;
class DataSource;
}  // namespace kit

class TfrmBrowseTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBrowseTable(QWidget* parent = nullptr);
    ~TfrmBrowseTable() override;

    // Takes "SELECT * FROM [<table>]" (keywords in any case); throws platform::TableError
    // (BadName) for anything else.
    void setQuery(const QString& sql);
    void setTableName(const QString& table) { qryGrid.setTableName(table); }

    kit::DataTable qryGrid;       // over the Polling data folder
    QPlainTextEdit* memo;
    QPushButton* btnFilter;       // "Filter Table"
    QPushButton* btnSearch;       // "Search Table"
    kit::DbGrid* grdTable;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The chosen row's value in `column` (0: the first); null without a chosen row.
    QVariant selectedValue(int column = 0) const;
    QVariant selectedValue(const QString& field) const;
    // Every selected row's values in table field order, in selection order (the current
    // row when nothing is selected).
    QList<QVariantList> selectedRows() const;

    void FormShow();
    void grdTableTitleButtonClick(const QString& field);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int chosenRow() const;

    kit::DataSource* m_source;
};

// "Field Selection" over `tableName` of the Polling data folder, named as a table (never as
// SQL text), offering the rows `offered` lets through: the first column of the row the user
// chose, nothing when he cancelled. Throws when the table does not exist or cannot be opened.
std::optional<QVariant> PickFromTable(QWidget* parent, const QString& tableName,
                                      const platform::Filter& offered = platform::Filter());
// What the user picks from `tableName` (PickFromTable) into `field` of `table`'s current row,
// put in edit first; the information box "The table does not exist." when the table cannot be
// browsed (no name included). False when nothing was picked.
bool PickIntoField(QWidget* parent, kit::DataTable& table, const QString& tableName, const QString& field);
