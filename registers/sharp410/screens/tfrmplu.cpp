/*
 * Builds and runs the PLU screens of the Sharp 410 and 420 for both ROMs. The constructors add
 * controls bound to dsToUse; FormShow() then fills the lists from the other programs' tables,
 * prepares the PLU table, runs the base FormShow() and sets columns, pages and masks. What to open
 * and which classes to look up comes from the global CurrentEcrPrg, so that must be set first. The
 * second-ROM class adds the code's type with its own rules and columns, and the 420's class also
 * checks the code against that type when either box is left.
 */
#include "registers/sharp410/screens/tfrmplu.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/machinecontext.h"
#include "engine/progress.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/legacy/bgrcolor.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "registers/sharp/sharpplucode.h"
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/screens/plurules.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/refusal.h"
#include "shell/maint/pluerrors.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/maint/tfrminvtitems.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/programstate.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <optional>

using kit::DataTable;
using platform::FieldType;

namespace {

const QString kPluCodeField = QStringLiteral("PLUCode");
const QString kTypeField = QStringLiteral("Type");
// Up to four digits and optionally two decimals, so 9999.99 is the highest price that can be
// typed.
const QString kPluPriceMask = QStringLiteral("*4[#][.*2[#]]");

// Each rule gives the field, the kind of check, the lowest and highest value and the range in
// words. Rules() hands the array out as a span, which does not own it, so it must stay in static
// storage.
constexpr PluFieldRule kPluRules1A[] = {
    {"PLUCode", PluFieldRule::Range, 1, 999999, "1 to 999999"},
    NORVA_PLU_RULES_BEFORE_STOCK,
    {"StockQuantity", PluFieldRule::Range, -9999999, 9999999, "-9,999,999 to 9,999,999"},
    NORVA_PLU_RULES_AFTER_STOCK,
};
// There is no PLUCode rule here, because the limit depends on the type: CheckRow() settles it
// through CheckCodeForType() before it applies these.
constexpr PluFieldRule kPluRules2A[] = {
    {"Type", PluFieldRule::Range, 0, 4, "0 to 4"},
    NORVA_PLU_RULES_BEFORE_STOCK,
    {"StockQuantity", PluFieldRule::Range, -9999999, 9999999, "-9,999,999 to 9,999,999"},
    NORVA_PLU_RULES_AFTER_STOCK,
    NORVA_PLU_RULES_SECOND_ROM,
};

// Decides which grid columns are drawn as check boxes. Names are matched exactly, so a new flag
// field that is not added here gets a plain text column.
bool isPluFlag(const QString& field)
{
    static const QStringList flags{"Taxable1", "Taxable2", "Taxable3", "Taxable4", "FoodStamp", "LinkPlu",
                                   "SetPlu",   "RecDelete", "KP1Print", "KP2Print", "Chit"};
    return flags.contains(field);
}

// A column without a title is passed on with an empty caption.
struct Col {
    const char* field;
    int width;
    const char* title = nullptr;
};

// "DtAdded", "DtModified", "DtDeleted": when the program added, changed or deleted the PLU.
bool isStamp(const QString& field)
{
    return field.startsWith(QLatin1String("Dt"));
}

// Turns a short column list into grid columns. {"Taxable1", 7} becomes a check box column with an
// empty caption. "UserGroup1Desc" and "DtAdded" get the flag meant for values that follow from
// another change; "Description" does not, since it does not end in "Desc".
QList<kit::GridColumn> columnsOf(std::initializer_list<Col> cols)
{
    QList<kit::GridColumn> columns;
    for (const Col& c : cols) {
        const QString field = QLatin1String(c.field);
        // a class's description comes with its class, a date stamp with the change it marks
        kit::GridColumn column = kit::GridColumn::text(field, c.title ? QLatin1String(c.title) : QString(), c.width,
                                                       field.endsWith(QLatin1String("Desc")) || isStamp(field));
        if (isPluFlag(field))
            column.kind = kit::GridColumn::Kind::CheckBox;
        columns << column;
    }
    return columns;
}

// Expands to six column entries without a comma after the last, so it must stand inside a column
// list with a comma following it.
#define NORVA_CLASS_COLUMNS                                                                                    \
    {"UserGroup1", 10, "Class 1"}, {"UserGroup1Desc", 14, "Class 1 Description"}, {"UserGroup2", 10, "Class 2"}, \
        {"UserGroup2Desc", 15, "Class 2 Description"}, {"UserGroup3", 10, "Class 3"},                          \
        {"UserGroup3Desc", 15, "Class 3 Description"}

// Items are written as text, tab, stored value. A box made without items stays empty until
// FormShow() fills it from a table.
kit::DbComboBox* addPluBox(QFormLayout* form, const QString& caption, kit::DataSource* source, const QString& field,
                        const QStringList& items = {})
{
    auto* box = new kit::DbComboBox(form->parentWidget());
    box->setDataSource(source);
    box->setDataField(field);
    box->setItems(items);
    form->addRow(new QLabel(caption, form->parentWidget()), box);
    return box;
}

// The form's last row moved up to `row`.
void moveLastRowTo(QFormLayout* form, int row)
{
    // takeRow() takes the row out without deleting its widgets and leaves the two layout items to
    // the caller. Deleting those items does not delete the widgets, which are already back in the
    // form by then. The row must have both a label and a field.
    const QFormLayout::TakeRowResult taken = form->takeRow(form->rowCount() - 1);
    form->insertRow(row, taken.labelItem->widget(), taken.fieldItem->widget());
    delete taken.labelItem;
    delete taken.fieldItem;
}

// Without a current program this is a default context, so callers need no null check.
tMachineContext screenMachine()
{
    return CurrentEcrPrg ? CurrentEcrPrg->Machine() : tMachineContext();
}

// When the machine has an id, the version is looked up by that id and the one carried in the
// program's context is ignored; that one counts only when the id is empty.
int romVersion()
{
    const tMachineContext machine = screenMachine();
    return machine.MachineId.isEmpty() ? machine.RomVersion : tMachineContext::Of(machine.MachineId).RomVersion;
}

} // namespace

TfrmEcrPrgSharp410PLU::TfrmEcrPrgSharp410PLU(QWidget* Owner, QWidget* HostPanel) : TfrmBasePLU(Owner, HostPanel)
{
    // Three columns, so the whole page stands above the grid at 1280 x 800: the code, names,
    // prices and classes; the department and quantities; sign, scale, mix and match and the
    // flags two a row.
    const PageColumns columns = splitIntoColumns(pnlPage0, 3);
    QFormLayout* form = columns.first;
    // the register keeps two prices: the base screen's one price is the first
    setFieldCaption(edtPrice1, QStringLiteral("Price 1"));
    edtPrice2 = addLabelledEdit(form, QStringLiteral("Price 2"), &dsToUse, QStringLiteral("Price2"));
    int priceRow = -1;
    form->getWidgetPosition(edtPrice1, &priceRow, nullptr);
    // New rows are added at the bottom of the form, so Price 2 is moved to stand right under Price
    // 1: with Price 1 on row 3 it goes to row 4.
    moveLastRowTo(form, priceRow + 1);

    QFormLayout* middle = formIn(columns.more[0]);
    cbDepartment = addPluBox(middle, QStringLiteral("Department"), &dsToUse, QStringLiteral("DeptNumber"));
    // The button only emits ellipsisClicked; the connection below opens the department table to
    // pick from.
    cbDepartment->setEllipsis(true);
    edtCommission = addLabelledEdit(middle, QStringLiteral("Commission Grp"), &dsToUse, QStringLiteral("CommissionGroup"));
    wwDBComboBox8 = addPluBox(middle, QStringLiteral("Amount Entry"), &dsToUse, QStringLiteral("AmtEntryType"),
                           {"Inhibited\t0", "Open\t1", "Preset\t2", "Open & Preset\t3"});
    wwDBEdit1 = addLabelledEdit(middle, QStringLiteral("Base Qty"), &dsToUse, QStringLiteral("BaseQuantity"));
    wwDBEdit2 = addLabelledEdit(middle, QStringLiteral("Stock Qty"), &dsToUse, QStringLiteral("StockQuantity"));
    // "N/A" is the sole choice until FormShow() adds the tare tables.
    cbTareTable = addPluBox(middle, QStringLiteral("Tare Table"), &dsToUse, QStringLiteral("TareTable"), {"N/A\t0"});
    wwDBEdit3 = addLabelledEdit(middle, QStringLiteral("Age Limit"), &dsToUse, QStringLiteral("AgeLimit"));

    QFormLayout* last = formIn(columns.more[1]);
    wwDBComboBox6 = addPluBox(last, QStringLiteral("Sign"), &dsToUse, QStringLiteral("Sign"),
                           {"Positive (+)\t0", "Negative (-)\t1"});
    wwDBComboBox7 = addPluBox(last, QStringLiteral("Scale Entry"), &dsToUse, QStringLiteral("ScaleEntry"),
                           {"Inhibited\t0", "Allowed\t1", "Compulsory\t2"});
    cbMixMatch = addPluBox(last, QStringLiteral("Mix/Match Tbl"), &dsToUse, QStringLiteral("MixMatchTable"), {"None\t0"});
    auto* flags = new QWidget(columns.more[1]);
    // Must exist before the first addFlag(), which places each box by counting what the grid
    // already holds.
    m_flags = new QGridLayout(flags);
    m_flags->setContentsMargins(0, 0, 0, 0);
    last->addRow(flags);
    for (int n = 1; n <= 4; ++n)
        checkBoxes << addFlag(QStringLiteral("Taxable %1").arg(n), QStringLiteral("Taxable%1").arg(n));
    // The operands of << are evaluated from left to right, so the boxes land in the grid in the
    // order written.
    checkBoxes << addFlag(QStringLiteral("Set PLU"), QStringLiteral("SetPlu"))
               << addFlag(QStringLiteral("Link PLU"), QStringLiteral("LinkPlu"))
               << addFlag(QStringLiteral("Food Stamp"), QStringLiteral("FoodStamp"));

    connect(cbDepartment, &kit::DbComboBox::ellipsisClicked, this, [this] { cbDepartmentDropDown(); });
    connect(tcPages, &kit::TabControl::currentChanged, this, [this](int index) { tcPagesChange(index); });

    grdDataIButton = grdData->useCornerButton([this] { grdDataIButtonClick(); });

    AddToolsMenu(QStringLiteral("Verify Table"));
}

// Fills the grid two a row: the fifth box finds four in place and goes to row 2, column 0. The
// order of the calls is therefore the layout, and a derived class carries on where this
// constructor stopped.
kit::DbCheckBox* TfrmEcrPrgSharp410PLU::addFlag(const QString& caption, const QString& field)
{
    const int at = m_flags->count();
    auto* box = new kit::DbCheckBox(caption, m_flags->parentWidget());
    box->setDataSource(&dsToUse);
    box->setDataField(field);
    m_flags->addWidget(box, at / 2, at % 2);
    return box;
}

// Puts together the class name of the program whose table fills a list: "MixMatch" on a 420 gives
// tEcrPrgSharp420MixMatch. Only "Dept" has a second-ROM form, tEcrPrgSharp410Dept2A, taken when
// either the screen or the machine is second ROM.
QString TfrmEcrPrgSharp410PLU::LookupClass(const QString& file) const
{
    const bool secondRomDept = file == QLatin1String("Dept") && (IsSecondRom() || romVersion() == 2);
    return QStringLiteral("tEcrPrgSharp%1%2%3")
        .arg(IsSharp420() ? 420 : 410)
        .arg(file, secondRomDept ? QStringLiteral("2A") : QString());
}

// For a 420 on the second ROM this gives tEcrPrgSharp420PLUTemplate2A, the class
// MassCreate1Click() creates rows from.
QString TfrmEcrPrgSharp410PLU::TemplateClassName() const
{
    return QStringLiteral("tEcrPrgSharp%1PLUTemplate%2").arg(IsSharp420() ? 420 : 410).arg(IsSecondRom() ? "2A" : "");
}

// Up to 13 digits on the second ROM and up to 6 on the first.
QString TfrmEcrPrgSharp410PLU::CodeMask() const
{
    return IsSecondRom() || romVersion() == 2 ? QStringLiteral("*13[#]") : QStringLiteral("*6[#]");
}

// Puts the fixed choices in head before those read from the table and returns the table's name.
// When reading fails, the user is told, the box keeps the items it had and the name is empty; the
// caller carries on, so one bad table does not keep the other lists from filling.
QString TfrmEcrPrgSharp410PLU::FillLookup(const QString& file, const QString& keyField, kit::DbComboBox* box,
                                          const QStringList& head, const QString& error)
{
    try {
        const ProgramLookup lookup = ReadProgramLookup(LookupClass(file), keyField);
        box->setItems(head + lookup.items);
        return lookup.tableName;
    } catch (const std::exception&) {
        platform::showMessage(error);
        return {};
    }
}

// Despite its name it does not call open(): it points tblToUse at the program's table and brings
// that table to the current fields and indexes. Without a current program it leaves tblToUse as it
// was.
void TfrmEcrPrgSharp410PLU::openPluTable()
{
    if (!CurrentEcrPrg)
        return;
    // Closed first, because the name changes and the table's file may be rebuilt below.
    tblToUse.close();
    const QString name = CurrentEcrPrg->GetTableName();
    tblToUse.setDatabaseName(PollingDataPath);
    tblToUse.setTableName(name);
    // A failure is reported, but FormShow() goes on all the same.
    if (!CreateOrRestructureTable(PollingDataPath, CurrentEcrPrg->GetFieldDefs(), CurrentEcrPrg->GetIndexDefs(), name))
        platform::showMessage(QStringLiteral("Error Opening the %1 table").arg(CurrentEcrPrg->GetPrgName()));
}

// The order matters: lists first, then the table's structure, then the base FormShow(), and the
// grid columns after it so that they replace any the base has set.
void TfrmEcrPrgSharp410PLU::FormShow()
{
    FillLookup(QStringLiteral("MixMatch"), QStringLiteral("TableNumber"), cbMixMatch, {QStringLiteral("None\t0")},
               QStringLiteral("Error Opening the Mix/Match table"));
    // "N/A" stores 0, the register's "no tare", which the check accepts.
    cbTareTable->setItems({QStringLiteral("N/A\t0")});
    // If this fails, the box is left with the "N/A" set just above and not with tare tables from
    // an earlier showing.
    FillLookup(QStringLiteral("ScaleTare"), QStringLiteral("TareNumber"), cbTareTable, {QStringLiteral("N/A\t0")},
               QStringLiteral("Error Opening the Tare table"));
    // There is no extra choice at the head, so a department has to come from the table. The name
    // is kept for the picker in cbDepartmentDropDown().
    m_deptTable = FillLookup(QStringLiteral("Dept"), QStringLiteral("DeptNumber"), cbDepartment, {},
                             QStringLiteral("Error Opening the Department table"));
    openPluTable();
    TfrmBasePLU::FormShow();
    grdData->setColumns(GridColumns());
    // Made at the first showing only and used again later; the client area is its parent and
    // deletes it. It exists before the tabs are added, so a page change signalled while adding
    // them would find it.
    if (!InvtItems) {
        InvtItems = new TfrmInvtItems(tcPages->clientArea());
        LoadInventory();
    }
    // Called directly, since no change is signalled for a page that is already current.
    tcPagesChange(tcPages->currentIndex());
    SetMasks();
}

// Fields typed into an edit pass that edit along with the grid; fields chosen from a list pass the
// grid alone, because their box offers only valid values.
void TfrmEcrPrgSharp410PLU::SetMasks()
{
    SetFieldMask(kPluCodeField, CodeMask(), true, true, grdData, edtPLUCode);
    SetFieldMask(QStringLiteral("Price1"), kPluPriceMask, true, true, grdData, edtPrice1);
    SetFieldMask(QStringLiteral("Price2"), kPluPriceMask, true, true, grdData, edtPrice2);
    SetFieldMask(QStringLiteral("BaseQuantity"), QStringLiteral("*2[#]"), true, true, grdData, wwDBEdit1);
    // Either a minus and up to seven digits or up to seven digits, which matches the rule of
    // -9,999,999 to 9,999,999.
    SetFieldMask(QStringLiteral("StockQuantity"), QStringLiteral("{-*7[#],*7[#]}"), true, true, grdData, wwDBEdit2);
    SetFieldMask(QStringLiteral("CommissionGroup"), QStringLiteral("*1[#]"), true, true, grdData, edtCommission);
    SetFieldMask(QStringLiteral("AgeLimit"), QStringLiteral("*2[#]"), true, true, grdData, wwDBEdit3);
    SetFieldMask(QStringLiteral("TareTable"), QStringLiteral("*1[#]"), true, true, grdData);
    // One digit is required and a second allowed, so 7 and 42 fit while an empty entry and 100 do
    // not.
    SetFieldMask(QStringLiteral("DeptNumber"), QStringLiteral("#[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("AmtEntryType"), QStringLiteral("{0,1,2,3}"), true, true, grdData);
    SetFieldMask(QStringLiteral("Sign"), QStringLiteral("{0,1}"), true, true, grdData);
    // "1[0]" takes both 1 and 10, so the mask allows 0 for none and the tables 1 to 10.
    SetFieldMask(QStringLiteral("MixMatchTable"), QStringLiteral("{0,1[0],2,3,4,5,6,7,8,9}"), true, true, grdData);
    SetFieldMask(QStringLiteral("ScaleEntry"), QStringLiteral("{0,1,2}"), true, true, grdData);
    // The first ROM's table is checked without a Type field, so the mask is set for the second ROM
    // alone.
    if (IsSecondRom())
        SetFieldMask(kTypeField, QStringLiteral("{0,1,2,3,4}"), true, true, grdData);   // 0 is "PLU"
}

QList<kit::GridColumn> TfrmEcrPrgSharp410PLU::GridColumns() const
{
    return columnsOf({{"PLUCode", 10, "PLUCode"}, {"Description", 16}, {"DeptNumber", 10}, {"Price1", 10},
                      {"Price2", 10}, {"AmtEntryType", 11}, {"Sign", 10}, {"CommissionGroup", 15},
                      {"BaseQuantity", 10}, {"StockQuantity", 11}, {"Taxable1", 7}, {"Taxable2", 7},
                      {"Taxable3", 7}, {"Taxable4", 7}, {"FoodStamp", 9}, {"ScaleEntry", 10}, {"TareTable", 10},
                      {"AgeLimit", 10}, {"MixMatchTable", 11}, {"LinkPlu", 5}, {"SetPlu", 5}, {"DtModified", 18},
                      {"DtDeleted", 18}, {"DtAdded", 18}, NORVA_CLASS_COLUMNS, {"OnSale", 5}, {"SalePrice", 10},
                      {"Changed", 7}});
}

// The tabs are added once. Their order is fixed by tcPagesChange(): tab 0 is the register's own
// page, the others are pages of InvtItems.
void TfrmEcrPrgSharp410PLU::LoadInventory()
{
    if (tcPages->tabs()->count() == 0)
        for (const char* tab : {"Polling", "General", "Current Status", "Reorder", "History"})
            tcPages->addTab(QLatin1String(tab));
}

// Index 3, "Reorder", hides pnlPage0 and shows page 3 of InvtItems. An index of -1, which means no
// tab is current, counts as the first page, so the PLU fields stay in view.
void TfrmEcrPrgSharp410PLU::tcPagesChange(int index)
{
    pnlPage0->setVisible(index <= 0);
    if (InvtItems) {
        InvtItems->setVisible(index > 0);
        InvtItems->showPage(index);
    }
}

// m_deptTable was filled by FormShow(), and is empty if the department table could not be read
// then.
void TfrmEcrPrgSharp410PLU::cbDepartmentDropDown()
{
    PickIntoField(this, tblToUse, m_deptTable, QStringLiteral("DeptNumber"));
}

void TfrmEcrPrgSharp410PLU::grdDataIButtonClick() { grdData->toggleSelectAll(); }

// --- the check --------------------------------------------------------------------------------

std::span<const PluFieldRule> TfrmEcrPrgSharp410PLU::Rules() const { return kPluRules1A; }
std::span<const PluFieldRule> TfrmEcrPrgSharp410PLU2A::Rules() const { return kPluRules2A; }

// The code is checked first, so a row with a bad code and a bad price reports the code. Null means
// the row passed.
std::unique_ptr<EPLUException> TfrmEcrPrgSharp410PLU2A::CheckRow()
{
    if (std::unique_ptr<EPLUException> bad = CheckCodeForType())
        return bad;
    return CheckRules(Rules());
}

// The whole table, whatever filter the user set.
bool TfrmEcrPrgSharp410PLU::DataCheck()
{
    // The filter is not set again afterwards, so it cannot hide a row that CheckEveryRow()
    // complains about.
    tblToUse.clearFilter();
    return CheckEveryRow();
}

void TfrmEcrPrgSharp410PLU::MassCreate1Click()
{
    MassCreateFrom(TemplateClassName());
}

// --- the second ROM ----------------------------------------------------------------------------

TfrmEcrPrgSharp410PLU2A::TfrmEcrPrgSharp410PLU2A(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410PLU(Owner, HostPanel)
{
    // the code's type beside the code
    auto* form = static_cast<QFormLayout*>(edtPLUCode->parentWidget()->layout());
    // The same item list gives the type its name in the refusal of CheckCodeRange(), so box and
    // message agree.
    cbxType = addPluBox(form, QStringLiteral("Type"), &dsToUse, kTypeField,
                     kSharp410PluTypeItems);
    int codeRow = -1;
    form->getWidgetPosition(edtPLUCode, &codeRow, nullptr);
    moveLastRowTo(form, codeRow + 1);
    // Tab goes from the code to its type, as the form shows them (the type box is made last)
    QWidget::setTabOrder(edtPLUCode, cbxType);
    // Seven flags are already in the grid, so "KP1 Print" fills the free place at row 3, column 1,
    // and the next two share row 4.
    checkBoxes << addFlag(QStringLiteral("KP1 Print"), QStringLiteral("KP1Print"))
               << addFlag(QStringLiteral("KP2 Print"), QStringLiteral("KP2Print"))
               << addFlag(QStringLiteral("Chit Receipt"), QStringLiteral("Chit"));
    chkNonDelete = addFlag(QStringLiteral("Non Delete UPC (EAN)"), QStringLiteral("RecDelete"));
    // Hidden until cbxTypeCloseUp() finds a type it applies to.
    chkNonDelete->setVisible(false);
    // activated() comes from the user's choices only, not from setCurrentIndex(), which is why
    // FormShow() calls cbxTypeCloseUp() itself.
    connect(cbxType, &QComboBox::activated, this, [this] { cbxTypeCloseUp(); });
}

void TfrmEcrPrgSharp410PLU2A::FormShow()
{
    TfrmEcrPrgSharp410PLU::FormShow();
    // The stored number is turned into its text and that text into a list index. If the text is
    // not found, the index is -1 and the box shows no choice.
    if (tblToUse.isOpen() && tblToUse.hasField(kTypeField))
        cbxType->setCurrentIndex(cbxType->findText(cbxType->textOf(tblToUse.value(kTypeField))));
    cbxTypeCloseUp();
}

// Works on the index in the list, which must therefore match the type's number. Types 1 to 4 show
// the box and 0, "PLU", hides it; with nothing chosen it stays as it was.
void TfrmEcrPrgSharp410PLU2A::cbxTypeCloseUp()
{
    const int chosen = cbxType->currentIndex();
    if (chosen >= 0)
        chkNonDelete->setVisible(chosen >= 1 && chosen <= 4);
}

// The first ROM's columns plus Type, RecDelete, KP1Print, KP2Print and Chit, the fields whose
// controls the constructor adds.
QList<kit::GridColumn> TfrmEcrPrgSharp410PLU2A::GridColumns() const
{
    return columnsOf({{"PLUCode", 10, "PLUCode"}, {"Type", 10}, {"Description", 16}, {"DeptNumber", 10},
                      {"Price1", 10}, {"Price2", 10}, {"AmtEntryType", 11}, {"Sign", 10}, {"CommissionGroup", 15},
                      {"BaseQuantity", 10}, {"StockQuantity", 11}, {"Taxable1", 7}, {"Taxable2", 7},
                      {"Taxable3", 7}, {"Taxable4", 7}, {"FoodStamp", 9}, {"ScaleEntry", 10}, {"TareTable", 10},
                      {"AgeLimit", 10}, {"MixMatchTable", 11}, {"LinkPlu", 5}, {"RecDelete", 8}, {"KP1Print", 6},
                      {"KP2Print", 6}, {"Chit", 5}, {"SetPlu", 5}, {"DtModified", 18}, {"DtDeleted", 18},
                      {"DtAdded", 18}, NORVA_CLASS_COLUMNS, {"OnSale", 5}, {"SalePrice", 10}, {"Changed", 7}});
}

TfrmEcrPrgSharp420PLU2A::TfrmEcrPrgSharp420PLU2A(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410PLU2A(Owner, HostPanel)
{
    // leaving the box (each time, the code unchanged since a refusal too), Return, the check
    // mark and a move refuse the same codes
    edtPLUCode->link().leavingCheck = [this] { return CheckCodeOnLeaving(); };
    cbxType->installEventFilter(this);
}

// A row whose stored type is -1 is let through unchecked. This applies to the code box only:
// leaving the type box goes straight to CheckCodeRange().
bool TfrmEcrPrgSharp420PLU2A::CheckCodeOnLeaving()
{
    if (tblToUse.isOpen() && !tblToUse.value(kTypeField).isNull() && tblToUse.value(kTypeField).toInt() == -1)
        return true;
    return CheckCodeRange();
}

// Leaving the type box checks the code against the type chosen. The focus the code box takes
// back as it refuses the code it is left with for the type box is no leaving of the type box:
// the code is told once.
bool TfrmEcrPrgSharp420PLU2A::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbxType && kit::leavesControl(event) && !kit::refusedLeaving(edtPLUCode))
        kit::runGuarded([this] { CheckCodeRange(); });
    // The event is passed on whatever the check found, so the type box still gets its own handling
    // of losing the focus.
    return TfrmEcrPrgSharp410PLU2A::eventFilter(watched, event);
}

bool TfrmEcrPrgSharp420PLU2A::CheckCodeRange()
{
    const QString text = edtPLUCode->text().trimmed();
    // An empty code is not refused here, so the user can leave a box not yet filled in.
    if (text.isEmpty())
        return true;
    // The choice in the box comes before the stored type, which may be older until the row is
    // posted. The index is used as the type's number, so the list must start at type 0 and leave
    // no gaps.
    const QVariant chosen = cbxType->currentIndex() >= 0 ? cbxType->currentIndex() : tblToUse.value(kTypeField);
    const qint64 highest = HighestPluCode(chosen.toInt());
    // Text that is not a number becomes 0 and is refused as below 1. A double holds 13-digit codes
    // exactly, so the comparison with the highest code loses nothing.
    const double code = std::round(text.toDouble());
    if (code >= 1 && code <= double(highest))
        return true;
    // the code keeps what was typed, for the user to mend: emptied, it would be posted empty;
    // told in the words leaving the code box tells it in
    const int type = chosen.toInt();
    // The digit limit is the length of the highest code: with 999999 as the highest, 1234567 is
    // refused with "at most 6 digits".
    const QString fault = code < 1 ? QStringLiteral("PLUCode: \"%1\" is below 1, the least a code takes").arg(text)
                                   : QStringLiteral("PLUCode: \"%1\" is not a code of type %2, which takes at most %3 digits")
                                         .arg(text, sharp::PluTypeName(kSharp410PluTypeItems, type))
                                         .arg(QString::number(highest).size());
    edtPLUCode->link().refuse(kit::namedAsShown(this, tblToUse, fault));
    return false;
}

// Here every column has its own caption. RecDelete, OnSale, SalePrice and Changed are left out,
// and the class columns are written out instead of using the macro because their widths differ.
QList<kit::GridColumn> TfrmEcrPrgSharp420PLU2A::GridColumns() const
{
    return columnsOf({{"PLUCode", 15, "PLU Code"}, {"Type", 10, "Type"}, {"Description", 16, "Description"},
                      {"DeptNumber", 10, "Department"}, {"Price1", 10, "Price 1"}, {"Price2", 10, "Price 2"},
                      {"AmtEntryType", 10, "Entry Type"}, {"Sign", 10, "Sign"},
                      {"CommissionGroup", 10, "Commission Group"}, {"BaseQuantity", 10, "Base Quantity"},
                      {"StockQuantity", 10, "Stock Quantity"}, {"Taxable1", 5, "Taxable 1"},
                      {"Taxable2", 5, "Taxable 2"}, {"Taxable3", 5, "Taxable 3"}, {"Taxable4", 5, "Taxable 4"},
                      {"FoodStamp", 5, "Food Stamp"}, {"ScaleEntry", 10, "Scale Entry"},
                      {"TareTable", 10, "Tare Table"}, {"AgeLimit", 10, "Age Limit"},
                      {"MixMatchTable", 10, "Mix Match Table"}, {"LinkPlu", 5, "Link PLU"},
                      {"KP1Print", 5, "KP 1 Print"}, {"KP2Print", 5, "KP 2 Print"}, {"Chit", 5, "Chit"},
                      {"SetPlu", 5, "Set PLU"}, {"UserGroup1", 10, "Class 1"},
                      {"UserGroup1Desc", 10, "Class 1 Description"}, {"UserGroup2", 10, "Class 2"},
                      {"UserGroup2Desc", 10, "Class 2 Description"}, {"UserGroup3", 10, "Class 3"},
                      {"UserGroup3Desc", 10, "Class 3 Description"}, {"DtAdded", 18, "Date Added"},
                      {"DtDeleted", 18, "Date Deleted"}, {"DtModified", 18, "Date Modified"}});
}
