#pragma once
// The cashier screens of the Sharp 410 and 420. The sign-on codes are secrets: hidden in the
// edit and the grid until the user asks to see them.
#include "shell/maint/tfrmbasesmall.h"

class TfrmEcrPrgSharp410Cashier : public TfrmBaseCashier {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410Cashier(QWidget* Owner, QWidget* HostPanel);

    kit::DbComboBox* cbxDrawer;   // "Drawer Open"
    QToolButton* btnShowCodes;    // shows or hides the codes

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    virtual void btnShowCodesClick();
};

class TfrmEcrPrgSharp420Cashier : public TfrmEcrPrgSharp410Cashier {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410Cashier::TfrmEcrPrgSharp410Cashier;
};
