#pragma once
// "Password Maintenance": sets, changes or clears the QuickBooks mode's password. The edits
// start empty (the password is not kept in a form that could be shown); both must hold the
// same text. Clearing both removes the password.

#include "shell/maint/tfrmbasemaint.h"

class QLineEdit;
class QPushButton;

class TfrmPwordMaint final : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmPwordMaint(QWidget* Owner, QWidget* HostPanel);

    void FormShow() override;
    void btnUpdateClick();

    QLineEdit* edtPassword1 = nullptr;
    QLineEdit* edtPassword2 = nullptr;
    QPushButton* btnUpdate = nullptr;
};
