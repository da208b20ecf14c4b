#pragma once
// A plain grid a screen keeps inside a record's form beside its bound controls (a tax table's
// breaks): what it shows typed belongs to the record as what a box holds does; the first key
// typed into a cell puts the record into edit, as typing into a box does (✓ and ✗ offered, and
// every way out of the record posts it).
//
// A cell being typed in is checked as the user leaves it, before he gets anywhere else: for
// another cell (Enter, Tab, an arrow or page key, a click), for another control of the window,
// or by a post. What the screen's `check` refuses stays in the cell as typed, the focus in it,
// and the move that left it does nothing (a post is refused); what it takes is handed to the
// grid's model (the screen hears it as an edited item). When the record is posted, the cell
// still being typed in is closed the same way, then `take` runs: the screen takes what the
// grid holds into the record, or refuses the post (a platform::TableError, or PostAborted once
// it told the refusal itself). When the record is dropped the open cell closes unwritten and
// `giveBack` runs; Esc in the grid with no cell open runs it too.

#include "shell/kit/datasource.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace kit {

class FormGrid : public QObject, public PendingEdit {
public:
    FormGrid(QAbstractItemView* grid, DataSource* source);
    ~FormGrid() override;

    // Optional: the screen's check of `typed` in the cell at `index` as the user leaves it:
    // false when it refused it, its box told.
    std::function<bool(const QModelIndex& index, const QString& typed)> check;
    std::function<void()> take;
    // The fields the grid shows take back what the record holds as stored, and the grid shows
    // them: the record is dropped, or Esc was pressed in the grid.
    std::function<void()> giveBack;

    // True while the post closes the cell being typed in: a refusal of its text then refuses
    // the post (the screen's `take` throws).
    bool posting() const { return m_posting; }

    void flush() override;
    void discard() override;
    bool showsField(const QString&) const override { return false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeCell(bool keepText);
    void watchEditor(QObject* editor);
    bool editorEvent(QWidget* editor, QWidget* receiver, QEvent* event);
    // Whether the text typed into `editor`, the grid's open cell, may leave it: asks `check`
    // (true without one, and for an editor the grid is closing).
    bool cellTaken(QWidget* editor);
    // The editor of the cell being typed in; nothing while no cell is open.
    QWidget* openEditor() const;
    void editRecord();
    QAbstractItemView* grid() const;

    // Held as a widget: while the view is being destroyed it is no longer a view, and its
    // viewport's last events still reach the filter.
    QPointer<QWidget> m_grid;
    QPointer<DataSource> m_source;
    bool m_posting = false;
    bool m_checking = false;
};

}  // namespace kit
