#pragma once
// The tare-table screens: the generic grid any model's tare file may use, and the Sharp 410's
// on it (nine rows, no more; the defaults when empty; masks), which the Sharp 600 and 700
// share.
#include "shell/maint/tfrmbasemaintgrid.h"

class TfrmEcrPrgTareTable : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgTareTable(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
};

class TfrmEcrPrgSharp410TareTable : public TfrmEcrPrgTareTable {
    Q_OBJECT
public:
    static constexpr int kRows = 9;

    TfrmEcrPrgSharp410TareTable(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    // A tenth row is refused ("Table Only allows 9 Records").
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    // A weight the register cannot hold (below 0, 100.00 or more) is refused with its reason.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp420TareTable : public TfrmEcrPrgSharp410TareTable {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410TareTable::TfrmEcrPrgSharp410TareTable;
};
