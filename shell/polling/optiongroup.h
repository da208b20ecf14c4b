#pragma once
// A titled group of radio buttons chosen by index, in one or more columns; at most one item
// is checked, and none may be.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class OptionGroup final : public QGroupBox {
    Q_OBJECT
public:
    explicit OptionGroup(const QString& title, QWidget* parent = nullptr);

    // Replaces the items; none is checked afterwards.
    void setItems(const QStringList& texts, int columns = 1);
    QStringList items() const { return m_texts; }
    int count() const { return static_cast<int>(m_texts.size()); }
    int itemIndex() const;          // -1 when none is checked
    // Checks item `index` without a click; an index outside the items checks none.
    void setItemIndex(int index);
    // Checks item `index` as the user's click does (emits clicked).
    void choose(int index);

signals:
    void clicked(int index);

private:
    QButtonGroup* m_group;
    QGridLayout* m_layout;
    QStringList m_texts;
};
