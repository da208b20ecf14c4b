#include "shell/kit/recordfocus.h"

#include "shell/kit/dbgrid.h"
#include "shell/kit/fieldlink.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kit {

namespace {

// The field link of `w` or of the control `w` is part of (the edit inside a drop-down),
// looked for no higher than `scope`.
FieldLink* linkOf(QWidget* w, QWidget* scope)
{
    for (; w && w != scope; w = w->parentWidget())
        if (auto* link = w->findChild<FieldLink*>(QString(), Qt::FindDirectChildrenOnly))
            return link;
    return nullptr;
}

bool readOnly(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->isReadOnly();
    return false;
}

// A control of the record the user can type into now.
bool takesTyping(QWidget* control, FieldLink* link, DataSource* source)
{
    if (!link || link->dataSource() != source || !link->bound() || !link->fieldDef())
        return false;
    if (!control->isVisible() || !control->isEnabled() || readOnly(control))
        return false;
    // a tick box or a choice of buttons takes no typed text
    if (qobject_cast<QAbstractButton*>(control))
        return false;
    return (control->focusPolicy() & Qt::TabFocus) != 0;
}

void enter(QWidget* control)
{
    // as Tab enters it: a default the row was given is selected and typing replaces it
    control->setFocus(Qt::TabFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
}

bool enterGridCell(DataSource* source, QWidget* scope)
{
    for (DbGrid* grid : scope->findChildren<DbGrid*>()) {
        if (grid->dataSource() != source || !grid->isVisible() || !grid->isEnabled())
            continue;
        const DbTableModel* model = grid->tableModel();
        const int row = model ? model->currentRow() : -1;
        if (row < 0)
            continue;
        // the first column shown that takes typed text (a tick column takes a click)
        for (int visual = 0; visual < model->columnCount(); ++visual) {
            const int column = grid->horizontalHeader()->logicalIndex(visual);
            if (column < 0 || grid->isColumnHidden(column))
                continue;
            const QModelIndex cell = model->index(row, column);
            const Qt::ItemFlags flags = model->flags(cell);
            if (!(flags & Qt::ItemIsEditable) || (flags & Qt::ItemIsUserCheckable))
                continue;
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentIndex(cell);
            grid->scrollTo(cell);
            grid->edit(cell);
            return true;
        }
    }
    return false;
}

}  // namespace

bool focusNewRecord(DataSource* source, QWidget* scope, const QWidget* focusBefore)
{
    if (!source || !scope || !source->dataSet() || !source->dataSet()->isOpen())
        return false;
    // the screen chose the control itself (the machine's id, a script's id)
    if (QWidget* focused = scope->window()->focusWidget();
        focused && focused != focusBefore && scope->isAncestorOf(focused)) {
        FieldLink* link = linkOf(focused, scope);
        QWidget* control = link ? static_cast<QWidget*>(link->parent()) : nullptr;
        if (control && takesTyping(control, link, source)) {
            enter(control);
            return true;
        }
    }
    // the record's controls, in the order Tab walks them
    QWidget* w = scope;
    for (int guard = 0; guard < 100000; ++guard) {
        w = w->nextInFocusChain();
        if (w == scope)
            break;
        if (!scope->isAncestorOf(w))
            continue;
        FieldLink* link = linkOf(w, scope);
        QWidget* control = link ? static_cast<QWidget*>(link->parent()) : nullptr;
        if (control && takesTyping(control, link, source)) {
            enter(control);
            return true;
        }
    }
    return enterGridCell(source, scope);
}

}  // namespace kit
