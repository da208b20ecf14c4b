#pragma once
// The Sharp 600's and 700's running state: its grand totals (current or consolidated) and Z
// counters, read only, filled by a save from the register (a row of zeros until then); and
// its clock, with the PC's time the register's was last read at, which is edited here and
// sent.
#include "shell/maint/tfrmbasedatetime.h"
#include "shell/maint/tfrmbasesmall.h"

class TfrmEcrPrgSharp600CurrentGT : public TfrmBaseGT {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600CurrentGT(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    kit::DbEdit* edtTrainGT;
    kit::DbEdit* edtBalanceGT;
};

class TfrmEcrPrgSharp600ConsolidatedGT : public TfrmEcrPrgSharp600CurrentGT {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp600CurrentGT::TfrmEcrPrgSharp600CurrentGT;
};

// Left "Transaction Z1", "Cons Trans Z1", "Server", "Hourly", "PLU", "GLU"; right
// "Transaction Z2", "Cons Trans Z2", "Daily", "Department Z1", "Department Z2".
class TfrmEcrPrgSharp600CurrentZ : public TfrmBaseZCounts {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600CurrentZ(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
};

// The base's PC clock, with its time shown as "ComputerTime" (the PC's time at the last save).
class TfrmEcrPrgSharp600DateTime : public TfrmBaseDateTime {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600DateTime(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    // A stored date the register's two-digit year cannot carry is refused.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
