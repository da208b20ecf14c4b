#pragma once
// The customer screen of the Sharp 600 and 700 ("Customer Preset"): each customer's code,
// name, address, dates and guest flags above the grid of customers, and no more customers
// than the register's file allocation holds ("You are only Allocated for <n> Customers").
#include "shell/maint/tfrmbasemaintgriddetail.h"

namespace kit {
class DbComboBox;
class DbDateEdit;
}

class TfrmEcrPrgSharp600CustomerPreset : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600CustomerPreset(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtCode;
    kit::DbEdit* edtName;
    kit::DbEdit* edtAddress;
    kit::DbDateEdit* dtpMakeDate;
    kit::DbDateEdit* dtpBuyDate;
    kit::DbComboBox* cbGuestUse;
    kit::DbComboBox* cbNewGuest;
    // The customers the register's allocation holds (file 174's Records; 0 without the row),
    // read at each show.
    int AllocatedCustomers = 0;

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
