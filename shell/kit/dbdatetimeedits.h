#pragma once
// Date, time and number editors bound to one field. An empty field shows as blank.

#include "shell/kit/dataaware.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QTimeEdit>

namespace kit {

class DbDateEdit : public DataAware<QDateEdit> {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);

protected:
    // A blank date has no sections to type into: the first digit typed starts from today's
    // date, its month section taking the digit.
    void keyPressEvent(QKeyEvent* event) override;
};

class DbTimeEdit : public DataAware<QTimeEdit> {
    Q_OBJECT
public:
    explicit DbTimeEdit(QWidget* parent = nullptr);
};

// Numbers with `decimals` places (0: whole numbers).
class DbSpinEdit : public DataAware<QDoubleSpinBox> {
    Q_OBJECT
public:
    explicit DbSpinEdit(QWidget* parent = nullptr);
};

}  // namespace kit
