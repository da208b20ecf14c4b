/*
 * Builds the staff screens in two stages: the constructors lay out boxes and buttons with empty
 * drop-downs, and FormShow fills them, points the screen's table at the program table, opens it
 * and then sets the input masks. Drop-down lists are read from other program tables through
 * lookupItems, so a change to those tables shows after the screen is opened again. New rows are
 * capped or numbered in tblToUseNewRecord. A post goes through tblToUseBeforePost, where the base
 * class acts first and the row is then checked against what the register can hold.
 */
#include "registers/sam4s7000/screens/staffscreens.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/programming/staff.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using kit::GridColumn;

namespace sam4sstaffscreens {

// "<shown>\t<stored>" a row of `prg`'s table, opened through the screen's own file (the
// machine's table of that file, made when it was never received). `none` first when given;
// `failure` shown when the table cannot be read, the items so far kept.
QStringList lookupItems(std::unique_ptr<tEcrPrg> prg, const QString& keyField,
                        const std::function<QString(const platform::Table&)>& shown, const QString& none,
                        const QString& failure)
{
    QStringList items;
    if (!none.isEmpty())
        items << none;
    try {
        // The program object is handed over by move and the returned table is owned here, so the
        // table is released on leaving the try block, whether the loop ends or throws.
        std::unique_ptr<platform::Table> table = CurrentEcrPrg->OpenPrgTable(std::move(prg));
        // A null or unopened table is turned into the exception a failing read would raise, so
        // both cases end in the one message below. The exception's own text is empty because the
        // handler shows `failure` instead.
        if (!table || !table->isOpen())
            throw platform::TableError(platform::TableError::NotFound, QString());
        // An empty table gives no turn of the loop, which leaves just the `none` item if one was
        // given. Job code 2 named COOK becomes "COOK", a tab and "2".
        for (bool more = table->first(); more; more = table->next())
            items << shown(*table) + QLatin1Char('\t') + table->value(keyField).toString();
    } catch (const std::exception&) {
        platform::showMessage(failure);
    }
    return items;
}

// The row text for the job code, group and employee lists, whose tables all keep their name in the
// same field.
QString descriptionOf(const platform::Table& table)
{
    return table.value(QStringLiteral("Description")).toString();
}

// A column whose field holds a code while the cell shows the matching text. `items` takes the same
// shown-tab-stored strings as the drop-downs, so one list serves both the grid and the detail
// boxes.
GridColumn mapped(const QString& field, const QString& title, const QStringList& items)
{
    GridColumn c = GridColumn::text(field, title);
    c.kind = GridColumn::Kind::Mapped;
    c.items = items;
    return c;
}

GridColumn checkBox(const QString& field, const QString& title)
{
    GridColumn c = GridColumn::text(field, title);
    c.kind = GridColumn::Kind::CheckBox;
    return c;
}

// The flag puts the column under setRevealSecrets of the grid's model, which btnShowCodesClick
// switches.
GridColumn secret(const QString& field, const QString& title)
{
    GridColumn c = GridColumn::text(field, title);
    c.secret = true;
    return c;
}

// A titled box of labelled drop-downs in `area`'s layout.
QFormLayout* listBox(QWidget* area, const QString& title)
{
    auto* box = new QGroupBox(title, area);
    auto* form = new QFormLayout(box);
    // `area` must already have a layout, as it is used here without a check; the columns made by
    // addDetailColumns are what the caller passes.
    area->layout()->addWidget(box);
    return form;
}

void hideInsertAndDelete(kit::DbNavigator* navigator)
{
    navigator->button(kit::DbNavigator::Insert)->hide();
    navigator->button(kit::DbNavigator::Delete)->hide();
    // Delete is disallowed as well as hidden. Insert is just hidden, so a row can still be
    // appended through the table itself, and the job code screen limits that in its
    // tblToUseNewRecord.
    navigator->setAllowed(kit::DbNavigator::Delete, false);
}

}  // namespace sam4sstaffscreens

using namespace sam4sstaffscreens;

// --- Employee --------------------------------------------------------------------------------

TfrmEcrPrgSam4s7000Employee::TfrmEcrPrgSam4s7000Employee(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseCashier(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Employee"));
    // The three boxes inherited from the cashier screen are bound to this table's fields instead
    // of being made anew; the third becomes the SSN box and so needs its caption changed too.
    edtCashierNumber->setDataField(QStringLiteral("EmpNumber"));
    edtName->setDataField(QStringLiteral("Description"));
    edtCashierCode->setDataField(QStringLiteral("SSN"));
    setFieldCaption(edtCashierCode, QStringLiteral("SSN"));

    const QList<QWidget*> columns = addDetailColumns(detailArea(), 3);
    DBEdit4 = addLabelledEdit(columns[0], QStringLiteral("Sign-On Code"), &dsToUse, QStringLiteral("SecretCode"));
    DBEdit5 = addLabelledEdit(columns[0], QStringLiteral("Time-In Code"), &dsToUse, QStringLiteral("TimeInCode"));
    // The SSN is as private as the codes: it shows as the grid shows it, hidden until asked for.
    for (QLineEdit* hidden : {static_cast<QLineEdit*>(edtCashierCode), static_cast<QLineEdit*>(DBEdit4),
                              static_cast<QLineEdit*>(DBEdit5)})
        hidden->setEchoMode(QLineEdit::Password);
    DBEdit6 = addLabelledEdit(columns[0], QStringLiteral("Authority Level"), &dsToUse, QStringLiteral("AuthLevel"));
    DBEdit7 = addLabelledEdit(columns[0], QStringLiteral("Linked Drawer"), &dsToUse, QStringLiteral("LinkedDrawer"));
    chkTraining = addFieldCheckBox(columns[0], QStringLiteral("Training Mode"), &dsToUse, QStringLiteral("Training"));
    QFormLayout* jobs = listBox(columns[1], QStringLiteral(" Job Codes "));
    QFormLayout* pays = listBox(columns[2], QStringLiteral(" Pay Rates "));
    // Fields are numbered from 1 and the arrays from 0, so JobCode6 sits in jobCodes[5]. kJobs
    // must not exceed the six places of the arrays. The lists stay empty until FormShow has read
    // the tables.
    for (int n = 1; n <= tEcrPrgSam4s7000Employee::kJobs; ++n) {
        jobCodes[n - 1] = addLabelledList(jobs, QString::number(n), &dsToUse, QStringLiteral("JobCode%1").arg(n), {});
        payRates[n - 1] = addLabelledList(pays, QString::number(n), &dsToUse, QStringLiteral("PayRate%1").arg(n), {});
    }

    btnShowCodes = addNavigatorButton(QStringLiteral("Show Codes"), QStringLiteral("Show or hide the sign-on codes"));
    // A checkable button changes its state before it emits clicked, so the handler can read the
    // new state from isChecked.
    btnShowCodes->setCheckable(true);
    connect(btnShowCodes, &QToolButton::clicked, this, [this] { btnShowCodesClick(); });
}

void TfrmEcrPrgSam4s7000Employee::FormShow()
{
    // Both lists must be read before the grid columns are built below, because the mapped columns
    // are given these items. "None" stores 0, which marks a job or pay place as unused.
    m_jobItems = lookupItems(std::make_unique<tEcrPrgSam4s7000JobCode>(), QStringLiteral("JobCode"), descriptionOf,
                             QStringLiteral("None\t0"), QStringLiteral("Error Opening the Job Code table"));
    // The pay list shows the amount with two decimals and stores the pay code: code 2 at 7.5
    // becomes "7.50", a tab and "2". Two codes with the same rate therefore look alike in the
    // list.
    m_payItems = lookupItems(
        std::make_unique<tEcrPrgSam4s7000PayRate>(), QStringLiteral("PayCode"),
        [](const platform::Table& t) { return QString::number(t.value(QStringLiteral("PayRate")).toDouble(), 'f', 2); },
        QStringLiteral("None\t0"), QStringLiteral("Error Opening the Pay Rate table"));
    for (kit::DbComboBox* list : jobCodes)
        list->setItems(m_jobItems);
    for (kit::DbComboBox* list : payRates)
        list->setItems(m_payItems);

    PointAtProgramTable(tblToUse);
    QList<GridColumn> columns{GridColumn::text("EmpNumber", "EmpNumber"),
                              GridColumn::text("Description", "Description"),
                              secret("SSN", "SSN"), secret("SecretCode", "SecretCode"),
                              secret("TimeInCode", "TimeInCode"), GridColumn::text("AuthLevel", "AuthLevel")};
    // Job and pay columns alternate after the six fixed ones, so JobCode1 has index 6, PayRate1
    // index 7 and JobCode2 index 8. The screen test finds them by these positions.
    for (int n = 1; n <= tEcrPrgSam4s7000Employee::kJobs; ++n)
        columns << mapped(QStringLiteral("JobCode%1").arg(n), QStringLiteral("JobCode%1").arg(n), m_jobItems)
                << mapped(QStringLiteral("PayRate%1").arg(n), QStringLiteral("PayRate%1").arg(n), m_payItems);
    columns << GridColumn::text("LinkedDrawer", "LinkedDrawer") << checkBox("Training", "Training");
    grdData->setColumns(columns);
    tblToUse.open();
    TfrmBaseCashier::FormShow();

    // Up to three digits, which matches the limit of 999 employees. The mask is given to the grid
    // column and the detail box together, so both ways of typing take the same input.
    SetFieldMask(QStringLiteral("EmpNumber"), QStringLiteral("*3[#]"), true, true, grdData, edtCashierNumber);
    // up to nine digits, as many as a social security number has
    SetFieldMask(QStringLiteral("SSN"), QStringLiteral("*9[#]"), true, true, grdData, edtCashierCode);
    SetFieldMask(QStringLiteral("SecretCode"), QStringLiteral("*10[#]"), true, true, grdData, DBEdit4);
    SetFieldMask(QStringLiteral("TimeInCode"), QStringLiteral("*10[#]"), true, true, grdData, DBEdit5);
    // The braces list the choices, so exactly one digit from 1 to 9 is taken and 0 is not.
    SetFieldMask(QStringLiteral("AuthLevel"), QStringLiteral("{1,2,3,4,5,6,7,8,9}"), true, true, grdData, DBEdit6);
    SetFieldMask(QStringLiteral("LinkedDrawer"), QStringLiteral("{0,1,2}"), true, true, grdData, DBEdit7);
    for (int n = 1; n <= tEcrPrgSam4s7000Employee::kJobs; ++n) {
        // Takes 20, a 1 with or without a second digit, or any single digit, which makes 0 to 20,
        // with 0 standing for "None". No detail box is passed, since the detail side chooses from
        // a drop-down.
        SetFieldMask(QStringLiteral("JobCode%1").arg(n), QStringLiteral("{20,1[#],#}"), true, true, grdData);
        SetFieldMask(QStringLiteral("PayRate%1").arg(n), QStringLiteral("*2[#]"), true, true, grdData);
    }
}

void TfrmEcrPrgSam4s7000Employee::tblToUseNewRecord(kit::DataTable& DataSet)
{
    TfrmBaseCashier::tblToUseNewRecord(DataSet);
    // The count leaves out the row being added: with 998 stored the new row stays, with 999 it is
    // cancelled and the table returns to browsing without a message.
    if (DataSet.recordCount() >= kMaxEmployees)
        DataSet.cancel();   // the register holds 999
}

void TfrmEcrPrgSam4s7000Employee::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseCashier::tblToUseBeforePost(DataSet);
    // A value that does not fit stops the post with a message beginning with the field's name, as
    // an AuthLevel of 100 does.
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSam4s7000Employee::btnShowCodesClick()
{
    // The button's state is read rather than flipped here, so the three boxes and the grid are set
    // from one value and cannot drift apart. Only the display changes; the stored codes are
    // untouched.
    const bool show = btnShowCodes->isChecked();
    for (QLineEdit* hidden : {static_cast<QLineEdit*>(edtCashierCode), static_cast<QLineEdit*>(DBEdit4),
                              static_cast<QLineEdit*>(DBEdit5)})
        hidden->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    grdData->tableModel()->setRevealSecrets(show);
}

// --- Employee Groups -------------------------------------------------------------------------

TfrmEcrPrgSam4s7000EmployeeGroup::TfrmEcrPrgSam4s7000EmployeeGroup(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Employee Groups"));
    cbEmployee = addLabelledList(detailArea(), QStringLiteral("Employee"), &dsToUse, QStringLiteral("EmpNumber"), {});
    // The list shows the name belonging to the row's EmpNumber but cannot change it; the number
    // comes from the new-row numbering or is typed in the grid.
    cbEmployee->setEnabled(false);
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 5);
    // Thirty lists go six to a column: numbers 1 to 6 give (n - 1) / 6 = 0, number 7 gives 1 and
    // number 30 gives 4, the last of the five columns.
    for (int n = 1; n <= tEcrPrgSam4s7000EmployeeGroup::kGroups; ++n)
        cbGroupName[n - 1] = addLabelledList(columns[(n - 1) / 6], QString::number(n), &dsToUse,
                                             QStringLiteral("GroupNumber%1").arg(n), {});
}

void TfrmEcrPrgSam4s7000EmployeeGroup::FormShow()
{
    // No "None" item is passed, so the first item is the first group of the file.
    const QStringList groups = lookupItems(std::make_unique<tEcrPrgSam4s7000Group>(), QStringLiteral("Number"),
                                           descriptionOf, {}, QStringLiteral("Error Linking Group Table"));
    for (kit::DbComboBox* list : cbGroupName)
        list->setItems(groups);
    cbEmployee->setItems(lookupItems(std::make_unique<tEcrPrgSam4s7000Employee>(), QStringLiteral("EmpNumber"),
                                     descriptionOf, {}, QStringLiteral("Error Linking Employee Table")));

    PointAtProgramTable(tblToUse);
    // The grid shows the plain employee and group numbers; the names appear in the detail lists
    // alone.
    QList<GridColumn> columns{GridColumn::text("EmpNumber", "Employee Number")};
    for (int n = 1; n <= tEcrPrgSam4s7000EmployeeGroup::kGroups; ++n)
        columns << GridColumn::text(QStringLiteral("GroupNumber%1").arg(n), QStringLiteral("Group %1").arg(n));
    grdData->setColumns(columns);
    tblToUse.open();
    TfrmBaseMaintGridDetail::FormShow();
    SetFieldMask(QStringLiteral("EmpNumber"), QStringLiteral("*3[#]"), true, true, grdData);
    for (int n = 1; n <= tEcrPrgSam4s7000EmployeeGroup::kGroups; ++n)
        SetFieldMask(QStringLiteral("GroupNumber%1").arg(n), QStringLiteral("*2[#]"), true, true, grdData);
}

void TfrmEcrPrgSam4s7000EmployeeGroup::tblToUseNewRecord(kit::DataTable& DataSet)
{
    // The base call comes first because the limit below tests the number the new row has been
    // given. After 12 the row keeps 13; after 999 it would get 1000 and is set back to 999.
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
    // the file numbers it after the highest; the register stops at 999, where a second 999
    // meets the duplicate-key message on its post
    if (DataSet.value(QStringLiteral("EmpNumber")).toInt() > kMaxEmployee)
        DataSet.setValue(QStringLiteral("EmpNumber"), kMaxEmployee);
}

void TfrmEcrPrgSam4s7000EmployeeGroup::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Job Code --------------------------------------------------------------------------------

TfrmEcrPrgSam4s7000JobCode::TfrmEcrPrgSam4s7000JobCode(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Job Code"));
    grdData->setColumns(
        {GridColumn::text("JobCode", "JobCode", 8), GridColumn::text("Description", "Description", 16)});
    hideInsertAndDelete(wwDBNavigator1);
}

void TfrmEcrPrgSam4s7000JobCode::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
    tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    // Rows are made just for an empty table, so names already programmed survive a later opening.
    InsertDefaultsWhenEmpty(tblToUse);
    // The handler has to be put back, since it is what cancels a row added to a full table.
    tblToUse.onNewRecord = [this](kit::DataTable& t) { tblToUseNewRecord(t); };
    SetFieldMask(QStringLiteral("JobCode"), QStringLiteral("{20,1[#],#}"), true, true, grdData);
}

void TfrmEcrPrgSam4s7000JobCode::tblToUseNewRecord(kit::DataTable& DataSet)
{
    // The base method is not called, which is what leaves a new row blank. With 19 rows stored the
    // new one stays; with 20 it is cancelled.
    if (DataSet.recordCount() >= kMaxJobCodes)
        DataSet.cancel();
}

void TfrmEcrPrgSam4s7000JobCode::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Pay Rate --------------------------------------------------------------------------------

TfrmEcrPrgSam4s7000PayRate::TfrmEcrPrgSam4s7000PayRate(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Pay Rate"));
    grdData->setColumns({GridColumn::text("PayCode", "PayCode", 8), GridColumn::text("PayRate", "PayRate", 10)});
    hideInsertAndDelete(wwDBNavigator1);
}

void TfrmEcrPrgSam4s7000PayRate::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
    tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    // Like the job codes, the rates are made just when the table holds no row, so opening the
    // screen again does not reset them.
    InsertDefaultsWhenEmpty(tblToUse);
    // Pay codes 1 to 50, one a row of the file: the single digits 5 to 9 stand on their own.
    SetFieldMask(QStringLiteral("PayCode"), QStringLiteral("{50,4[#],3[#],2[#],1[#],5,6,7,8,9}"), true, true, grdData);
    // Up to two digits, then optionally a point with up to two more: 7, 7.5 and 12.25 pass, 100
    // does not, and 99.99 is the highest rate.
    SetFieldMask(QStringLiteral("PayRate"), QStringLiteral("*2[#][.*2[#]]"), true, true, grdData);
}

void TfrmEcrPrgSam4s7000PayRate::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    // Catches what did not come through the mask as well: a rate of 7.509 set on the field is
    // refused for its third decimal, not rounded.
    RefuseRowTheRegisterCannotHold(DataSet);
}
