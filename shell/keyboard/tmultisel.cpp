/*
 * Asks for a block of cells and what to do with it, both in one dialog. Cut, Copy and Delete each
 * store their action and accept, while Close rejects and leaves the action as it was, None in a
 * fresh dialog. The range can be read whatever button was pressed.
 */
#include "shell/keyboard/tmultisel.h"

#include "shell/keyboard/cellrangebox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TMultiSel::TMultiSel(int cols, int rows, QWidget* parent)
    : QDialog(parent), selectKeys(new CellRangeBox(QStringLiteral("Select Keys"), cols, rows, this))
{
    setWindowTitle(QStringLiteral("Multi Selelect"));
    auto* actions = new QGroupBox(QStringLiteral("Select Action"), this);
    auto* actionRow = new QHBoxLayout(actions);
    btnCut = new QPushButton(QStringLiteral("&Cut"), actions);
    btnCopy = new QPushButton(QStringLiteral("C&opy"), actions);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), actions);
    btnClose = new QPushButton(QStringLiteral("C&lose"), this);
    using Choice = std::pair<QPushButton*, Action>;
    for (auto [button, action] : {Choice{btnCut, Action::Cut}, Choice{btnCopy, Action::Copy}, Choice{btnDelete, Action::Delete}}) {
        actionRow->addWidget(button);
        // The action is captured under its own name by copy, as C++17 does not let a lambda
        // capture a structured binding directly.
        connect(button, &QPushButton::clicked, this, [this, action = action] {
            // Stored before accept(), so it is already set when the dialog reports that it has
            // finished.
            m_action = action;
            accept();
        });
    }
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selectKeys);
    layout->addWidget(actions);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CellRange TMultiSel::range() const
{
    return selectKeys->range();
}
