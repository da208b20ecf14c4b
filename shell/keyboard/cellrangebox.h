#pragma once
// The "Columns:" and "Rows:" from-to spin boxes of the block and fill dialogs, with their
// rule: a "to" value never falls below its "from" value.

#include "shell/keyboard/cellrange.h"

#include <QGroupBox>

class QSpinBox;

class CellRangeBox : public QGroupBox {
    Q_OBJECT
public:
    CellRangeBox(const QString& title, int maxCols, int maxRows, QWidget* parent);

    CellRange range() const;
    QSpinBox* colFrom;
    QSpinBox* colTo;
    QSpinBox* rowFrom;
    QSpinBox* rowTo;
};
