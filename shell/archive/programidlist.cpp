/*
 * Builds the program id check list with its two buttons, fills it, reads the checked ids back and
 * turns ids into PLU and UPC file masks. The functions keep no state of their own: the caller
 * holds the panel's pointers and passes the list in.
 */
#include "shell/archive/programidlist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ProgramIdPanel addProgramIdPanel(QWidget* owner, QVBoxLayout* body, const QString& first, const QString& second)
{
    body->addWidget(new QLabel(QStringLiteral("Program Id List"), owner));
    ProgramIdPanel panel{new QListWidget(owner), new QPushButton(first, owner), new QPushButton(second, owner)};
    panel.list->setObjectName(QStringLiteral("lstProgramIds"));
    body->addWidget(panel.list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(panel.first);
    buttons->addWidget(panel.second);
    buttons->addStretch();
    body->addLayout(buttons);
    return panel;
}

void fillProgramIds(QListWidget* list, const QStringList& ids)
{
    list->clear();
    for (const QString& id : ids) {
        // Constructing the item with the list as parent also appends it, and the list owns it from
        // then on, so clear() deletes it.
        auto* item = new QListWidgetItem(id, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList checkedProgramIds(const QListWidget* list)
{
    QStringList ids;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ids << list->item(i)->text();
    return ids;
}

// The ids go in untouched, so "*" gives masks that match every id; no ids give no masks.
QStringList pluMasks(const QStringList& ids)
{
    QStringList masks;
    for (const QString& id : ids)
        masks << id + QStringLiteral(".tEcrPrg*PLU*.*") << id + QStringLiteral(".tEcrPrg*UPC*.*");
    return masks;
}
