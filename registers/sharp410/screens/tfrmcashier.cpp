/*
 * Ties the cashier edits, the drawer list and the grid to the program table and keeps the sign-on
 * codes masked by default. The constructor sets up the controls, FormShow the table, columns and
 * input masks. One checkable button governs the masking in both the edit and the grid.
 */
#include "registers/sharp410/screens/tfrmcashier.h"

#include "shell/maint/programtable.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"

#include <QToolButton>

using kit::GridColumn;

TfrmEcrPrgSharp410Cashier::TfrmEcrPrgSharp410Cashier(QWidget* Owner, QWidget* HostPanel) : TfrmBaseCashier(Owner, HostPanel)
{
    edtName->setDataField(QStringLiteral("Name"));
    edtCashierCode->setDataField(QStringLiteral("Code"));
    edtCashierCode->setEchoMode(QLineEdit::Password);
    // Each entry holds the text shown and, after the tab, the value stored in Drawer.
    cbxDrawer = addLabelledList(detailArea(), QStringLiteral("Drawer Open"), &dsToUse, QStringLiteral("Drawer"),
                                {"Not Open\t0", "Drawer 1\t1", "Drawer 2\t2"});
    btnShowCodes = addNavigatorButton(QStringLiteral("Show Codes"), QStringLiteral("Show or hide the cashier codes"));
    btnShowCodes->setCheckable(true);
    connect(btnShowCodes, &QToolButton::clicked, this, [this] { btnShowCodesClick(); });
}

void TfrmEcrPrgSharp410Cashier::FormShow()
{
    PointAtProgramTable(tblToUse);
    GridColumn code = GridColumn::text("Code", "Code");
    // The flag must be set before the column goes to the grid below; setRevealSecrets later shows
    // or hides the codes there.
    code.secret = true;
    grdData->setColumns({GridColumn::text("CashierNumber", "CashierNumber"), GridColumn::text("Name", "Name"), code,
                         GridColumn::text("Drawer", "Drawer")});
    TfrmBaseCashier::FormShow();
    SetFieldMask(QStringLiteral("CashierNumber"), QStringLiteral("*2[#]"), true, true, grdData, edtCashierNumber);
    SetFieldMask(QStringLiteral("Code"), QStringLiteral("*4[#]"), true, true, grdData, edtCashierCode);
    // Accepts the same three values that the Drawer Open list stores, so typing in the grid cannot
    // bring in a fourth.
    SetFieldMask(QStringLiteral("Drawer"), QStringLiteral("{0,1,2}"), true, true, grdData);
}

void TfrmEcrPrgSharp410Cashier::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseCashier::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSharp410Cashier::btnShowCodesClick()
{
    // A checkable button has already changed state when clicked arrives, so isChecked gives the
    // state the user wants now.
    const bool show = btnShowCodes->isChecked();
    edtCashierCode->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    grdData->tableModel()->setRevealSecrets(show);
}
