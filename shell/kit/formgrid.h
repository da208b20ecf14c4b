#pragma once
// A grid a screen keeps inside a record's form beside its bound controls: what it holds belongs
// to the record as what a box holds does. It is one of two kinds:
// - a plain grid (a tax table's breaks, a recipe's items): the screen fills it from the record.
//   When the record is posted, the cell still being typed in is closed and its text handed to
//   the grid's model (the screen hears it as an edited item), then `take` runs: the screen takes
//   what the grid holds into the record, or refuses the post (a platform::TableError, or
//   PostAborted once it told the refusal itself, by refuseCell). When the record is dropped the
//   open cell closes unwritten and `giveBack` runs: the grid shows the record as stored again.
// - a data grid (kit::DbGrid) over the rows of another table that go with the record (an
//   employee's shifts, a WLU's lines): the record's post posts the row being edited there, its
//   open cell with it, or is refused with it; dropping the record drops that row's edit.
// Either way the first key typed into a cell (a tick or a choice in a data grid's cell) puts
// the record into edit, as typing into a box does: ✓ and ✗ are offered, and Close, Ctrl+F4,
// the navigator and every way out of the record post it. A refusal names the row and the
// column as the grid shows them ("Shift 2", "Start Time").

#include "shell/kit/datasource.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QLineEdit;

namespace kit {

class FormGrid : public QObject, public PendingEdit {
public:
    // `record`: the record's data source. A data grid has its own source bound already, and
    // the rows' table has the onPostError it keeps (its refusals then name the row too).
    FormGrid(QAbstractItemView* grid, DataSource* record);
    ~FormGrid() override;

    std::function<void()> take;
    std::function<void()> giveBack;
    // A plain grid: why the screen refuses `text` typed into the cell at `row`, `column`
    // (empty: taken). Asked as the cell is left, for another cell, row or control, and by the
    // post; refused, the user stays in the cell with his text and the press that left it does
    // nothing more.
    std::function<QString(int row, int column, const QString& text)> refusalOf;
    // How the user knows `row`: "Item 3". By default a data grid names it by the key columns
    // it shows ("Shift 2"), a plain grid by its row header, after its accessible name when it
    // has one ("Repeat Breaks, row 2", "Row 3").
    std::function<QString(int row)> rowCaption;

    // True while the post closes the cell being typed in: a refusal of its text then refuses
    // the post (the screen's `take` throws).
    bool posting() const { return m_posting; }

    // Refuses the post over the cell at `row`, `column` (from `take`): `message` is told
    // naming the row and the column, the cell opens again for the user to mend what it
    // holds, and PostAborted is thrown.
    [[noreturn]] void refuseCell(int row, int column, const QString& message);
    // `message` about the cell at `row`, `column`, naming the row and the column as shown.
    QString aboutCell(int row, int column, const QString& message) const;

    void flush() override;
    void discard() override;
    bool showsField(const QString&) const override { return false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeCell(bool keepText);
    void watchEditor(QObject* editor);
    bool refusedLeaving(QLineEdit* editor, QEvent* event);
    void editRecord();
    void followRows();
    void postRows();
    QString rowShown(int row) const;
    QAbstractItemView* grid() const;

    // Held as a widget: while the view is being destroyed it is no longer a view, and its
    // viewport's last events still reach the filter.
    QPointer<QWidget> m_grid;
    QPointer<DataSource> m_source;
    QPointer<DataSource> m_rows;   // a data grid's own source: the rows that go with the record
    bool m_posting = false;
    bool m_telling = false;   // a refusal of a cell is being told
};

}  // namespace kit
