#pragma once
// A drop-down bound to one field. Items may map a shown text to the stored value
// ("text<TAB>value"); plain items store their text. A free-text box stores what is typed.
// With an ellipsis the drop-down button asks the screen for a value (ellipsisClicked)
// instead of opening the list.

#include "shell/kit/dataaware.h"

#include <QComboBox>

namespace kit {

class DbComboBox : public DataAware<QComboBox> {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

    // Replaces the items; each "text<TAB>value" or a plain text.
    void setItems(const QStringList& items);
    QStringList items() const { return m_items; }
    // Shown text of the item storing `value`; empty when none does.
    QString textOf(const QVariant& value) const;
    void setFreeText(bool on);   // the user may type a value of his own
    // The most characters a value typed into a free-text box may have (what the register keeps
    // of the field): what is typed or pasted past it stays in the box and is refused, naming
    // the field, as the box is left and by the post, never dropped or cut as a line edit's
    // own max length or a validator counting the characters would. Without a limit 32767.
    void setMaxLength(int length) { m_maxLength = length; }
    int maxLength() const { return m_maxLength; }
    void setEllipsis(bool on) { m_ellipsis = on; }
    // Stores `value` as if the user had chosen it (a pick from another table).
    void chooseValue(const QVariant& value);

    void showPopup() override;

signals:
    void ellipsisClicked();

private:
    void show(const QVariant& value);
    QVariant held() const;
    QVariant valueAt(int i) const;

    QStringList m_items;
    bool m_ellipsis = false;
    QVariant m_chosen;
    bool m_hasChosen = false;
    int m_maxLength = 32767;
};

}  // namespace kit
