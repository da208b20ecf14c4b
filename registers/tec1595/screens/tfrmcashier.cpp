/*
 * Adapts the shared cashier screen to a register that knows its cashiers by secret code. The
 * constructor rebinds the inherited boxes and adds the training check box. FormShow picks the
 * program file and the grid columns before the base show, and sets the code's mask after it. A
 * post goes through the base handler and then the register's own check.
 */
#include "registers/tec1595/screens/tfrmcashier.h"

#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"

#include <QFormLayout>
#include <QLabel>

TfrmEcrPrgTEC1595Cashier::TfrmEcrPrgTEC1595Cashier(QWidget* Owner, QWidget* HostPanel) : TfrmBaseCashier(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Cashier"));
    // the register numbers its cashiers by their secret codes: no number of their own
    QFormLayout* form = formIn(detailArea());
    // labelForField returns null when the row has no label, hence the guard.
    if (QWidget* label = form->labelForField(edtCashierNumber))
        label->hide();
    edtCashierNumber->hide();
    edtCashierNumber->setDataField({});
    edtName->setDataField(QStringLiteral("Name"));
    edtCashierCode->setDataField(QStringLiteral("SecretCode"));
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(edtCashierCode)))
        label->setText(QStringLiteral("Secret Code"));
    cbxTraining = addFieldCheckBox(detailArea(), QStringLiteral("Cashier in Training Mode"), &dsToUse,
                                   QStringLiteral("Training"));
}

void TfrmEcrPrgTEC1595Cashier::FormShow()
{
    PointAtProgramTable(tblToUse);
    kit::GridColumn training = kit::GridColumn::text(QStringLiteral("Training"), QStringLiteral("Training"));
    training.kind = kit::GridColumn::Kind::CheckBox;
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("SecretCode"), QStringLiteral("Secret Code")),
                         kit::GridColumn::text(QStringLiteral("Name"), QStringLiteral("Name")), training});
    TfrmBaseCashier::FormShow();
    // The picture allows at most two digits and is given to both the grid and the edit box, so
    // neither place takes a longer code.
    SetFieldMask(QStringLiteral("SecretCode"), QStringLiteral("*2[#]"), true, true, grdData, edtCashierCode);
}

void TfrmEcrPrgTEC1595Cashier::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseCashier::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
