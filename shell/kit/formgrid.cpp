#include "shell/kit/formgrid.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

namespace kit {

FormGrid::FormGrid(QAbstractItemView* grid, DataSource* source) : QObject(grid), m_grid(grid), m_source(source)
{
    source->addPendingEdit(this);
    // a cell the user typed in and left makes the record one being edited, for its post to
    // take what the grid shows
    connect(grid->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this] {
        if (!m_posting && m_source)
            runGuarded([this] { m_source->edit(); });
    });
}

FormGrid::~FormGrid()
{
    if (m_source)
        m_source->removePendingEdit(this);
}

// The cell being typed in, if any, closes: with its text written into the grid's model as
// leaving it would, or dropped.
void FormGrid::closeCell(bool keepText)
{
    if (!m_grid)
        return;
    const QModelIndex at = m_grid->currentIndex();
    QWidget* editor = at.isValid() ? m_grid->indexWidget(at) : nullptr;
    QAbstractItemDelegate* delegate = editor ? m_grid->itemDelegateForIndex(at) : nullptr;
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
