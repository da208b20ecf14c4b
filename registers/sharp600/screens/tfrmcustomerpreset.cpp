/*
 * Edits customers in a detail panel above a grid and holds their number to the register's
 * allocation. FormShow points the table at the current program, stores the limit in
 * AllocatedCustomers, runs the base FormShow and then lays out the grid. The insert hook set in
 * the constructor reads that member whenever a new customer is asked for. What a customer's fields
 * may hold is a separate check, made in tblToUseBeforePost.
 */
#include "registers/sharp600/screens/tfrmcustomerpreset.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "registers/sharp600/screens/tfrmplutables.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/programstate.h"

#include <QFormLayout>
#include <QLabel>

namespace {

constexpr int kCustomerFile = 174;

// The Records of file 174 in the model's allocation table; 0 when the register's allocation
// has not been saved or holds no customers.
int allocatedCustomers()
{
    // This temporary program object serves only to find the table's name; it is given the current
    // program's machine first, so that the name is asked for the same register.
    const std::unique_ptr<tEcrPrg> alloc = EcrPrgClasses().create(Sharp600ModelClass(QStringLiteral("FileAlloc")));
    if (!alloc || !CurrentEcrPrg)
        return 0;
    alloc->SetMachine(CurrentEcrPrg->Machine());
    const QString name = alloc->GetTableName();
    // An allocation that was never saved ends here with 0, before a Table is opened on it.
    if (!platform::tablefiles::exists(PollingDataPath, name))
        return 0;
    platform::Table table(PollingDataPath, name);
    table.open();
    // With a row of FileNumber 174 and Records 10 the result is 10; a table without that row gives
    // 0.
    return table.locate({QStringLiteral("FileNumber")}, {kCustomerFile}) ? table.value(QStringLiteral("Records")).toInt() : 0;
}

kit::DbDateEdit* addDate(QWidget* area, const QString& caption, kit::DataSource* source, const QString& field)
{
    auto* edit = new kit::DbDateEdit(area);
    edit->setDataSource(source);
    edit->setDataField(field);
    edit->setCalendarPopup(true);
    // The register keeps the years 2000 to 2099, so the picker's range ends there: 31 December
    // 1999 and 1 January 2100 both lie outside it.
    edit->setMinimumDate(QDate(2000, 1, 1));
    edit->setMaximumDate(QDate(2099, 12, 31));
    // in the column's form, captioned and lined up with the lists below it
    QFormLayout* form = formIn(area);
    // The form may belong to a widget other than area, so the edit moves to the form's own widget,
    // where its label is created too.
    edit->setParent(form->parentWidget());
    form->addRow(new QLabel(caption, form->parentWidget()), edit);
    return edit;
}

} // namespace

TfrmEcrPrgSharp600CustomerPreset::TfrmEcrPrgSharp600CustomerPreset(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 2);
    edtCode = addLabelledEdit(columns[0], QStringLiteral("Code"), &dsToUse, QStringLiteral("CustCode"));
    edtCode->setMaxLength(14);
    edtName = addLabelledEdit(columns[0], QStringLiteral("Name"), &dsToUse, QStringLiteral("CustName"));
    edtName->setMaxLength(16);
    edtAddress = addLabelledEdit(columns[0], QStringLiteral("Address"), &dsToUse, QStringLiteral("CustAddress"));
    edtAddress->setMaxLength(40);
    dtpMakeDate = addDate(columns[1], QStringLiteral("Make Date"), &dsToUse, QStringLiteral("MakeDate"));
    dtpBuyDate = addDate(columns[1], QStringLiteral("Buy Date"), &dsToUse, QStringLiteral("BuyDate"));
    // Each item is the text shown, a tab and the value stored, so choosing Yes writes 1. The
    // grid's mapped columns use the same pairs.
    const QStringList noYes{QStringLiteral("No\t0"), QStringLiteral("Yes\t1")};
    cbGuestUse = addLabelledList(columns[1], QStringLiteral("Guest Use"), &dsToUse, QStringLiteral("GuestUse"), noYes);
    cbNewGuest = addLabelledList(columns[1], QStringLiteral("New Guest"), &dsToUse, QStringLiteral("NewGuest"), noYes);
    // a customer past the allocation is refused before the one being edited is posted
    tblToUse.refuseInsert = [this](kit::DataTable& DataSet) {
        // The limit is read when the insert is asked for, not when the hook is made, so the figure
        // from the latest FormShow counts. With 10 allocated, a tenth customer is taken and an
        // eleventh refused.
        RefuseRecordPast(DataSet, AllocatedCustomers,
                         QStringLiteral("You are only Allocated for %1 Customers").arg(AllocatedCustomers));
    };
}

void TfrmEcrPrgSharp600CustomerPreset::FormShow()
{
    PointAtProgramTable(tblToUse);
    // Set before the base FormShow, so the hook no longer works with an earlier figure once the
    // table is on show.
    AllocatedCustomers = allocatedCustomers();
    TfrmBaseMaintGridDetail::FormShow();
    const auto mapped = [](const QString& field, const QString& title) {
        kit::GridColumn c = kit::GridColumn::text(field, title);
        c.kind = kit::GridColumn::Kind::Mapped;
        c.items = {QStringLiteral("No\t0"), QStringLiteral("Yes\t1")};
        return c;
    };
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("CustCode"), QStringLiteral("Code"), 14),
                         kit::GridColumn::text(QStringLiteral("CustName"), QStringLiteral("Name"), 16),
                         kit::GridColumn::text(QStringLiteral("CustAddress"), QStringLiteral("Address"), 30),
                         // as wide as the grid shows a date and time, not cut
                         kit::GridColumn::text(QStringLiteral("MakeDate"), QStringLiteral("Make Date")),
                         kit::GridColumn::text(QStringLiteral("BuyDate"), QStringLiteral("Buy Date")),
                         mapped(QStringLiteral("GuestUse"), QStringLiteral("Guest Use")),
                         mapped(QStringLiteral("NewGuest"), QStringLiteral("New Guest"))});
    // The mask allows up to fourteen digits, for both the grid column and the Code box.
    SetFieldMask(QStringLiteral("CustCode"), QStringLiteral("*14[#]"), true, true, grdData, edtCode);
    if (tblToUse.isOpen())
        tblToUse.first();
}

void TfrmEcrPrgSharp600CustomerPreset::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    // Stops a value that the box itself lets through: the fifteen digits 100000000000000 stay in
    // Code as typed, but the post is refused because they are above 99999999999999, and the row
    // stays in edit.
    RefuseRowTheRegisterCannotHold(DataSet);
}
