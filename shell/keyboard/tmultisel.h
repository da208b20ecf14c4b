#pragma once
// The block dialog "Multi Selelect" (so spelled on the register software's screen): a block
// of section 1 and what to do with it.

#include "shell/keyboard/cellrange.h"

#include <QDialog>

class CellRangeBox;
class QPushButton;

class TMultiSel : public QDialog {
    Q_OBJECT
public:
    enum class Action { None, Cut, Copy, Delete };

    TMultiSel(int cols, int rows, QWidget* parent = nullptr);

    Action action() const { return m_action; }
    CellRange range() const;

    CellRangeBox* selectKeys;
    QPushButton* btnCut;
    QPushButton* btnCopy;
    QPushButton* btnDelete;
    QPushButton* btnClose;

private:
    Action m_action = Action::None;
};
