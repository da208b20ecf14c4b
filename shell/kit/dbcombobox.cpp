#include "shell/kit/dbcombobox.h"

#include "engine/recordlayout.h"
#include "platform/text/messagetext.h"
#include "shell/kit/fieldformat.h"

#include <QLineEdit>

namespace kit {

DbComboBox::DbComboBox(QWidget* parent) : DataAware<QComboBox>(parent)
{
    m_link->showValue = [this](const QVariant& v) { show(v); };
    m_link->readControl = [this] { return held(); };
    m_link->checkControl = [this] {
        if (isEditable() && currentText().size() > m_maxLength)
            throw platform::TableError(platform::TableError::BadValue,
                                       platform::longerThan(currentText(), m_maxLength, m_link->dataField()),
                                       m_link->dataField());
    };
    connect(this, &QComboBox::activated, this, [this] {
        if (m_link->userEdited())
            m_link->commit();
    });
}

void DbComboBox::setItems(const QStringList& items)
{
    // The same list again (a drop-down that fills itself on focus, as the popup closes) must
    // not reload the field: the item just picked is not written yet and would be lost.
    if (items == m_items && count() == items.size())
        return;
    m_items = items;
    // an unbound drop-down keeps the user's choice when the list is built again
    const QVariant kept = m_link->bound() ? QVariant() : held();
    const bool wasLoading = blockSignals(true);
    clear();
    for (const QString& item : items) {
        const int tab = int(item.indexOf(QLatin1Char('\t')));
        addItem(tab >= 0 ? item.left(tab) : item, tab >= 0 ? QVariant(item.mid(tab + 1)) : QVariant(item));
    }
    blockSignals(wasLoading);
    if (m_link->bound())
        m_link->reload();
    else
        show(kept);
}

// What item `i` stores: its value, or its text for an item that came without one (a
// screen's own addItem). Never "nothing": such an item would stand for an empty field.
QVariant DbComboBox::valueAt(int i) const
{
    const QVariant data = itemData(i);
    return data.isValid() ? data : QVariant(itemText(i));
}

QString DbComboBox::textOf(const QVariant& value) const
{
    for (int i = 0; i < count(); ++i)
        if (sameValue(valueAt(i), value))
            return itemText(i);
    return QString();
}

void DbComboBox::setFreeText(bool on)
{
    setEditable(on);
    // What is typed is the field's value, not a new item of the list: an item added on Enter
    // would hold no value and stand, on every record after, for an empty field.
    setInsertPolicy(QComboBox::NoInsert);
    if (!on) {
        m_link->typedText = nullptr;
        return;
    }
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_link->userEdited(); });
    // What is typed is read as every typed value is (shell/kit/typedvalue.h) as the box is
    // left: a number by its field's rule and the register's, never taken as another number.
    // An item chosen, by its text or a pick, stands for the value it stores.
    m_link->typedText = [this] {
        const QVariant value = held();
        return m_hasChosen || findText(currentText()) >= 0 ? ShownValue(value) : currentText();
    };
}

void DbComboBox::show(const QVariant& value)
{
    m_hasChosen = false;
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i)
        if (sameValue(valueAt(i), value))
            found = i;
    setCurrentIndex(found);
    if (isEditable() && found < 0)
        setEditText(value.isNull() ? QString() : value.toString());
}

QVariant DbComboBox::held() const
{
    if (m_hasChosen)
        return m_chosen;
    if (isEditable()) {
        const int i = findText(currentText());
        if (i >= 0)
            return valueAt(i);
        return currentText().isEmpty() ? QVariant() : QVariant(currentText());
    }
    return currentIndex() >= 0 ? valueAt(currentIndex()) : QVariant();
}

void DbComboBox::chooseValue(const QVariant& value)
{
    if (!m_link->userEdited())
        return;
    show(value);
    if (isEditable() && currentIndex() < 0)
        setEditText(value.toString());
    // kept as chosen even when no item stores it
    m_chosen = value;
    m_hasChosen = true;
    m_link->commit();
}

void DbComboBox::showPopup()
{
    if (m_ellipsis) {
        emit ellipsisClicked();
        return;
    }
    QComboBox::showPopup();
}

}  // namespace kit
