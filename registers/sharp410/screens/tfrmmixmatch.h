#pragma once
// The Sharp 410's (and 420's) mix-and-match screen: the ten tables edited in place (no
// insert, no delete; the ten made when the table is empty), and its PBLU code format screen.
#include "shell/maint/tfrmbasesmall.h"

class TfrmEcrSharp410MixMatch : public TfrmBaseMaintMixMatch {
    Q_OBJECT
public:
    TfrmEcrSharp410MixMatch(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    // A value the register cannot hold is refused with its reason.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp420MixMatch : public TfrmEcrSharp410MixMatch {
    Q_OBJECT
public:
    using TfrmEcrSharp410MixMatch::TfrmEcrSharp410MixMatch;
};

class TfrmEcrPrgSharp410PBLU : public TfrmBasePBLU {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410PBLU(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

    kit::DbEdit* edtCurrentCode;         // "Current Code", main panel
    kit::DbEdit* edtDetailCurrentCode;   // and again in the detail panel
};

class TfrmEcrPrgSharp420PBLU : public TfrmEcrPrgSharp410PBLU {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410PBLU::TfrmEcrPrgSharp410PBLU;
};
