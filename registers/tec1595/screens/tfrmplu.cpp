/*
 * Builds the PLU and PLU template screens on top of TfrmBasePLU. The constructor creates the
 * controls once, while each FormShow reads the lookup lists again, points tblToUse at the program
 * table and sets columns, masks and tabs. Input is limited twice: by the masks while typing, and
 * by the rule tables that the base class gets through Rules() when rows are checked. The template
 * screen reuses all of this and changes it through virtual methods for the code column, the grid
 * columns and the rules, then trims the tabs. Edits, imports and lookups all work on the one table
 * behind tblToUse.
 */
#include "registers/tec1595/screens/tfrmplu.h"

#include "engine/ecrprg.h"
#include "engine/progress.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "registers/tec1595/programming/plusale.h"
#include "registers/tec1595/screens/tecgridscreens.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/maint/tfrminvtitems.h"
#include "shell/programstate.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

// (named: the family's screens are compiled as one unit)
namespace tec1595plu {

// The flags between the prices and the numbers, as both tables' checks take them.
#define TEC1595_PLU_FLAG_RULES                                                                                   \
    {"QtyEntry", PluFieldRule::Bool}, {"NetToSI1", PluFieldRule::Bool}, {"NetToSI2", PluFieldRule::Bool},        \
        {"FoodStamp", PluFieldRule::Bool}, {"ScaleEntry", PluFieldRule::Bool}, {"HiCone", PluFieldRule::Bool},   \
        {"LockStatus", PluFieldRule::Bool}, {"DeleteStatus", PluFieldRule::Bool},                                \
        {"PricePrint", PluFieldRule::Bool}, {"Tare3Entry", PluFieldRule::Bool},                                  \
        {"PrintTaxSymbol", PluFieldRule::Bool}, {"CanadaNonTaxQty", PluFieldRule::Bool},                         \
        {"AlcoholAgeLimit", PluFieldRule::Bool}, {"CigaretteAgeLimit", PluFieldRule::Bool},                      \
        {"PresetPrice", PluFieldRule::Bool}, {"Tax1", PluFieldRule::Bool}, {"Tax2", PluFieldRule::Bool},         \
        {"Tax3", PluFieldRule::Bool}, {"Tax4", PluFieldRule::Bool},                                              \
        {"UnitPrice", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},                                         \
        {"WholeQty", PluFieldRule::Range, 0, 99, "0 to 99"}, {"GroupNumber", PluFieldRule::Range, 0, 99, "0 to 99"}, \
        {"LinkPLU", PluFieldRule::Range, 0, 99, "0 to 99"},                                                      \
        {"MixMatch", PluFieldRule::Range, 0, 99, "0 to 99"}, {"TareTable", PluFieldRule::Range, 0, 9, "0 to 9"},    \
        {"WeightUnit", PluFieldRule::Range, 0, 11, "0 to 11"}, {"DollarDisc", PluFieldRule::Range, 0, 99, "0 to 99"}, \
    {                                                                                                            \
        "Tare2Rate", PluFieldRule::Range, 0, 99.99, "0 to 99.99"                                                 \
    }

// The record holds the PLU code in seven BCD bytes (14 digits, as the register's own codes
// have them) and the mix-and-match table in one: 0 to 99.
constexpr PluFieldRule kPluRules[] = {
    {"PLUCode", PluFieldRule::Range, 1, 99999999999999.0, "0 to 99,999,999,999,999"},
    {"DeptNumber", PluFieldRule::Range, 0, 99, "0 to 99"},
    {"Price1", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},
    TEC1595_PLU_FLAG_RULES,
};

// Differs from the PLU rules only in its first line: a template number must not be negative but is
// given no upper limit here.
constexpr PluFieldRule kTemplateRules[] = {
    {"TemplateCode", PluFieldRule::NotNegative},
    {"DeptNumber", PluFieldRule::Range, 0, 99, "0 to 99"},
    {"Price1", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},
    TEC1595_PLU_FLAG_RULES,
};
#undef TEC1595_PLU_FLAG_RULES

// Both grids are given this one list, so it may name fields that a grid does not show: the
// template order has no NetToSI1, PresetPrice, Changed or OnSale, for example.
const char* const kFlagColumns[] = {
    "QtyEntry", "NetToSI1", "NetToSI2", "FoodStamp", "ScaleEntry", "HiCone", "LockStatus", "DeleteStatus",
    "PricePrint", "Tare3Entry", "PrintTaxSymbol", "CanadaNonTaxQty", "AlcoholAgeLimit", "CigaretteAgeLimit",
    "PresetPrice", "Tax1", "Tax2", "Tax3", "Tax4", "Changed", "OnSale"};

const char* const kPluGridOrder[] = {
    "PLUCode", "Description", "DeptNumber", "Price1", "PresetPrice", "QtyEntry", "NetToSI1", "NetToSI2", "FoodStamp",
    "ScaleEntry", "HiCone", "LockStatus", "DeleteStatus", "PricePrint", "Tare3Entry", "PrintTaxSymbol",
    "CanadaNonTaxQty", "AlcoholAgeLimit", "CigaretteAgeLimit", "Tax1", "Tax2", "Tax3", "Tax4", "UnitPrice", "WholeQty",
    "GroupNumber", "LinkPLU", "MixMatch", "TareTable", "WeightUnit", "DollarDisc", "Tare2Rate", "DtModified",
    "DtDeleted", "DtAdded", "UserGroup1", "UserGroup1Desc", "UserGroup2", "UserGroup2Desc", "UserGroup3",
    "UserGroup3Desc", "Changed", "OnSale", "SalePrice"};

// DeptNumber, UnitPrice, GroupNumber, LinkPLU and WeightUnit have no column here, yet the template
// screen inherits their controls on the first page and its rules still cover them.
const char* const kTemplateGridOrder[] = {
    "TemplateCode", "Description", "Price1", "QtyEntry", "FoodStamp", "ScaleEntry", "HiCone", "LockStatus",
    "DeleteStatus", "PricePrint", "Tare3Entry", "PrintTaxSymbol", "CanadaNonTaxQty", "AlcoholAgeLimit",
    "CigaretteAgeLimit", "Tax1", "Tax2", "Tax3", "Tax4", "WholeQty", "MixMatch", "TareTable", "DollarDisc",
    "Tare2Rate", "UserGroup1", "UserGroup1Desc", "UserGroup2", "UserGroup2Desc", "UserGroup3", "UserGroup3Desc"};

// One check box of the second page. Rows with the same group must stand together, because the
// constructor starts a new box whenever the title changes; a split group would appear as two boxes
// with the same title.
struct PageFlag {
    const char* group;
    const char* caption;
    const char* field;
};

// These are the same nineteen fields that the shared rules check as Bool. A flag added to the
// table needs a line in both places, and one in the grid lists if it is to have a column.
constexpr PageFlag kPage1Flags[] = {
    {" Status 1 ", "Qty Entry Compulsory", "QtyEntry"},
    {" Status 1 ", "Scale Entry Compulsory", "ScaleEntry"},
    {" Status 1 ", "Lock Status", "LockStatus"},
    {" Status 1 ", "Net to Sel Item 1", "NetToSI1"},
    {" Status 1 ", "Net to Sel Item 2", "NetToSI2"},
    {" Status 1 ", "Food Stamp", "FoodStamp"},
    {" Status 1 ", "HI-CONE Status", "HiCone"},
    {" Status 1 ", "Delete Status", "DeleteStatus"},
    {" Status 2 ", "Price Print Off", "PricePrint"},
    {" Status 2 ", "Tare 3 Entry Compulsory", "Tare3Entry"},
    {" Status 2 ", "Tobacco Age Limit", "CigaretteAgeLimit"},
    {" Status 2 ", "Alcohol Age Limit", "AlcoholAgeLimit"},
    {" Status 2 ", "Canada Non-Tax Qty", "CanadaNonTaxQty"},
    {" Status 2 ", "Tax Symbol \"F\" Print", "PrintTaxSymbol"},
    {" Status 2 ", "Preset Price", "PresetPrice"},
    {" Taxable By ", "Tax 1", "Tax1"},
    {" Taxable By ", "Tax 2", "Tax2"},
    {" Taxable By ", "Tax 3", "Tax3"},
    {" Taxable By ", "Tax 4", "Tax4"},
};

// The items of the machine's `prgClass` list, "None" = 0 first when `none`; `failure` is said
// when its table cannot be made, and the list stays empty. Returns the table's name.
QString fillList(kit::DbComboBox* box, const char* prgClass, const char* key, const char* shown, bool none,
                 const char* failure)
{
    try {
        // The lookup is read even when there is no box to fill, so a caller can pass null just to
        // have the table read and a failure reported.
        const ProgramLookup lookup = ReadProgramLookup(QLatin1String(prgClass), QLatin1String(key), QLatin1String(shown));
        // In an item, the text before the tab is what the user sees and the part after it is the
        // stored value, so "None" stores 0.
        if (box)
            box->setItems((none ? QStringList{QStringLiteral("None\t0")} : QStringList()) + lookup.items);
        return lookup.tableName;
    } catch (const std::exception&) {
        // The list may still hold items from an earlier show; they are cleared so that nobody
        // picks from a table that could not be read.
        if (box)
            box->setItems({});
        platform::showMessage(QLatin1String(failure));
        return {};
    }
}

}  // namespace tec1595plu

using namespace tec1595plu;

TfrmEcrPrgTEC1595PLU::TfrmEcrPrgTEC1595PLU(QWidget* Owner, QWidget* HostPanel) : TfrmBasePLU(Owner, HostPanel)
{
    edtPLUCode->setMaxLength(tec1595screens::kPluCodeDigits);
    const QList<QWidget*> columns = addDetailColumns(pnlPage0, 2);
    // The department, group and link lists start empty here, because fillLookups gives them their
    // items at every show.
    cbLinkedDept = addLabelledList(columns[0], QStringLiteral("Linked Dept"), &dsToUse, QStringLiteral("DeptNumber"), {});
    cbLinkedDept->setEllipsis(true);
    edtUnitPrice = addLabelledEdit(columns[0], QStringLiteral("Bulk Unit Price"), &dsToUse, QStringLiteral("UnitPrice"));
    edtWholeQty = addLabelledEdit(columns[0], QStringLiteral("Whole Qty"), &dsToUse, QStringLiteral("WholeQty"));
    cbGroupNumber = addLabelledList(columns[0], QStringLiteral("PLU Group Table"), &dsToUse, QStringLiteral("GroupNumber"), {});
    cbLinkPLU = addLabelledList(columns[0], QStringLiteral("Link PLU Table"), &dsToUse, QStringLiteral("LinkPLU"), {});
    edtMixMatch = addLabelledEdit(columns[1], QStringLiteral("Mix and Match"), &dsToUse, QStringLiteral("MixMatch"));
    // The tare items have no tab part: the digit shown, 0 to 9, is also the value stored.
    QStringList tares;
    for (int n = 0; n <= 9; ++n)
        tares << QString::number(n);
    cbTareTable = addLabelledList(columns[1], QStringLiteral("Tare Table"), &dsToUse, QStringLiteral("TareTable"), tares);
    QStringList weights{QStringLiteral("N/A\t0")};
    // Both %1 marks are replaced by the same number, so n = 3 gives "3 Kg" with the value 3. The
    // last item breaks the pattern: "100 g" has the value 10.
    for (int n = 1; n <= 9; ++n)
        weights << QStringLiteral("%1 Kg\t%1").arg(n);
    weights << QStringLiteral("100 g\t10");
    cbWeightUnit = addLabelledList(columns[1], QStringLiteral("Unit Weight Table"), &dsToUse, QStringLiteral("WeightUnit"), weights);
    edtDollarDisc = addLabelledEdit(columns[1], QStringLiteral("Dollar Discount"), &dsToUse, QStringLiteral("DollarDisc"));
    edtTare2Rate = addLabelledEdit(columns[1], QStringLiteral("Tare 2 Rate"), &dsToUse, QStringLiteral("Tare2Rate"));

    pnlPage1 = new QWidget(tcPages->clientArea());
    tcPages->clientArea()->layout()->addWidget(pnlPage1);
    auto* groups = new QHBoxLayout(pnlPage1);
    QGroupBox* box = nullptr;
    for (const PageFlag& flag : kPage1Flags) {
        // There is no box before the first flag, so the null test must come first. After that a
        // box is reused as long as the flag's group equals its title.
        if (!box || box->title() != QLatin1String(flag.group)) {
            box = new QGroupBox(QLatin1String(flag.group), pnlPage1);
            // A layout created with the box as its parent installs itself on it and is owned by
            // it, so no pointer is kept.
            new QVBoxLayout(box);
            groups->addWidget(box, 0, Qt::AlignTop);
        }
        addFieldCheckBox(box, QLatin1String(flag.caption), &dsToUse, QLatin1String(flag.field));
    }
    // The stretch takes up the spare width, which keeps the group boxes together on the left.
    groups->addStretch();

    AddToolsMenu(QStringLiteral("Verify"));
    connect(tcPages, &kit::TabControl::currentChanged, this, [this](int index) { tcPagesChange(index); });
    connect(cbLinkedDept, &kit::DbComboBox::ellipsisClicked, this,
            [this] { kit::runGuarded([this] { cbLinkedDeptDropDown(); }); });
    // the grid's corner selects every row, or clears the selection when the current row is in it
    grdData->useCornerButton([this] { grdDataIButtonClick(); });
}

// Each list is filled on its own, and fillList catches the failure, so one missing table costs one
// message and one empty list while the others are still read.
void TfrmEcrPrgTEC1595PLU::fillLookups()
{
    fillList(cbLinkPLU, "tEcrPrgTEC1595LinkPLU", "Number", "Number", true, "Error Opening the Link PLU table");
    fillList(cbGroupNumber, "tEcrPrgTEC1595PLUGroupName", "Number", "Description", true, "Error Opening the PLU Group table");
    // No control shows this list; the call only reads the table and reports when that fails.
    fillList(nullptr, "tEcrPrgTEC1595PLUDiscMarkup", "Number", "Number", false,
             "Error Opening the PLU Price Markup/Discount table");
    // Only the department table's name is kept, because the list's button opens a browser over
    // that table. The list has no "None" item.
    m_deptTable = fillList(cbLinkedDept, "tEcrPrgTEC1595Dept", "DeptNumber", "Description", false,
                           "Error Opening the Department table");
}

// The lookups and the PLU table can take a while on a large file: a busy window stands
// meanwhile, and goes whatever happens on the way.
void TfrmEcrPrgTEC1595PLU::FormShow()
{
    const std::unique_ptr<IProgress> busy = progressService().process(QStringLiteral("Opening PLU files"));
    busy->setText(QStringLiteral("Preparing PLU Data..."));
    fillLookups();
    // The table is pointed at its file before the base class shows the screen, so that the base
    // works on the right one; it is opened below only if the base has not done so.
    PointAtProgramTable(tblToUse);
    TfrmBasePLU::FormShow();
    if (!tblToUse.isOpen())
        tblToUse.open();
    // GridColumns is virtual, so the template screen gets its own column order from this same
    // call.
    grdData->setColumns(GridColumns());
    grdData->setMultiSelect(true);
    // The inventory pages are made once, on the first show with "PLU" as the current program, and
    // must exist before LoadInventory, which adds their tabs only when InvtItems is set.
    if (!InvtItems && CurrentEcrPrg && CurrentEcrPrg->GetPrgName() == QLatin1String("PLU")) {
        InvtItems = new TfrmInvtItems(tcPages->clientArea());
        InvtItems->hide();
    }
    LoadInventory();
    setMasks();
    // On a later show the tabs already stand and the current one need not change, so no signal
    // would come; the page is therefore brought up by a direct call.
    tcPagesChange(tcPages->currentIndex());
}

QList<kit::GridColumn> TfrmEcrPrgTEC1595PLU::GridColumns() const
{
    return tec1595screens::WithStampsReadOnly(PluGridColumns(kPluGridOrder, kFlagColumns));
}

// In these pictures # is a digit, *n[...] allows up to n repeats, square brackets mark an optional
// part and braces list alternatives. "*4[#][.*2[#]]" thus takes 1234.56 but neither a fifth digit
// before the point nor a third decimal, which agrees with the rules' 9,999.99.
void TfrmEcrPrgTEC1595PLU::setMasks()
{
    const QString code = CodeColumn();
    // The template number gets ten digits, the same length that the template constructor sets on
    // edtPLUCode. If one changes, the other must follow.
    SetFieldMask(code, code == QLatin1String("PLUCode") ? QLatin1String(tec1595screens::kPluCodeMask) : QStringLiteral("*10[#]"),
                 true, true, grdData, edtPLUCode);
    SetFieldMask(QStringLiteral("DeptNumber"), QStringLiteral("*2[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("Price1"), QStringLiteral("*4[#][.*2[#]]"), true, true, grdData, edtPrice1);
    SetFieldMask(QStringLiteral("UnitPrice"), QStringLiteral("*4[#][.*2[#]]"), true, true, grdData, edtUnitPrice);
    for (int n = 1; n <= 3; ++n)
        SetFieldMask(QStringLiteral("UserGroup%1").arg(n), QStringLiteral("*10[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("WholeQty"), QStringLiteral("*2[#]"), true, true, grdData, edtWholeQty);
    for (const char* field : {"GroupNumber", "LinkPLU", "DollarDisc"})
        SetFieldMask(QLatin1String(field), QStringLiteral("*2[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("TareTable"), QStringLiteral("*1[#]"), true, true, grdData);
    // The two-digit values are spelled out and anything else is a single digit, so 12 does not fit
    // the picture.
    SetFieldMask(QStringLiteral("WeightUnit"), QStringLiteral("{11,10,*1[#]}"), true, true, grdData);
    // one BCD byte: the mask stops at 99 rather than letting 255 reach the register's record
    SetFieldMask(QStringLiteral("MixMatch"), QStringLiteral("*2[#]"), true, true, grdData, edtMixMatch);
    SetFieldMask(QStringLiteral("Tare2Rate"), QStringLiteral("*2[#][.*2[#]]"), true, true, grdData, edtTare2Rate);
}

void TfrmEcrPrgTEC1595PLU::LoadInventory()
{
    // FormShow calls this every time, but the tabs outlive a show; without this test a second show
    // would add them all again.
    if (tcPages->tabs()->count() != 0)
        return;
    // The polling tabs must come first, at positions 0 and 1, because the template screen removes
    // everything from position 2 on.
    for (const char* tab : {"Polling", "Polling2"})
        tcPages->addTab(QLatin1String(tab));
    if (InvtItems)
        for (const char* tab : {"General", "Current Status", "Reorder", "History"})
            tcPages->addTab(QLatin1String(tab));
}

void TfrmEcrPrgTEC1595PLU::tcPagesChange(int index)
{
    // InvtItems is still null here on a screen that has made no inventory pages.
    ShowPollingPage(index, pnlPage1, InvtItems);
}

void TfrmEcrPrgTEC1595PLU::grdDataIButtonClick() { grdData->toggleSelectAll(); }

// "Field Selection" over the machine's department table, named as a table.
void TfrmEcrPrgTEC1595PLU::cbLinkedDeptDropDown()
{
    // The name comes from the latest fillLookups and is empty when the department table could not
    // be made.
    PickIntoField(this, tblToUse, m_deptTable, QStringLiteral("DeptNumber"));
}

void TfrmEcrPrgTEC1595PLU::MassCreate1Click() { MassCreateFrom(QStringLiteral("tEcrPrgTEC1595PLUTemplate")); }

// The register knows weight units up to 10 ("100 g"): an imported larger one becomes 10, all
// rows in one transaction.
void TfrmEcrPrgTEC1595PLU::btnImportClick()
{
    TfrmBasePLU::btnImportClick();
    // The import may leave the table closed, and the field is looked up by name, so both are
    // tested before any row is read.
    if (!tblToUse.isOpen() || !tblToUse.hasField(QStringLiteral("WeightUnit")))
        return;
    const kit::Bookmark standing = tblToUse.bookmark();   // where the import left the screen
    platform::Table& table = tblToUse.table();
    const platform::Table::Field unit = table.field(QStringLiteral("WeightUnit"));
    // The loop below moves the cursor of the screen's own table through every row; with the
    // controls disabled, the grid and edits do not follow each step.
    tblToUse.disableControls();
    kit::runGuarded([&] {
        platform::Transaction transaction = table.session().transaction();
        for (bool more = table.first(); more; more = table.next()) {
            const QVariant value = table.value(unit);
            // Only values above 10 pass the two comparisons: 9 and 10 stay, 11 becomes 10, and an
            // empty unit is left empty rather than turned into a number.
            if (!value.isNull() && value.toInt() >= 10 && value.toInt() != 10) {
                table.edit();
                table.setValue(unit, 10);
                table.post();
            }
        }
        // The commit stands after the loop, so an error on any row leaves before it is reached and
        // the rows already posted are not committed by themselves.
        transaction.commit();
    });
    tblToUse.enableControls();
    // The rows were changed in the table underneath, so the view is read again first; only then is
    // the cursor, which the loop left at the end, put back on the bookmarked row.
    tblToUse.refresh();
    tblToUse.returnTo(standing);
}

std::span<const PluFieldRule> TfrmEcrPrgTEC1595PLU::Rules() const { return kPluRules; }

bool TfrmEcrPrgTEC1595PLU::DataCheck() { return CheckEveryRow(); }

void TfrmEcrPrgTEC1595PLU::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base class handles the row first, so the check that may refuse it sees the values as
    // they are about to be stored.
    TfrmBasePLU::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- templates ----------------------------------------------------------------------------------

TfrmEcrPrgTEC1595PLUTemplate::TfrmEcrPrgTEC1595PLUTemplate(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgTEC1595PLU(Owner, HostPanel)
{
    // The parent's constructor has set the screen up for PLUCode. This binds the code to the
    // template's field and passes the step that renews the next number after a delete.
    BindTemplateCode([this] { tblToUseAfterDelete(); });
    // Replaces the longer limit that the parent's constructor set for PLU codes.
    edtPLUCode->setMaxLength(10);
    if (MassCreate1)
        MassCreate1->setVisible(false);
}

void TfrmEcrPrgTEC1595PLUTemplate::FormShow()
{
    TfrmEcrPrgTEC1595PLU::FormShow();
    // Removing a tab moves the later ones down, so position 2 is removed again and again: six tabs
    // take four rounds, two tabs none.
    while (tcPages->tabs()->count() > 2)
        tcPages->tabs()->removeTab(2);
    // This needs the open table, so it follows the parent's FormShow. The move to the first row
    // comes last, so the screen starts there wherever the cursor stood before.
    tblToUseAfterDelete();
    tblToUse.first();
}

QList<kit::GridColumn> TfrmEcrPrgTEC1595PLUTemplate::GridColumns() const
{
    return tec1595screens::WithStampsReadOnly(PluGridColumns(kTemplateGridOrder, kFlagColumns));
}

std::span<const PluFieldRule> TfrmEcrPrgTEC1595PLUTemplate::Rules() const { return kTemplateRules; }

// The call is the same as the parent's; the check differs through the overridden Rules,
// RefreshesClasses and SearchesDuplicates.
bool TfrmEcrPrgTEC1595PLUTemplate::DataCheck() { return CheckEveryRow(); }

// The next template takes the number after the last one; 1 on an empty table.
void TfrmEcrPrgTEC1595PLUTemplate::tblToUseAfterDelete()
{
    // The number is kept in a static member of the table class, not in this screen, so it must be
    // renewed whenever the last template changes. If 7 is deleted and 6 is now the last, the next
    // template is 7 again.
    tEcrPrgTEC1595PLUTemplate::NextTemplateCode = NextTemplateNumber();
}
