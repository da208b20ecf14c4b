#pragma once
// A grid a screen keeps inside a record's form beside its bound controls: what it holds belongs
// to the record as what a box holds does. It is one of two kinds:
// - a plain grid (a tax table's breaks, a recipe's items): the screen fills it from the record.
//   A cell being typed in is checked (`refusalOf`) as the user leaves it, before he gets
//   anywhere else: for another cell (Enter, Tab, an arrow or page key, a click), for another
//   control of the window, or by a post. What is refused stays in the cell as typed, the focus
//   in it, and the move that left it does nothing (a post is refused); what is taken is handed
//   to the grid's model (the screen hears it as an edited item). When the record is posted, the
//   open cell is closed the same way, then `take` runs: the screen takes what the grid holds
//   into the record, or refuses the post (a platform::TableError, or PostAborted once it told
//   the refusal itself, by refuseCell). When the record is dropped the open cell closes
//   unwritten and `giveBack` runs: the grid shows the record as stored again; Esc in the grid
//   with no cell open runs it too.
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
class QModelIndex;

namespace kit {

class FormGrid : public QObject, public PendingEdit {
public:
    // `record`: the record's data source. A data grid has its own source bound already, and
    // the rows' table has the onPostError it keeps (its refusals then name the row too).
    FormGrid(QAbstractItemView* grid, DataSource* record);
    ~FormGrid() override;

    std::function<void()> take;
    // The fields the grid shows take back what the record holds as stored, and the grid shows
    // them: the record is dropped, or Esc was pressed in the grid.
    std::function<void()> giveBack;
    // A plain grid: why the screen refuses `text` typed into the cell at `row`, `column`, as
    // the box tells it, naming the cell (cellName, aboutCell); empty: taken. Asked as the cell
    // is left, for another cell, row or control, and by the post; refused, the user stays in
    // the cell with his text and the press that left it does nothing more.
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
    bool editorEvent(QWidget* editor, QWidget* receiver, QEvent* event);
    // Whether the text typed into `editor`, the grid's open cell, may leave it: asks
    // `refusalOf` (true without one, and for an editor the grid is closing).
    bool cellTaken(QWidget* editor);
    // The editor of the cell being typed in; nothing while no cell is open.
    QWidget* openEditor() const;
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
    bool m_checking = false;   // a cell's text is being checked (its refusal told)
};

}  // namespace kit
