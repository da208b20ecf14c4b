#pragma once
// The one-row screens of the Sharp 410 and 420: the file allocations (shown only; they
// come from the register) and the PGM 2 secret code (hidden until asked for).
#include "shell/maint/tfrmbasemaint.h"

class QFormLayout;
class QToolButton;
namespace kit { class DbEdit; }

// The single-row opening: the program's table, its defaults when it is empty.
class TfrmSharp410OneRow : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmSharp410OneRow(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;

protected:
    QFormLayout* form;
};

class TfrmEcrPrgSharp410FileAllocations : public TfrmSharp410OneRow {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410FileAllocations(QWidget* Owner, QWidget* HostPanel);
    kit::DbEdit* edtDept;
    kit::DbEdit* edtPLU;
    kit::DbEdit* edtPBLU;
    kit::DbEdit* edtCashier;
};

class TfrmEcrPrgSharp410FileAllocations2A : public TfrmEcrPrgSharp410FileAllocations {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410FileAllocations2A(QWidget* Owner, QWidget* HostPanel);
    kit::DbEdit* edtCashierOver;
    kit::DbEdit* edtKP;
};

class TfrmEcrPrgSharp420FileAllocations : public TfrmEcrPrgSharp410FileAllocations {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410FileAllocations::TfrmEcrPrgSharp410FileAllocations;
};

class TfrmEcrPrgSharp420FileAllocations2A : public TfrmEcrPrgSharp410FileAllocations2A {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410FileAllocations2A::TfrmEcrPrgSharp410FileAllocations2A;
};

class TfrmEcrPrgSharp410SecretCode : public TfrmSharp410OneRow {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410SecretCode(QWidget* Owner, QWidget* HostPanel);
    kit::DbEdit* edtSecretCode;   // "PGM 2 Secret Code"
    QToolButton* btnShowCode;

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp420SecretCode : public TfrmEcrPrgSharp410SecretCode {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410SecretCode::TfrmEcrPrgSharp410SecretCode;
};
