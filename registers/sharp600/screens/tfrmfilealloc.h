#pragma once
// "Sharp 600 File Allocation Table": the allocation saved from a Sharp 600 or 700, one row a
// register file, shown to browse and search only. The rows come from the register; nothing
// here adds, changes or removes one.
#include "shell/maint/tfrmbasemaintgrid.h"

class TfrmEcrPrgSharp600FileAlloc : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600FileAlloc(QWidget* Owner, QWidget* HostPanel);
    bool TakesProgrammingDefaults() const override { return false; }
    // CurrentEcrPrg's table (the machine model's allocation), created or brought up to date;
    // "Error Opening the File Allocations table" when it cannot be.
    void FormShow() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
