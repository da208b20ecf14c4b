/*
 * Shows a field's value as the checked button of a group and writes the chosen one back.
 * setItems() builds the buttons and reloads the field; show() checks the button whose valueAt()
 * equals the value, and a click marks the field as edited and commits it at once. Focus events of
 * the buttons, caught by the event filter, stand in for the group's own.
 */
#include "shell/kit/dbradiogroup.h"

#include "shell/kit/fieldformat.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace kit {

DbRadioGroup::DbRadioGroup(const QString& title, QWidget* parent)
    : DataAware<QGroupBox>(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    setTitle(title);
    m_link->showValue = [this](const QVariant& v) { show(v); };
    m_link->readControl = [this] { return valueAt(itemIndex()); };
    // idClicked comes from a click, one made by choose() included, and not from setChecked(), so
    // show() does not write back to the field.
    connect(m_group, &QButtonGroup::idClicked, this, [this] {
        if (m_link->userEdited())
            m_link->commit();
    });
}

void DbRadioGroup::setItems(const QStringList& captions, const QVariantList& values, int columns)
{
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_captions = captions;
    m_values = values;
    // Rounds up: 5 captions in 2 columns give (5 + 1) / 2 = 3 rows, so buttons 0 to 2 fill the
    // first column, 3 and 4 the second.
    const int perColumn = (int(captions.size()) + std::max(1, columns) - 1) / std::max(1, columns);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        m_group->addButton(b, i);
        b->installEventFilter(this);
        m_layout->addWidget(b, perColumn ? i % perColumn : i, perColumn ? i / perColumn : 0);
    }
    m_link->reload();
}

QVariant DbRadioGroup::valueAt(int i) const
{
    if (i < 0 || i >= m_captions.size())
        return QVariant();
    return i < m_values.size() ? m_values[i] : QVariant(m_captions[i]);
}

int DbRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void DbRadioGroup::show(const QVariant& value)
{
    int found = -1;
    // The first match wins when two buttons store the same value.
    for (int i = 0; i < m_captions.size() && found < 0; ++i)
        if (sameValue(valueAt(i), value))
            found = i;
    // An exclusive group cannot show "none" until it lets go of its checked button.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == found);
    m_group->setExclusive(true);
}

// The focus is on the group's buttons, never on the group: the user comes into the group and
// leaves it there.
bool DbRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        m_link->entered();
    else if (leavesControl(event) && !tookTheFocusBack(this))
        m_link->left();
    return DataAware<QGroupBox>::eventFilter(watched, event);
}

void DbRadioGroup::choose(int i)
{
    if (QAbstractButton* b = m_group->button(i))
        b->click();
}

}  // namespace kit
