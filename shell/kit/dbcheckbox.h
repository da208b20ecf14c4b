#pragma once
// A check box bound to one field, storing a value of its own for each state (true/false
// unless set, e.g. "T"/"F" or 1/0).

#include "shell/kit/dataaware.h"

#include <QCheckBox>

namespace kit {

class DbCheckBox : public DataAware<QCheckBox> {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    explicit DbCheckBox(const QString& text, QWidget* parent = nullptr);

    void setValues(const QVariant& checked, const QVariant& unchecked);
    QVariant valueChecked() const { return m_checked; }
    QVariant valueUnchecked() const { return m_unchecked; }

private:
    QVariant m_checked = true;
    QVariant m_unchecked = false;
};

}  // namespace kit
