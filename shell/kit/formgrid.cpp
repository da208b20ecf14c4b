#include "shell/kit/formgrid.h"

#include "platform/desktop/dialogservice.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/refusal.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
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

// Whether `event` takes the user out of the cell whose editor receives it: the focus gone to
// another control or cell (not to the editor's own drop-down, nor to another window: a box of
// the program's own), or a key that writes the cell and moves on.
bool leavesCell(const QWidget* editor, const QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
               && !within(QApplication::focusWidget(), editor);
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

}  // namespace

FormGrid::FormGrid(QAbstractItemView* grid, DataSource* source) : QObject(grid), m_grid(grid), m_source(source)
{
    source->addPendingEdit(this);
    // a cell's editor is a child of the view's viewport, made as the user opens the cell
    grid->viewport()->installEventFilter(this);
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
    QAbstractItemView* view = grid();
    if (!view)
        return false;
    if (event->type() == QEvent::ChildPolished && watched == view->viewport()) {
        watchEditor(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (!editor || editor->parentWidget() != view->viewport())
        return false;
    // The box of a refusal of its own takes the focus from the cell it refused: the cell stays
    // open with what it holds (the view's delegate would write it and close it, as for the
    // user gone to another program).
    if (m_telling && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        return true;
    return refusedLeaving(editor, event);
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
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        lines << line;
        // a data grid checks its own cells as they are left
        if (!m_rows)
            line->installEventFilter(this);   // after the delegate's: sees a key or the leaving first
    }
    for (QLineEdit* line : lines)
        connect(line, &QLineEdit::textEdited, this, &FormGrid::editRecord, Qt::UniqueConnection);
    if (auto* list = qobject_cast<QComboBox*>(widget))
        connect(list, &QComboBox::activated, this, &FormGrid::editRecord, Qt::UniqueConnection);
}

// A cell being left whose text the screen refuses: the refusal is told, the user stays in the
// cell with what he typed, and the move goes no further (the key is dropped, the press that
// left it does nothing where it landed).
bool FormGrid::refusedLeaving(QLineEdit* editor, QEvent* event)
{
    QAbstractItemView* view = grid();
    if (!refusalOf || !view || !leavesCell(editor, event))
        return false;
    const QModelIndex at = view->currentIndex();
    if (!at.isValid() || view->indexWidget(at) != editor)
        return false;
    QString refusal;
    try {   // (from an event: nothing may be thrown past it)
        refusal = refusalOf(at.row(), at.column(), editor->text());
    } catch (const platform::TableError& e) {
        refusal = e.message();
    } catch (const std::exception& e) {
        refusal = QString::fromLocal8Bit(e.what());
    }
    if (refusal.isEmpty())
        return false;
    const QScopedValueRollback<bool> telling(m_telling, true);
    tellRefusal(editor, [&] {
        platform::messageDlg(aboutCell(at.row(), at.column(), refusal), platform::MessageKind::Error,
                             platform::MessageButton::Ok);
    });
    return true;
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
    const QScopedValueRollback<bool> telling(m_telling, true);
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
        // the open cell's text refused is the post's refusal, its cell still open
        QAbstractItemView* view = grid();
        const QModelIndex at = view ? view->currentIndex() : QModelIndex();
        if (auto* editor = at.isValid() ? qobject_cast<QLineEdit*>(view->indexWidget(at)) : nullptr; editor && refusalOf)
            if (const QString refusal = refusalOf(at.row(), at.column(), editor->text()); !refusal.isEmpty())
                refuseCell(at.row(), at.column(), refusal);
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
