#pragma once
// A group of radio buttons bound to one field: button i stores values[i] (or its caption
// when no values are given). A value no button stores leaves all of them unchecked.

#include "shell/kit/dataaware.h"

#include <QGroupBox>

class QButtonGroup;
class QGridLayout;

namespace kit {

class DbRadioGroup : public DataAware<QGroupBox> {
    Q_OBJECT
public:
    explicit DbRadioGroup(const QString& title = {}, QWidget* parent = nullptr);

    void setItems(const QStringList& captions, const QVariantList& values = {}, int columns = 1);
    int itemIndex() const;          // -1 when none is checked
    QVariant valueAt(int i) const;
    // Chooses button `i` as the user would.
    void choose(int i);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const QVariant& value);

    QButtonGroup* m_group;
    QGridLayout* m_layout;
    QStringList m_captions;
    QVariantList m_values;
};

}  // namespace kit
