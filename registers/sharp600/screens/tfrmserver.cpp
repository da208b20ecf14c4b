/*
 * Shapes the base cashier screen into the server editor, adding its own fields, a list of GLU
 * codes and a button that reveals the secret codes. All GLU codes share one edit: choosing a list
 * row rebinds it to that code's field. The constructor has to fill the list before FormShow, which
 * takes the GLU column titles from it.
 */
#include "registers/sharp600/screens/tfrmserver.h"

#include "registers/sharp600/programming/server.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/programtable.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

using kit::GridColumn;

TfrmEcrPrgSharp600Server::TfrmEcrPrgSharp600Server(QWidget* Owner, QWidget* HostPanel) : TfrmBaseCashier(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Sharp 600 Server"));
    edtName->setDataField(QStringLiteral("Name"));
    edtCashierCode->setDataField(QStringLiteral("Code"));
    edtCashierCode->setEchoMode(QLineEdit::Password);
    // The caption belongs to the base screen's form layout, so it is looked up from the edit. If
    // either cast gives null, the caption simply stays as it was.
    if (auto* form = qobject_cast<QFormLayout*>(edtCashierCode->parentWidget()->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(edtCashierCode)))
            label->setText(QStringLiteral("Secret Code"));
    QWidget* area = detailArea();
    edtDrawer = addLabelledEdit(area, QStringLiteral("Drawer"), &dsToUse, QStringLiteral("Drawer"));
    edtRate = addLabelledEdit(area, QStringLiteral("Net Sales %"), &dsToUse, QStringLiteral("Rate"));
    edtTerminal = addLabelledEdit(area, QStringLiteral("Terminal"), &dsToUse, QStringLiteral("TerminalNumber"));
    edtIRC = addLabelledEdit(area, QStringLiteral("IRC"), &dsToUse, QStringLiteral("IRC"));
    chkIndClkZ1 = addFieldCheckBox(area, QStringLiteral("Ind Clk Z1"), &dsToUse, QStringLiteral("IndClkZ1"));
    chkRegister = addFieldCheckBox(area, QStringLiteral("Register"), &dsToUse, QStringLiteral("Reg"));

    auto* glu = new QGroupBox(QStringLiteral("GLU Code"), area);
    auto* gluLayout = new QVBoxLayout(glu);
    lstGLU = new QListWidget(glu);
    for (int n = 1; n <= tEcrPrgSharp600Server::kGluCodes; ++n)
        lstGLU->addItem(QStringLiteral("GLU %1").arg(n));
    lstGLU->setMaximumHeight(120);
    edtGLU = new kit::DbEdit(glu);
    edtGLU->setDataSource(&dsToUse);
    gluLayout->addWidget(lstGLU);
    gluLayout->addWidget(edtGLU);
    area->layout()->addWidget(glu);
    // Qt reports row -1 when no row is current. Without the guard lstGLUClick would ask the list
    // for an item that does not exist and use a null pointer.
    connect(lstGLU, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstGLUClick(row);
    });

    btnShowCodes = addNavigatorButton(QStringLiteral("Show Codes"), QStringLiteral("Show or hide the secret codes"));
    // Starts unchecked, which matches the Password echo set on the code edit above.
    btnShowCodes->setCheckable(true);
    connect(btnShowCodes, &QToolButton::clicked, this, [this] { btnShowCodesClick(); });
}

void TfrmEcrPrgSharp600Server::FormShow()
{
    PointAtProgramTable(tblToUse);
    GridColumn code = GridColumn::text("Code", "Code");
    code.secret = true;
    auto check = [](const char* field, const char* title) {
        GridColumn c = GridColumn::text(field, title);
        c.kind = GridColumn::Kind::CheckBox;
        return c;
    };
    // Nine fixed columns come first, then one per GLU code. item(n - 1) exists for each n because
    // the constructor filled the list up to the same kGluCodes.
    QList<GridColumn> columns{GridColumn::text("CashierNumber", "Server Number"),
                              GridColumn::text("Name", "Name"),
                              code,
                              GridColumn::text("Drawer", "Drawer"),
                              GridColumn::text("Rate", "Net Sales %"),
                              GridColumn::text("IRC", "IRC"),
                              check("IndClkZ1", "IndClkZ1"),
                              check("Reg", "Reg"),
                              GridColumn::text("TerminalNumber", "TerminalNumber")};
    // titled as the list names them, so a refusal of one names it as the user reads it
    for (int n = 1; n <= tEcrPrgSharp600Server::kGluCodes; ++n)
        columns << GridColumn::text(QStringLiteral("GLU%1").arg(n), lstGLU->item(n - 1)->text());
    grdData->setColumns(columns);
    TfrmBaseCashier::FormShow();
    // the box always shows a code: the first until another is chosen
    if (lstGLU->currentRow() < 0)
        lstGLU->setCurrentRow(0);
    // Up to two digits, then optionally a point and up to two decimals: 12.50 fits, 100 does not.
    // The secret code below takes up to four digits.
    SetFieldMask(QStringLiteral("Rate"), QStringLiteral("*2[#][.*2[#]]"), true, true, grdData, edtRate);
    SetFieldMask(QStringLiteral("Code"), QStringLiteral("*4[#]"), true, true, grdData, edtCashierCode);
}

void TfrmEcrPrgSharp600Server::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base handling runs first; the second call then refuses a row beyond the register's
    // limits before it is stored.
    TfrmBaseCashier::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSharp600Server::lstGLUClick(int index)
{
    // Rows count from 0 and fields from 1, so row 6 binds GLU7. The edit has no field until a row
    // becomes current, which is why FormShow selects row 0 when none is chosen.
    edtGLU->setDataField(QStringLiteral("GLU%1").arg(index + 1));
    // named by the code it shows ("GLU 7"), as the list names it
    edtGLU->setAccessibleName(lstGLU->item(index)->text());
}

void TfrmEcrPrgSharp600Server::btnShowCodesClick()
{
    // A checkable button changes state before it emits clicked, so isChecked() is already the new
    // state. The edit and the grid hide codes separately and have to be switched together, or one
    // would go on showing what the other hides.
    const bool show = btnShowCodes->isChecked();
    edtCashierCode->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    grdData->tableModel()->setRevealSecrets(show);
}
