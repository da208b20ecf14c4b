#include "shell/kit/formgrid.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace kit {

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
    if (event->type() != QEvent::ChildPolished)
        return false;
    if (QAbstractItemView* view = grid(); view && watched == view->viewport())
        watchEditor(static_cast<QChildEvent*>(event)->child());
    return false;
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
