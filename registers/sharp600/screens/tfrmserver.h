#pragma once
// The servers of a Sharp 600 or 700: number, name and secret code above the grid, drawer,
// net sales rate, terminal, IRC and the two flags beside, and the fifty GLU codes through one
// edit the "GLU Code" list points at the chosen code. The codes are secrets: hidden in the
// edit and the grid until the user asks to see them.
#include "shell/maint/tfrmbasesmall.h"

class QListWidget;

class TfrmEcrPrgSharp600Server : public TfrmBaseCashier {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600Server(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtDrawer;
    kit::DbEdit* edtRate;          // "Net Sales %"
    kit::DbEdit* edtTerminal;
    kit::DbEdit* edtIRC;
    kit::DbCheckBox* chkIndClkZ1;
    kit::DbCheckBox* chkRegister;
    QListWidget* lstGLU;           // "GLU 1" .. "GLU 50"
    kit::DbEdit* edtGLU;           // the chosen GLU code ("GLU 1" until another is chosen)
    QToolButton* btnShowCodes;     // shows or hides the secret codes

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // Binds the GLU edit to the code of list item `index` (from 0).
    virtual void lstGLUClick(int index);
    virtual void btnShowCodesClick();
};
