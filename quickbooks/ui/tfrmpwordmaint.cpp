/*
 * Takes a new password typed twice and hands it to the password store when both entries agree. The
 * constructor builds the masked edits and ties the button to btnUpdateClick; FormShow empties the
 * edits on each showing. Results and failures are told in message boxes.
 */
#include "quickbooks/ui/tfrmpwordmaint.h"

#include "platform/desktop/dialogservice.h"
#include "platform/ini/inierror.h"
#include "quickbooks/qbpassword.h"

#include <QFormLayout>
#include <QToolButton>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPwordMaint::TfrmPwordMaint(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    setObjectName(QStringLiteral("TfrmPwordMaint"));
    lblCurrentProgram->setText(QStringLiteral("Password Maintenance"));
    btnPrint->hide();
    btnExport->hide();
    btnImport->hide();
    auto* body = new QWidget(pnlBase);
    auto* form = new QFormLayout(body);
    edtPassword1 = new QLineEdit(body);
    edtPassword1->setObjectName(QStringLiteral("edtPassword1"));
    edtPassword2 = new QLineEdit(body);
    edtPassword2->setObjectName(QStringLiteral("edtPassword2"));
    for (QLineEdit* edit : {edtPassword1, edtPassword2}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaximumWidth(240);
    }
    form->addRow(QStringLiteral("New Password"), edtPassword1);
    form->addRow(QStringLiteral("Re-Type Password"), edtPassword2);
    btnUpdate = new QPushButton(QStringLiteral("Update Password"), body);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    form->addRow(QString(), btnUpdate);
    pnlBase->layout()->addWidget(body);
    // The cast relies on the base panel having a QVBoxLayout; the stretch keeps the form at the
    // top.
    static_cast<QVBoxLayout*>(pnlBase->layout())->addStretch();
    connect(btnUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
}

void TfrmPwordMaint::FormShow()
{
    TfrmBaseMaint::FormShow();
    edtPassword1->clear();
    edtPassword2->clear();
}

void TfrmPwordMaint::btnUpdateClick()
{
    // The comparison is exact, case included. Two empty edits are equal as well, so they pass on
    // to store as an empty password.
    if (edtPassword1->text() != edtPassword2->text()) {
        platform::showMessage(QStringLiteral("Passwords are not the same."));
        return;
    }
    try {
        qb::QbPassword().store(edtPassword1->text());
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromUtf8(e.what()));
        // After a failed store the edits keep their text, so the user can press the button again
        // without retyping.
        return;
    }
    edtPassword1->clear();
    edtPassword2->clear();
    platform::showMessage(QStringLiteral("Password have been updated."));
}
