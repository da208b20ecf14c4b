/*
 * Holds the screens whose table has one row, laid out as a form of labelled fields without a grid.
 * TfrmSharp410OneRow creates the form and does the shared opening; derived constructors add fields
 * to that form, which exists by the time they run.
 */
#include "registers/sharp410/screens/tfrmfileallocations.h"

#include "engine/ecrprg.h"
#include "shell/maint/programtable.h"
#include "shell/kit/dbedit.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSharp410OneRow::TfrmSharp410OneRow(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    auto* area = new QWidget(pnlBase);
    form = new QFormLayout(area);
    pnlBase->layout()->addWidget(area);
    // The stretch keeps the fields at the top. The cast relies on pnlBase being laid out by a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(pnlBase->layout())->addStretch();
    lblRecordCount->hide();   // one row
}

void TfrmSharp410OneRow::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaint::FormShow();
    tblToUse.open();
    // Cleared before the next call, so that a new record takes no values from this handler.
    tblToUse.onNewRecord = nullptr;
    InsertDefaultsWhenEmpty(tblToUse);
}

TfrmEcrPrgSharp410FileAllocations::TfrmEcrPrgSharp410FileAllocations(QWidget* Owner, QWidget* HostPanel)
    : TfrmSharp410OneRow(Owner, HostPanel)
{
    // The trailing true makes a field display-only; the secret code, which can be edited, leaves
    // it out.
    edtDept = addLabelledEdit(form, QStringLiteral("Department"), &dsToUse, QStringLiteral("Dept"), true);
    edtPLU = addLabelledEdit(form, QStringLiteral("PLU"), &dsToUse, QStringLiteral("PLU"), true);
    edtPBLU = addLabelledEdit(form, QStringLiteral("PBLU"), &dsToUse, QStringLiteral("PBLU"), true);
    edtCashier = addLabelledEdit(form, QStringLiteral("Cashier"), &dsToUse, QStringLiteral("Cashier"), true);
}

TfrmEcrPrgSharp410FileAllocations2A::TfrmEcrPrgSharp410FileAllocations2A(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410FileAllocations(Owner, HostPanel)
{
    edtCashierOver = addLabelledEdit(form, QStringLiteral("Overlapped Cashier"), &dsToUse, QStringLiteral("CashierOver"), true);
    edtKP = addLabelledEdit(form, QStringLiteral("KP Buffer"), &dsToUse, QStringLiteral("KP"), true);
}

TfrmEcrPrgSharp410SecretCode::TfrmEcrPrgSharp410SecretCode(QWidget* Owner, QWidget* HostPanel)
    : TfrmSharp410OneRow(Owner, HostPanel)
{
    edtSecretCode = addLabelledEdit(form, QStringLiteral("PGM 2 Secret Code"), &dsToUse, QStringLiteral("SecretCode"));
    edtSecretCode->setEchoMode(QLineEdit::Password);
    btnShowCode = addNavigatorButton(QStringLiteral("Show Code"), QStringLiteral("Show or hide the code"));
    // Checkable, so toggled reports the new state. The switch changes how the code is displayed,
    // not the field's value.
    btnShowCode->setCheckable(true);
    connect(btnShowCode, &QToolButton::toggled, this,
            [this](bool show) { edtSecretCode->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password); });
}

void TfrmEcrPrgSharp410SecretCode::FormShow()
{
    TfrmSharp410OneRow::FormShow();
    // Accepts up to four digits.
    edtSecretCode->setPictureMask(QStringLiteral("*4[#]"));
}

void TfrmEcrPrgSharp410SecretCode::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmSharp410OneRow::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
