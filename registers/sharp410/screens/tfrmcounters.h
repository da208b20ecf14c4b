#pragma once
// The screens of the register's running state: its Z counters and grand totals (read only,
// filled by a save from the register; the row of zeros when the table is empty) and its
// clock (edited here, the only way it changes).
#include "shell/maint/tfrmbasedatetime.h"
#include "shell/maint/tfrmbasesmall.h"

class TfrmEcrPrgSharp410CurrentZ : public TfrmBaseZCounts {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410CurrentZ(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    kit::DbEdit* edtPBLUZ1;
};

class TfrmEcrPrgSharp410CurrentGT : public TfrmBaseGT {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410CurrentGT(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    kit::DbEdit* edtTrainGT;
    kit::DbEdit* edtBalanceGT;
};

class TfrmEcrPrgSharp410DateTime : public TfrmBaseDateTime {
    Q_OBJECT
public:
    using TfrmBaseDateTime::TfrmBaseDateTime;
    void FormShow() override;
};

// The Sharp 420's: the same screens on its own tables.
class TfrmEcrPrgSharp420CurrentZ : public TfrmEcrPrgSharp410CurrentZ {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410CurrentZ::TfrmEcrPrgSharp410CurrentZ;
};

class TfrmEcrPrgSharp420CurrentGT : public TfrmEcrPrgSharp410CurrentGT {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410CurrentGT::TfrmEcrPrgSharp410CurrentGT;
};

class TfrmEcrPrgSharp420DateTime : public TfrmEcrPrgSharp410DateTime {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410DateTime::TfrmEcrPrgSharp410DateTime;
};
