/*
 * Edits the departments in a three-column detail panel above a grid, and the department groups in
 * a grid alone. The constructors bind controls and set up buttons, while each FormShow ties
 * tblToUse to the current program's table. The department screen also fills its tare list, grid
 * columns and input masks there, since the tares depend on the model being edited. On both screens
 * a post goes through the base's step first and the register's check last.
 */
#include "registers/sharp600/screens/tfrmdept.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "platform/desktop/dialogservice.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/screens/tfrmdept.h"
#include "registers/sharp600/programming/tecrprgsharp600.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QDateTime>
#include <QToolButton>

using kit::GridColumn;

namespace {

// The field name doubles as the title, so a column that needs another title has it changed
// afterwards, as ItemVP does.
GridColumn flagColumn(const QString& field)
{
    GridColumn c = GridColumn::text(field, field, 5);
    c.kind = GridColumn::Kind::CheckBox;
    return c;
}

// The order of this list is the order of the grid's columns. Titles may differ from fields: Price1
// appears as Price and Group1 as Group.
QList<GridColumn> deptColumns()
{
    QList<GridColumn> columns{
        GridColumn::text("DeptNumber", "Dept Number", 6), GridColumn::text("Description", "Description", 16),
        GridColumn::text("Price1", "Price", 10),         GridColumn::text("Group1", "Group", 5),
        GridColumn::text("ServerGroup", "Server Group", 5), GridColumn::text("HALO", "HALO", 5),
        GridColumn::text("LALO", "LALO", 5),             GridColumn::text("AmtEntry", "Amt Entry", 5),
        GridColumn::text("DeptType", "Dept Type", 5),    GridColumn::text("RegistrationType", "Registration Type", 5),
        flagColumn("ItemVP"),
    };
    // Relies on ItemVP being the last column so far, so it must stay ahead of the appends below;
    // after them it would rename another column.
    columns.last().title = QStringLiteral("Item VP");
    for (int n = 1; n <= 4; ++n)
        columns << flagColumn(QStringLiteral("Taxable%1").arg(n));
    columns << flagColumn("FoodStamp") << GridColumn::text("Sign", "Sign", 5) << GridColumn::text("TareTable", "TareTable", 5)
            << GridColumn::text("ScaleEntry", "ScaleEntry", 5) << GridColumn::text("AgeLimit", "AgeLimit", 5);
    for (int n = 1; n <= 3; ++n)
        columns << GridColumn::text(QStringLiteral("OutputKP%1").arg(n), QStringLiteral("OutputKP%1").arg(n), 5);
    columns << flagColumn("ModifiedOutput") << flagColumn("PrtOnReceipt");
    for (int n = 1; n <= 3; ++n)
        columns << flagColumn(QStringLiteral("GroupDisc%1").arg(n));
    columns << GridColumn::text("KeyData", "KeyData", 5);
    return columns;
}

// The same model's file `file` ("ScaleTare") for the file being edited.
std::unique_ptr<tEcrPrg> sameModel(const tEcrPrg& current, const char* file)
{
    // The model number comes from the edited program when that is a tEcrPrgSharp600; for another
    // class the cast gives null and 2 is used.
    const auto* sharp600 = dynamic_cast<const tEcrPrgSharp600*>(&current);
    return EcrPrgClasses().create(SharpPrgClass(sharp600 ? sharp600->Model() : 2, file));
}

}  // namespace

TfrmEcrPrgSharp600Dept::TfrmEcrPrgSharp600Dept(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Department"));
    // The variable area is moved from one column to the next as the controls are made, so the
    // order of these calls decides where each control appears.
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 3);
    QWidget* area = columns[0];
    edtDeptNumber = addLabelledEdit(area, QStringLiteral("Dept Number"), &dsToUse, QStringLiteral("DeptNumber"));
    edtDescription = addLabelledEdit(area, QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    edtPrice = addLabelledEdit(area, QStringLiteral("Price"), &dsToUse, QStringLiteral("Price1"));
    // Starts with no items because the tares belong to the model being edited; FormShow fills the
    // list.
    cbTareTable = addLabelledList(area, QStringLiteral("Tare Table"), &dsToUse, QStringLiteral("TareTable"), {});
    // Here and in the lists below, the number after the tab is what the field stores: Compulsory
    // puts 2 in ScaleEntry.
    cbxScaleEntry = addLabelledList(area, QStringLiteral("Scale"), &dsToUse, QStringLiteral("ScaleEntry"),
                                    {"Inhibit\t0", "Enable\t1", "Compulsory\t2"});
    cbxDeptType = addLabelledList(area, QStringLiteral("Dept Type"), &dsToUse, QStringLiteral("DeptType"),
                                  {"Normal\t0", "Hash\t1", "BR\t2", "Gas\t3"});
    cbxAmtEntry = addLabelledList(area, QStringLiteral("Amt Entry"), &dsToUse, QStringLiteral("AmtEntry"),
                                  {"Inhibit\t0", "Open\t1", "Preset\t2", "Open/Preset\t3"});
    cbxRegistrationType = addLabelledList(area, QStringLiteral("Registration Type"), &dsToUse,
                                          QStringLiteral("RegistrationType"), {"Normal\t0", "SICS\t1", "SIF\t2"});
    cbxSign = addLabelledList(area, QStringLiteral("Sign"), &dsToUse, QStringLiteral("Sign"), {"Positive\t0", "Negative\t1"});
    area = columns[1];
    edtHalo = addLabelledEdit(area, QStringLiteral("Halo"), &dsToUse, QStringLiteral("HALO"));
    edtLalo = addLabelledEdit(area, QStringLiteral("Lalo"), &dsToUse, QStringLiteral("LALO"));
    edtServerGroup = addLabelledEdit(area, QStringLiteral("Server Grp"), &dsToUse, QStringLiteral("ServerGroup"));
    edtGroup = addLabelledEdit(area, QStringLiteral("Group"), &dsToUse, QStringLiteral("Group1"));
    // The array counts from 0 and the fields from 1, so edtOutputKP[0] is bound to OutputKP1 and
    // edtOutputKP[2] to OutputKP3.
    for (int n = 1; n <= 3; ++n)
        edtOutputKP[size_t(n - 1)] = addLabelledEdit(area, QStringLiteral("Output KP %1").arg(n), &dsToUse,
                                                     QStringLiteral("OutputKP%1").arg(n));
    edtAgeLimit = addLabelledEdit(area, QStringLiteral("Age Limit"), &dsToUse, QStringLiteral("AgeLimit"));
    edtKeyData = addLabelledEdit(area, QStringLiteral("Key Data Entry No."), &dsToUse, QStringLiteral("KeyData"));
    area = columns[2];
    // The check boxes are not kept in members; their values are reached through the fields they
    // are bound to.
    for (int n = 1; n <= 3; ++n)
        addFieldCheckBox(area, QStringLiteral("Group Discount %1").arg(n), &dsToUse, QStringLiteral("GroupDisc%1").arg(n));
    addFieldCheckBox(area, QStringLiteral("Modified Output"), &dsToUse, QStringLiteral("ModifiedOutput"));
    addFieldCheckBox(area, QStringLiteral("CHIT Receipt"), &dsToUse, QStringLiteral("PrtOnReceipt"));
    for (int n = 1; n <= 4; ++n)
        addFieldCheckBox(area, QStringLiteral("Taxable %1").arg(n), &dsToUse, QStringLiteral("Taxable%1").arg(n));
    addFieldCheckBox(area, QStringLiteral("Food Stamp"), &dsToUse, QStringLiteral("FoodStamp"));
    addFieldCheckBox(area, QStringLiteral("Item VP"), &dsToUse, QStringLiteral("ItemVP"));
}

// CurrentEcrPrg must be set before the screen is shown, as it is dereferenced at once for the tare
// list.
void TfrmEcrPrgSharp600Dept::FormShow()
{
    // the tares of the model being edited: a Sharp 700 lists its own
    cbTareTable->setItems(TareListItems(*CurrentEcrPrg, sameModel(*CurrentEcrPrg, "ScaleTare"), QStringLiteral(" ")));
    // A failure here ends the show after the message: the base FormShow does not run, and no
    // columns or masks are set.
    try {
        PointAtProgramTable(tblToUse);
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error opening/verifying the Department table"));
        return;
    }
    // The columns are in place before the masks below are given the same grid.
    grdData->setColumns(deptColumns());
    TfrmBaseMaintGridDetail::FormShow();
    // Allows up to two digits, so 99 is the highest entry; the next mask allows one digit, up to
    // 9.
    const QString two = QStringLiteral("*2[#]");
    const QString one = QStringLiteral("*1[#]");
    SetFieldMask(QStringLiteral("DeptNumber"), two, true, false, grdData, edtDeptNumber);
    SetFieldMask(QStringLiteral("KeyData"), two, true, false, grdData, edtKeyData);
    SetFieldMask(QStringLiteral("ServerGroup"), one, true, false, grdData, edtServerGroup);
    SetFieldMask(QStringLiteral("Group1"), one, true, false, grdData, edtGroup);
    // Each printer number is masked in its own grid column and in the matching box, with the same
    // shift from n to n - 1 as in the constructor.
    for (int n = 1; n <= 3; ++n)
        SetFieldMask(QStringLiteral("OutputKP%1").arg(n), one, true, false, grdData, edtOutputKP[size_t(n - 1)]);
    SetFieldMask(QStringLiteral("AgeLimit"), two, true, false, grdData, edtAgeLimit);
    // Allows up to four digits, then optionally a point and up to two decimals: 12, 12.5 and
    // 9999.99 fit, while 12345 does not.
    SetFieldMask(QStringLiteral("Price1"), QStringLiteral("*4[#][.*2[#]]"), true, false, grdData, edtPrice);
    SetFieldMask(QStringLiteral("HALO"), two, true, false, grdData, edtHalo);
    SetFieldMask(QStringLiteral("LALO"), two, true, false, grdData, edtLalo);
}

void TfrmEcrPrgSharp600Dept::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    // Stamped before the check below, so the row that is checked already carries its new time.
    DataSet.setValue(QStringLiteral("DtModified"), QDateTime::currentDateTime());
    RefuseRowTheRegisterCannotHold(DataSet);
}

TfrmEcrPrgSharp600DeptGroup::TfrmEcrPrgSharp600DeptGroup(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Department Group"));
    // The rows of this table are fixed, so the navigator offers neither adding nor removing one.
    wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
    wwDBNavigator1->button(kit::DbNavigator::Delete)->hide();
    // Hiding concerns only the button; this turns the delete action off in the navigator as well.
    wwDBNavigator1->setAllowed(kit::DbNavigator::Delete, false);
}

void TfrmEcrPrgSharp600DeptGroup::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
    // the nine groups are the file's: a new row gets no defaults
    tblToUse.onNewRecord = nullptr;
    // Adds something only when the table has no rows, and must follow the clearing of onNewRecord
    // so that the handler does not run for what it adds.
    InsertDefaultsWhenEmpty(tblToUse);
}

void TfrmEcrPrgSharp600DeptGroup::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    // An edited group is held to the register's limits like a department, but gets no time stamp
    // here.
    RefuseRowTheRegisterCannotHold(DataSet);
}
