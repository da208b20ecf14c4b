/*
 * Shows a set of texts as radio buttons whose ids in the button group are their indexes, so the
 * group itself holds the choice. A user's click is passed on as the clicked signal.
 */
#include "shell/polling/optiongroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

OptionGroup::OptionGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    connect(m_group, &QButtonGroup::idClicked, this, &OptionGroup::clicked);
}

void OptionGroup::setItems(const QStringList& texts, int columns)
{
    for (QAbstractButton* button : m_group->buttons()) {
        m_group->removeButton(button);
        delete button;
    }
    m_texts = texts;
    // Rounds up and fills column by column: 5 texts in 2 columns give 3 rows, and item 3 starts
    // the second column.
    const int rows = columns > 1 ? (int(texts.size()) + columns - 1) / columns : int(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        auto* button = new QRadioButton(texts[i], this);
        m_group->addButton(button, i);
        m_layout->addWidget(button, rows ? i % rows : 0, rows ? i / rows : 0);
    }
}

int OptionGroup::itemIndex() const
{
    return m_group->checkedId();
}

// An index without a button, such as -1, clears the choice.
void OptionGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; none is wanted here.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

void OptionGroup::choose(int index)
{
    // Unlike setItemIndex, this acts as a user's click and so sends the clicked signal.
    if (QAbstractButton* button = m_group->button(index))
        button->click();
}
