/*
 * Builds a group box with two exclusive radio buttons whose button group ids equal their item
 * numbers, so the choice is read and set as a plain 0 or 1.
 */
#include "shell/keyboard/papersizebox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

PaperSizeBox::PaperSizeBox(QWidget* parent) : QGroupBox(QStringLiteral(" Select Paper Size "), parent)
{
    setObjectName(QStringLiteral("rgpPaperSize"));
    auto* items = new QHBoxLayout(this);
    m_buttons = new QButtonGroup(this);
    const QString papers[] = {QStringLiteral("2 - 8 1/2 x 11 Sheets ( Letter )"),
                              QStringLiteral("1 - 11 x 17 or 8.5 x 14 Sheet ( Ledger/Legal )")};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(papers[i], this);
        m_buttons->addButton(item, i);
        items->addWidget(item);
    }
    m_buttons->button(0)->setChecked(true);
}

int PaperSizeBox::paper() const
{
    return m_buttons->checkedId();
}

void PaperSizeBox::setPaper(int item)
{
    // An item other than 0 or 1 has no button, so the choice then stays as it was.
    if (QAbstractButton* button = m_buttons->button(item))
        button->setChecked(true);
}
