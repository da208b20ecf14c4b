#pragma once
// The TEC 1595's cashiers ("Cashier"): any number of rows, each new one with the file's own
// defaults (the next secret code, no name, not in training); the secret code under "Secret
// Code", the name, and "Cashier in Training Mode". A cashier the register cannot hold is
// refused at its post with the file's reason.
#include "shell/maint/tfrmbasesmall.h"

class TfrmEcrPrgTEC1595Cashier : public TfrmBaseCashier {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595Cashier(QWidget* Owner, QWidget* HostPanel);

    kit::DbCheckBox* cbxTraining;   // "Cashier in Training Mode"

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
