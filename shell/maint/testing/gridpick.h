#pragma once
// Choosing rows and typing into cells as a user does in the screen tests: rows of a grid
// selected or clicked, a cell typed over, the table browser (a PLU dialog's pick) answered with
// rows chosen, and what a screen's table holds on disk.
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/testing/userinput.h"
#include "shell/kit/datatable.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/tfrmbrowsetable.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QList>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace maint::testing {

// Exactly `rows` of `grid` selected.
inline void SelectGridRows(kit::DbGrid* grid, const QList<int>& rows)
{
    grid->unselectAll();
    for (int row : rows)
        grid->selectionModel()->select(grid->tableModel()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// `rows` of `grid` clicked with the mouse at their first column, the first plainly and the
// rest with Ctrl held, as a user picks several rows.
inline void ClickGridRows(kit::DbGrid* grid, const QList<int>& rows)
{
    Qt::KeyboardModifiers held;
    for (int row : rows) {
        const QModelIndex cell = grid->tableModel()->index(row, 0);
        grid->scrollTo(cell);
        platform::testing::userClick(grid->viewport(), grid->visualRect(cell).center(), Qt::LeftButton, held);
        held = Qt::ControlModifier;
    }
}

// The first row of `grid` whose `field` holds `value` (a text compared without its trailing
// blanks, as the register pads it); -1 when none.
inline int GridRowWhere(kit::DbGrid* grid, const QString& field, const QVariant& value)
{
    for (int row = 0; row < grid->tableModel()->rowCount(); ++row) {
        const QVariant held = grid->tableModel()->value(row, field);
        if (held.typeId() == QMetaType::QString ? held.toString().trimmed() == value.toString() : held == value)
            return row;
    }
    return -1;
}

// The rows of `grid` highlighted, top to bottom.
inline QList<int> HighlightedGridRows(kit::DbGrid* grid)
{
    QList<int> rows;
    for (const QModelIndex& cell : grid->selectionModel()->selectedRows())
        rows << cell.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// `text` typed over the cell of `field` in `row` of `grid` (the current row when -1), ended by
// Return, as a user does: a click on the cell at its place, F2 opens its editor, Ctrl+A
// chooses what it holds. False when no editor opened.
inline bool TypeIntoGridCell(kit::DbGrid* grid, const QString& field, const QString& text, int row = -1)
{
    const int at = row >= 0 ? row : grid->currentIndex().row();
    const QModelIndex cell = grid->tableModel()->index(at, grid->tableModel()->columnOf(field));
    grid->scrollTo(cell);
    platform::testing::userClick(grid->viewport(), grid->visualRect(cell).center());
    QApplication::processEvents();
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor || !grid->isAncestorOf(editor))
        return false;
    platform::testing::userKeyClick(editor, Qt::Key_A, Qt::ControlModifier);
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        platform::testing::userKeyClicks(editor, text);
    } else if (platform::testing::onRealDesktop()) {
        // the X server's keyboard types no letter past ASCII: such a test runs offscreen only
        ADD_FAILURE() << "\"" << text.toStdString() << "\" cannot be typed on the desktop: keep the test offscreen";
        return false;
    } else {
        // letters past ASCII come as an input method gives them: QTest has no key for them
        editor->insert(text);
    }
    platform::testing::userKeyClick(editor, Qt::Key_Return);
    return true;
}

// The cell of `row` in the column of `field` clicked with the mouse, as a user picks a cell.
inline void ClickGridCell(kit::DbGrid* grid, int row, const QString& field)
{
    const QModelIndex cell = grid->tableModel()->index(row, grid->tableModel()->columnOf(field));
    grid->scrollTo(cell);
    platform::testing::userClick(grid->viewport(), grid->visualRect(cell).center());
}

// The mark of `row` of `grid` (left of its cells) clicked with the mouse.
inline void ClickGridRowMark(kit::DbGrid* grid, int row)
{
    const QModelIndex cell = grid->tableModel()->index(row, 0);
    grid->scrollTo(cell);
    QHeaderView* marks = grid->verticalHeader();
    platform::testing::userClick(marks->viewport(), QPoint(marks->width() / 2, grid->visualRect(cell).center().y()));
}

// The title of the column of `field` of `grid` clicked with the mouse.
inline void ClickGridTitle(kit::DbGrid* grid, const QString& field)
{
    const QModelIndex cell = grid->tableModel()->index(0, grid->tableModel()->columnOf(field));
    grid->scrollTo(cell);
    QHeaderView* titles = grid->horizontalHeader();
    platform::testing::userClick(titles->viewport(), QPoint(grid->visualRect(cell).center().x(), titles->height() / 2));
}

// The ways a click on `grid` leaves a box for `row`: a cell of `field`, the row's mark, the
// column's title.
struct GridClick {
    const char* how;
    std::function<void()> click;
};
inline std::vector<GridClick> ClicksOnGridRow(kit::DbGrid* grid, int row, const QString& field)
{
    return {{"a click on a cell of another row", [=] { ClickGridCell(grid, row, field); }},
            {"a click on its row mark", [=] { ClickGridRowMark(grid, row); }},
            {"a click on a column title", [=] { ClickGridTitle(grid, field); }}};
}

// Rows appended to `table` and posted: each a list of values for `fields`.
inline void AppendRows(kit::DataTable& table, const QStringList& fields, const QList<QVariantList>& rows)
{
    for (const QVariantList& row : rows) {
        table.append();
        for (int i = 0; i < fields.size(); ++i)
            table.setValue(fields[i], row.value(i));
        table.post();
    }
}

// `field` of every row of `table`'s file as stored, read by a cursor of its own.
inline QVariantList StoredColumn(const kit::DataTable& table, const QString& field)
{
    platform::Table stored(table.databaseName(), table.tableName());
    stored.open();
    QVariantList values;
    for (bool more = stored.first(); more; more = stored.next())
        values << stored.value(field);
    return values;
}

// The next table browser shown picks `rows` and is accepted.
inline void AnswerBrowserWithRows(platform::ScriptedDialogs& dialogs, const QList<int>& rows)
{
    dialogs.answerDialog([rows](QDialog& dialog) {
        auto& browser = static_cast<TfrmBrowseTable&>(dialog);
        browser.show();   // as the dialog's own run shows it
        SelectGridRows(browser.grdTable, rows);
        return int(QDialog::Accepted);
    });
}

// The next table browser shown has `row` clicked (its current row: a single pick) and is
// accepted.
inline void AnswerBrowserWithRow(platform::ScriptedDialogs& dialogs, int row)
{
    dialogs.answerDialog([row](QDialog& dialog) {
        auto& browser = static_cast<TfrmBrowseTable&>(dialog);
        browser.show();
        browser.grdTable->gotoRow(row);
        return int(QDialog::Accepted);
    });
}

}  // namespace maint::testing
