#include "shell/kit/formgrid.h"

#include "platform/desktop/dialogservice.h"
#include "shell/kit/dataaware.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/numberreader.h"
#include "shell/kit/refusal.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>

namespace kit {

namespace {

bool editing(const DataTable& table)
{
    return table.isOpen() && (table.state() == DataTable::State::Edit || table.state() == DataTable::State::Insert);
}

// The text typed into a cell's editor (an edit, or a spin or drop-down box's own); nothing for
// an editor that types none.
const QLineEdit* typingLine(const QWidget* editor)
{
    if (auto* line = qobject_cast<const QLineEdit*>(editor))
        return line;
    return editor->findChild<QLineEdit*>();
}

// The keys with which a cell's editor hands its text over and the user goes on: Enter, and the
// keys that take him to another cell (the arrows and page keys of a plain edit; a spin box or
// a drop-down steps its own value with them).
bool leavesCell(const QWidget* editor, const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return qobject_cast<const QLineEdit*>(editor) != nullptr;
    default:
        return false;
    }
}

}  // namespace

FormGrid::FormGrid(QAbstractItemView* grid, DataSource* source) : QObject(grid), m_grid(grid), m_source(source)
{
    source->addPendingEdit(this);
    // the grid's events, and its cell editors' (made by the view as the user opens a cell):
    // the program's filter hears an editor's keys and its focus leaving before the view's
    // delegate does, whose own filter on the editor would hand the text over first
    qApp->installEventFilter(this);
    // a cell whose text reached the grid (left, or set by the screen) makes the record one
    // being edited too, for its post to take what the grid shows
    connect(grid->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this] {
        if (!m_posting)
            editRecord();
    });
    if (auto* rows = qobject_cast<DbGrid*>(grid); rows && rows->dataSource() && rows->dataSource() != source)
        m_rows = rows->dataSource();
    followRows();
}

FormGrid::~FormGrid()
{
    if (m_source)
        m_source->removePendingEdit(this);
}

QAbstractItemView* FormGrid::grid() const
{
    return qobject_cast<QAbstractItemView*>(m_grid.data());
}

// A data grid's rows go with the record: a tick, a choice or a row begun there by the user puts
// the record into edit (not the screen's own work on the rows while the user is elsewhere), and
// a refusal of a row's post names the row.
void FormGrid::followRows()
{
    if (!m_rows)
        return;
    connect(m_rows, &DataSource::stateChanged, this, [this] {
        const DataTable* rows = m_rows ? m_rows->dataSet() : nullptr;
        if (rows && editing(*rows) && within(QApplication::focusWidget(), m_grid))
            editRecord();
    });
    auto* data = static_cast<DbGrid*>(grid());
    data->tableModel()->rowCaption = [self = QPointer<FormGrid>(this)](int row) {
        return self ? self->rowShown(row) : QString();
    };
    DataTable* rows = m_rows->dataSet();
    rows->onPostError = [self = QPointer<FormGrid>(this), own = rows->onPostError](DataTable& table,
                                                                                   const platform::TableError& e) {
        auto* view = self ? qobject_cast<DbGrid*>(self->grid()) : nullptr;
        const platform::TableError named =
            view ? platform::TableError(e.kind(), inRow(self->rowShown(view->tableModel()->currentRow()), e.message()),
                                        e.field(), e.value())
                 : e;
        if (own)
            own(table, named);
        else
            showRefusal(view ? view->window() : nullptr, table, named.message());
    };
}

bool FormGrid::eventFilter(QObject* watched, QEvent* event)
{
    // (every event of the program passes here: the others are let through at once)
    const QEvent::Type type = event->type();
    if (type != QEvent::ChildPolished && type != QEvent::KeyPress && type != QEvent::FocusOut)
        return false;
    QAbstractItemView* view = grid();
    if (!view)
        return false;
    // a cell's editor is a child of the view's viewport
    if (watched == view->viewport()) {
        if (type == QEvent::ChildPolished)
            watchEditor(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    // Esc in the grid with no cell open gives back what the record holds (in a cell, Esc
    // drops what was typed there first)
    if (watched == view) {
        if (type != QEvent::KeyPress || openEditor())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const DataTable* table = m_source ? m_source->dataSet() : nullptr;
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !giveBack || !table
            || !table->isOpen() || table->state() == DataTable::State::Browse)
            return false;
        runGuarded(giveBack, view, table);
        return true;
    }
    // a data grid checks its own cells as they are left
    if (m_rows || type == QEvent::ChildPolished || !watched->isWidgetType())
        return false;
    QWidget* editor = openEditor();
    if (!editor || !within(static_cast<QWidget*>(watched), editor))
        return false;
    return editorEvent(editor, static_cast<QWidget*>(watched), event);
}

// The user's typing in a cell's editor (not the text the view puts there as it opens) makes
// the record one being edited at once: the check mark and the cross are offered while the
// cell is open, and closing the screen or leaving the record posts it, the cell's text with it.
void FormGrid::watchEditor(QObject* editor)
{
    auto* widget = qobject_cast<QWidget*>(editor);
    if (!widget)
        return;
    QList<QLineEdit*> lines = widget->findChildren<QLineEdit*>();   // a spin box's, a drop-down's
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        lines << line;
    for (QLineEdit* line : lines)
        connect(line, &QLineEdit::textEdited, this, &FormGrid::editRecord, Qt::UniqueConnection);
    if (auto* list = qobject_cast<QComboBox*>(widget))
        connect(list, &QComboBox::activated, this, &FormGrid::editRecord, Qt::UniqueConnection);
}

// An event come to `receiver`, the open cell's editor or a widget inside it: a key that leaves
// the cell, or the focus leaving it, is stopped when the cell's text is refused.
bool FormGrid::editorEvent(QWidget* editor, QWidget* receiver, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return leavesCell(editor, key) && !cellTaken(editor);
    }
    if (receiver != editor)
        return false;
    // another window lending itself the focus (a box, this cell's refusal among them) is no
    // leaving: the cell stays open with what was typed, as a box does
    if (!leavesControl(event))
        return true;
    return !cellTaken(editor);
}

// (A cell's editor leaves the view's hands before it loses the focus to the view as it closes:
// a cell closing is no cell left.)
QWidget* FormGrid::openEditor() const
{
    const QAbstractItemView* view = grid();
    const QModelIndex at = view ? view->currentIndex() : QModelIndex();
    return at.isValid() ? view->indexWidget(at) : nullptr;
}

bool FormGrid::cellTaken(QWidget* editor)
{
    const QLineEdit* line = typingLine(editor);
    if (!refusalOf || !line || m_checking)
        return true;
    const QScopedValueRollback<bool> checking(m_checking, true);
    const QModelIndex at = grid()->currentIndex();
    const QString typed = line->text();
    return attemptOrRefuse(editor, [&] {
        QString refusal;
        try {   // (from an event: nothing may be thrown past it)
            refusal = refusalOf(at.row(), at.column(), typed);
        } catch (const platform::TableError& e) {
            refusal = e.message();
        } catch (const std::exception& e) {
            refusal = QString::fromLocal8Bit(e.what());
        }
        if (!refusal.isEmpty())
            platform::messageDlg(refusal, platform::MessageKind::Error, platform::MessageButton::Ok);
        return refusal.isEmpty();
    });
}

// The record shown goes into edit; with none (an empty table) there is none to begin: a key in
// the grid makes no record of its own.
void FormGrid::editRecord()
{
    DataTable* record = m_source ? m_source->dataSet() : nullptr;
    if (record && record->isOpen() && record->state() == DataTable::State::Browse && record->rowId() >= 0)
        runGuarded([record] { record->edit(); });
}

QString FormGrid::rowShown(int row) const
{
    if (rowCaption)
        return rowCaption(row);
    QAbstractItemView* view = grid();
    if (auto* data = qobject_cast<DbGrid*>(view))
        return data->tableModel()->keyCaption(row);
    // a grid of its own name says which ("Repeat Breaks, row 2")
    const auto* table = qobject_cast<const QTableView*>(view);
    const QString header = table && !table->verticalHeader()->isHidden()
                               ? table->model()->headerData(row, Qt::Vertical).toString()
                               : QString::number(row + 1);
    const QString name = view ? view->accessibleName() : QString();
    return name.isEmpty() ? QStringLiteral("Row ") + header : name + QStringLiteral(", row ") + header;
}

QString FormGrid::aboutCell(int row, int column, const QString& message) const
{
    QAbstractItemView* view = grid();
    const QString title =
        view && view->model() ? view->model()->headerData(column, Qt::Horizontal).toString().simplified() : QString();
    return inRow(rowShown(row), namingField(title, withoutTableRow(message)));
}

void FormGrid::refuseCell(int row, int column, const QString& message)
{
    const QString told = aboutCell(row, column, message);
    QAbstractItemView* view = grid();
    const QModelIndex cell = view && view->model() ? view->model()->index(row, column) : QModelIndex();
    QWidget* open = cell.isValid() ? view->indexWidget(cell) : nullptr;
    const auto tell = [&] { platform::messageDlg(told, platform::MessageKind::Error, platform::MessageButton::Ok); };
    const QScopedValueRollback<bool> checking(m_checking, true);
    if (view)
        tellRefusal(open ? open : view, tell);
    else
        tell();
    // the cell opens again with what it holds, for the user to mend
    if (cell.isValid() && !view->indexWidget(cell)) {
        view->setCurrentIndex(cell);
        view->edit(cell);
    }
    throw PostAborted(platform::TableError(platform::TableError::BadValue, told));
}

// The cell being typed in, if any, closes: with its text written into the grid's model as
// leaving it would, or dropped.
void FormGrid::closeCell(bool keepText)
{
    QAbstractItemView* view = grid();
    if (!view)
        return;
    const QModelIndex at = view->currentIndex();
    QWidget* editor = at.isValid() ? view->indexWidget(at) : nullptr;
    QAbstractItemDelegate* delegate = editor ? view->itemDelegateForIndex(at) : nullptr;
    if (!delegate)
        return;
    if (keepText)
        emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The row being edited in a data grid is posted, as leaving it would: its open cell with it.
void FormGrid::postRows()
{
    DataTable* rows = m_rows ? m_rows->dataSet() : nullptr;
    if (rows && editing(*rows))
        rows->postOnLeaving();
}

void FormGrid::flush()
{
    if (m_rows) {
        postRows();
    } else {
        QAbstractItemView* view = grid();
        if (QWidget* editor = openEditor(); editor && !cellTaken(editor)) {
            // refused by a post, the cell is not being left: only the move that posted is stopped
            forgetRefusalOf(editor);
            throw PostAborted(platform::TableError(platform::TableError::BadValue,
                                                   QStringLiteral("%1 refused").arg(cellName(view, view->currentIndex()))));
        }
        const QScopedValueRollback<bool> posting(m_posting, true);
        closeCell(true);
    }
    if (take)
        take();
}

void FormGrid::discard()
{
    if (m_rows) {
        if (DataTable* rows = m_rows->dataSet(); rows && editing(*rows))
            rows->cancel();
    } else {
        closeCell(false);
    }
    if (giveBack)
        giveBack();
}

}  // namespace kit
