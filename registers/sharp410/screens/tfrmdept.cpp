/*
 * Puts a department table on screen twice: as labelled controls bound through dsToUse and as grid
 * columns over the same fields. The constructor builds the controls; FormShow then fills the tare
 * list, points the table at its program, sets the columns, runs the base opening and adds the
 * input masks. Derived screens vary two virtuals, GridColumns and CreateTareProgram. Both are
 * reached from FormShow and not from the constructor, where an override in a derived class would
 * not yet be in effect. CurrentEcrPrg must be set before FormShow runs, because filling the tare
 * list dereferences it.
 */
#include "registers/sharp410/screens/tfrmdept.h"

#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/sharp410/programming/scaletare.h"
#include "shell/maint/programtable.h"
#include "registers/sharp410/tecrsharp410.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QFormLayout>
#include <QLabel>

using kit::GridColumn;

namespace {

// Starts from a text column and changes its kind, so a yes/no field shows as a box in the grid.
GridColumn checkColumn(const QString& field, const QString& title)
{
    GridColumn c = GridColumn::text(field, title, 5);
    c.kind = GridColumn::Kind::CheckBox;
    return c;
}

} // namespace

TfrmEcrPrgSharp410Dept::TfrmEcrPrgSharp410Dept(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Sharp 410 Department"));
    // Two columns take the edits and lists; the third is kept in m_flags so that a derived
    // constructor can add its own boxes below these.
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 3);
    QWidget* area = columns[0];
    m_flags = columns[2];
    edtDeptNumber = addLabelledEdit(area, QStringLiteral("Department Number"), &dsToUse, QStringLiteral("DeptNumber"));
    edtDescription = addLabelledEdit(area, QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    // An item is caption, tab, stored value: picking "Hash" puts 1 into DeptType. The values must
    // agree with the mask FormShow sets for the same field, here {0,1,2}, or the grid would refuse
    // what the list offers.
    cbxDeptType = addLabelledList(area, QStringLiteral("Department Type"), &dsToUse, QStringLiteral("DeptType"),
                                  {"Normal\t0", "Hash\t1", "Bottle Return\t2"});
    cbxRegistrationType = addLabelledList(area, QStringLiteral("Registration Type"), &dsToUse,
                                          QStringLiteral("RegistrationType"), {"Normal\t0", "SICS\t1", "SIF\t2"});
    edtCommissionGroup = addLabelledEdit(area, QStringLiteral("Commission Grp"), &dsToUse, QStringLiteral("CommissionGroup"));
    edtPrice = addLabelledEdit(area, QStringLiteral("Price"), &dsToUse, QStringLiteral("Price1"));
    cbxSign = addLabelledList(area, QStringLiteral("Sign"), &dsToUse, QStringLiteral("Sign"), {"Plus (+)\t0", "Minus (-)\t1"});
    cbxAmtEntry = addLabelledList(area, QStringLiteral("Entry Type"), &dsToUse, QStringLiteral("AmtEntry"),
                                  {"Inhibit\t0", "Open\t1", "Preset\t2", "Open & Preset\t3"});
    area = columns[1];
    edtHALO = addLabelledEdit(area, QStringLiteral("HALO"), &dsToUse, QStringLiteral("HALO"));
    cbxScaleEntry = addLabelledList(area, QStringLiteral("Scale Entry"), &dsToUse, QStringLiteral("ScaleEntry"),
                                    {"Inhibit\t0", "Allowed\t1", "Compulsory\t2"});
    // Left empty here because the entries are rows of the machine's tare table; FormShow fills
    // them in.
    cbxTareTable = addLabelledList(area, QStringLiteral("Tare Table"), &dsToUse, QStringLiteral("TareTable"), {});
    edtGroupNumber1 = addLabelledEdit(area, QStringLiteral("Group Number"), &dsToUse, QStringLiteral("Group1"));
    edtAgeLimit = addLabelledEdit(area, QStringLiteral("Age Limit"), &dsToUse, QStringLiteral("AgeLimit"));
    // The list has no entries of its own: a station is typed (or set in the grid).
    cbxDeptPrintStation = addLabelledList(area, QStringLiteral("Dept Print Station"), &dsToUse,
                                          QStringLiteral("DeptPrintStation"), {});
    cbxDeptPrintStation->setFreeText(true);
    // The label is created inside addLabelledList, so it is fetched back through the layout;
    // FormShow needs it to hide caption and box together. This relies on the box's parent having a
    // QFormLayout: with another layout the cast gives null and the next line would dereference it.
    const auto* form = qobject_cast<QFormLayout*>(cbxDeptPrintStation->parentWidget()->layout());
    lblDeptPrintStation = qobject_cast<QLabel*>(form->labelForField(cbxDeptPrintStation));
    area = m_flags;
    chkItemVP = addFieldCheckBox(area, QStringLiteral("Item VP Compulsory"), &dsToUse, QStringLiteral("ItemVP"));
    chkFoodStamp = addFieldCheckBox(area, QStringLiteral("Food Stamp"), &dsToUse, QStringLiteral("FoodStamp"));
    // Fields count from 1 and the array from 0: Taxable1 goes to chkTaxable[0], Taxable4 to
    // chkTaxable[3].
    for (int n = 1; n <= 4; ++n)
        chkTaxable[size_t(n - 1)] = addFieldCheckBox(area, QStringLiteral("Taxable %1").arg(n), &dsToUse,
                                                     QStringLiteral("Taxable%1").arg(n));
}

// Hands out a new object per call, since TareListItems takes ownership of it and passes it on.
std::unique_ptr<tEcrPrg> TfrmEcrPrgSharp410Dept::CreateTareProgram() const
{
    return std::make_unique<tEcrPrgSharp410ScaleTare>();
}

// Field names must match those bound in the constructor, so that grid and detail edit the same
// values. The list is returned by value, which lets the 2A screen append its columns to it.
QList<GridColumn> TfrmEcrPrgSharp410Dept::GridColumns() const
{
    QList<GridColumn> columns{
        GridColumn::text("DeptNumber", "Department Number", 10), GridColumn::text("Description", "Description", 16),
        GridColumn::text("Price1", "Price", 10),           GridColumn::text("Sign", "Sign", 10),
        GridColumn::text("ScaleEntry", "Scale Entry", 10),  GridColumn::text("TareTable", "TareTable", 10),
        GridColumn::text("DeptType", "Department Type", 10), GridColumn::text("RegistrationType", "Registration Type", 10),
        GridColumn::text("AmtEntry", "Amount Entry Type", 10), GridColumn::text("HALO", "HALO", 10),
        GridColumn::text("Group1", "Group 1", 10),         GridColumn::text("AgeLimit", "Age Limit", 10),
        GridColumn::text("CommissionGroup", "Commission Group", 10), checkColumn("FoodStamp", "Food Stamp"),
        checkColumn("ItemVP", "Item VP"),
    };
    for (int n = 1; n <= 4; ++n)
        columns << checkColumn(QStringLiteral("Taxable%1").arg(n), QStringLiteral("Taxable %1").arg(n));
    columns << GridColumn::text("DeptPrintStation", "DeptPrintStation", 10);
    return columns;
}

// The `none` item goes in before the table is touched, so the list has an entry whatever happens
// next. If reading fails midway, the rows gathered up to then stay in the result.
QStringList TareListItems(tEcrPrg& current, std::unique_ptr<tEcrPrg> tares, const QString& none)
{
    QStringList items{none + QStringLiteral("\t0")};
    try {
        std::unique_ptr<platform::Table> table = current.OpenPrgTable(std::move(tares));
        // A missing or unopened table is turned into an exception so that it ends in the same
        // message as a failure thrown while opening. The handler shows a fixed text, so the error
        // carries none.
        if (!table || !table->isOpen())
            throw platform::TableError(platform::TableError::NotFound, QString());
        // A row with Description "Bag" and TareNumber 3 becomes "Bag", tab, 3. When first() finds
        // no row, the loop is skipped and `none` stands alone.
        for (bool more = table->first(); more; more = table->next())
            items << table->value(QStringLiteral("Description")).toString() + QLatin1Char('\t')
                         + table->value(QStringLiteral("TareNumber")).toString();
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error Opening the Tare table"));
    }
    return items;
}

// "N/A" (0), then the machine's tares by number.
void TfrmEcrPrgSharp410Dept::fillTareList()
{
    // The virtual call picks the model: on a 420 screen this same line lists the 420 tares.
    cbxTareTable->setItems(TareListItems(*CurrentEcrPrg, CreateTareProgram(), QStringLiteral("N/A")));
}

void TfrmEcrPrgSharp410Dept::FormShow()
{
    fillTareList();
    try {
        // On failure the method ends after the message, before the base opening, so neither
        // columns nor masks are set. A failed tare list, by contrast, does not stop the screen.
        PointAtProgramTable(tblToUse);
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error opening/verifying the Department table"));
        return;
    }
    grdData->setColumns(GridColumns());
    TfrmBaseMaintGridDetail::FormShow();
    // In these masks braces hold alternatives, # is a digit and brackets mark an optional part. A
    // department number is thus 1 to 99 without a leading zero: 7 and 42 fit, 0 and 07 do not.
    const QString number = QStringLiteral("{9[#],8[#],7[#],6[#],5[#],4[#],3[#],2[#],1[#],1,2,3,4,5,7,8,9}");
    SetFieldMask(QStringLiteral("DeptNumber"), number, true, true, grdData, edtDeptNumber);
    // Up to four digits, then optionally a point and up to two more: 12.50 fits, 12345 does not.
    SetFieldMask(QStringLiteral("Price1"), QStringLiteral("*4[#][.*2[#]]"), true, true, grdData, edtPrice);
    SetFieldMask(QStringLiteral("HALO"), QStringLiteral("*2[#]"), true, true, grdData, edtHALO);
    // a group is one digit: a number past 9 is refused as its box or cell is left
    SetFieldMask(QStringLiteral("Group1"), QStringLiteral("*1[#]"), true, true, grdData, edtGroupNumber1);
    SetFieldMask(QStringLiteral("CommissionGroup"), QStringLiteral("*1[#]"), true, true, grdData, edtCommissionGroup);
    SetFieldMask(QStringLiteral("AgeLimit"), QStringLiteral("*2[#]"), true, true, grdData, edtAgeLimit);
    // From here on no edit box is passed: in the detail these fields are lists that already limit
    // the choice, so the mask serves the grid cells.
    SetFieldMask(QStringLiteral("Sign"), QStringLiteral("{0,1}"), true, true, grdData);
    SetFieldMask(QStringLiteral("ScaleEntry"), QStringLiteral("{0,1,2}"), true, true, grdData);
    SetFieldMask(QStringLiteral("TareTable"), QStringLiteral("[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("DeptType"), QStringLiteral("{0,1,2}"), true, true, grdData);
    SetFieldMask(QStringLiteral("RegistrationType"), QStringLiteral("{0,1,2}"), true, true, grdData);
    SetFieldMask(QStringLiteral("AmtEntry"), QStringLiteral("{0,1,2,3}"), true, true, grdData);
    // Without a current machine this is false and the print station stays hidden. It is worked out
    // at each showing, so it follows the machine then selected.
    const bool secondRom = CurrentEcr && CurrentEcr->RomVersion == tEcrSharp410::kSecondRom;
    lblDeptPrintStation->setVisible(secondRom);
    cbxDeptPrintStation->setVisible(secondRom);
}

// Runs before the row is posted, after the base handling, so a refused row is not written. The
// masks judge single fields; this check gets the whole record.
void TfrmEcrPrgSharp410Dept::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// The base constructor has already set m_flags, so these boxes land below the Taxable ones.
TfrmEcrPrgSharp410Dept2A::TfrmEcrPrgSharp410Dept2A(QWidget* Owner, QWidget* HostPanel) : TfrmEcrPrgSharp410Dept(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("TfrmEcrPrgSharp410Dept2A"));
    chkKP1Print = addFieldCheckBox(m_flags, QStringLiteral("KP1 Print"), &dsToUse, QStringLiteral("KP1Print"));
    chkKP2Print = addFieldCheckBox(m_flags, QStringLiteral("KP2 Print"), &dsToUse, QStringLiteral("KP2Print"));
    chkChit = addFieldCheckBox(m_flags, QStringLiteral("Chit Receipt"), &dsToUse, QStringLiteral("Chit"));
}

// Calls the base version by name and appends to its result, so a column added there appears here
// too.
QList<GridColumn> TfrmEcrPrgSharp410Dept2A::GridColumns() const
{
    return TfrmEcrPrgSharp410Dept::GridColumns()
           << checkColumn("Chit", "Chit") << checkColumn("KP1Print", "KP1Print") << checkColumn("KP2Print", "KP2Print");
}

TfrmEcrPrgSharp420Dept::TfrmEcrPrgSharp420Dept(QWidget* Owner, QWidget* HostPanel) : TfrmEcrPrgSharp410Dept(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("TfrmEcrPrgSharp420Dept"));
}

// The one behaviour that differs from the 410 screen: layout, columns, masks and row check are
// inherited.
std::unique_ptr<tEcrPrg> TfrmEcrPrgSharp420Dept::CreateTareProgram() const
{
    return std::make_unique<tEcrPrgSharp420ScaleTare>();
}

TfrmEcrPrgSharp420Dept2A::TfrmEcrPrgSharp420Dept2A(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410Dept2A(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("TfrmEcrPrgSharp420Dept2A"));
}

// Repeats the override of TfrmEcrPrgSharp420Dept because this class derives from the 410 2A
// screen, to get its extra boxes and columns. Change both together.
std::unique_ptr<tEcrPrg> TfrmEcrPrgSharp420Dept2A::CreateTareProgram() const
{
    return std::make_unique<tEcrPrgSharp420ScaleTare>();
}
