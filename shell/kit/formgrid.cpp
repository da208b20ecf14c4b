#include "shell/kit/formgrid.h"

#include "shell/kit/dataaware.h"
#include "shell/kit/numberreader.h"
#include "shell/kit/refusal.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kit {

namespace {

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
    if (type == QEvent::ChildPolished || !watched->isWidgetType())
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
    if (!check || !line || m_checking)
        return true;
    m_checking = true;
    const QModelIndex at = grid()->currentIndex();
    const QString typed = line->text();
    const bool taken = attemptOrRefuse(editor, [&] { return check(at, typed); });
    m_checking = false;
    return taken;
}

void FormGrid::editRecord()
{
    if (m_source)
        runGuarded([this] { m_source->edit(); });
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

void FormGrid::flush()
{
    QAbstractItemView* view = grid();
    if (QWidget* editor = openEditor(); editor && !cellTaken(editor)) {
        // refused by a post, the cell is not being left: only the move that posted is stopped
        forgetRefusalOf(editor);
        throw PostAborted(platform::TableError(platform::TableError::BadValue,
                                               QStringLiteral("%1 refused").arg(cellName(view, view->currentIndex()))));
    }
    m_posting = true;
    closeCell(true);
    m_posting = false;
    if (take)
        take();
}

void FormGrid::discard()
{
    closeCell(false);
    if (giveBack)
        giveBack();
}

}  // namespace kit
