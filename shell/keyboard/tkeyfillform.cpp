/*
 * Lets the user enter a range of cells in a CellRangeBox and confirm or cancel it; range() reads
 * the box either way, so the dialog's result must be checked first.
 */
#include "shell/keyboard/tkeyfillform.h"

#include "shell/keyboard/cellrangebox.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

TKeyFillForm::TKeyFillForm(int cols, int rows, QWidget* parent)
    : QDialog(parent), cells(new CellRangeBox(QStringLiteral("Select Grid Cells To Fill With"), cols, rows, this))
{
    setWindowTitle(QStringLiteral("Fill With Key"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cells);
    layout->addWidget(buttons);
    // Keeps the dialog at its size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CellRange TKeyFillForm::range() const
{
    return cells->range();
}
