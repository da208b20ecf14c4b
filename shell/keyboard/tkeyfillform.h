#pragma once
// The fill dialog "Fill With Key": the cells of a section to fill with a key.

#include "shell/keyboard/cellrange.h"

#include <QDialog>

class CellRangeBox;

class TKeyFillForm : public QDialog {
    Q_OBJECT
public:
    TKeyFillForm(int cols, int rows, QWidget* parent = nullptr);

    CellRange range() const;
    CellRangeBox* cells;
};
