#pragma once
// The GLU screen of the Sharp 600 and 700 ("GLU Table"): the one row of guest look-up and
// drive-thru settings, made with its zeros on the first show.
#include "shell/maint/tfrmbasesmall.h"

class TfrmEcrPrgSharp600GLU : public TfrmBasePBLU {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600GLU(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtGluTime;         // "GLU Time"
    kit::DbEdit* edtDriveCode;       // "Drive Thru Code"
    kit::DbEdit* edtDriveStartCode;  // "Drive Thru Start Code"
    kit::DbEdit* edtDriveEndCode;    // "Drive Thru End Code"

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

protected:
    // after the base has set what a box left refuses: a range's ends checked against each other
    void showEvent(QShowEvent* event) override;
};
