/*
 * Builds the PLU editing screen and keeps its lists, pages and record count in step with the
 * register's tables. The constructor binds the boxes to fields of the shared table tblToUse but
 * leaves the lookup lists empty; FormShow fills them, points the table at its file, lets the base
 * show itself, then sets grid columns, tabs and masks and matches the count to the allocation.
 * Values are checked twice: tblToUseBeforePost refuses a bad record as it is posted, and DataCheck
 * goes over the whole table. Virtual methods let a derived screen swap the columns and skip the
 * allocation.
 */
#include "registers/casio8500/screens/tfrmplu.h"

#include "engine/ecrprg.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/tableerror.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio/screens/casioscreenkit.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrminvtitems.h"
#include "shell/programstate.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>
#include <QToolButton>

namespace {

const QString kCasioPluCode = QStringLiteral("PLUCode");
// Up to four digits, then optionally a point and up to two decimals, so the longest price that can
// be typed, 9999.99, is also the top of the Price1 rule.
const QString kCasioPriceMask = QStringLiteral("*4[#][.*2[#]]");

// The register keeps five-digit codes, two-digit departments and prices to 9,999.99.
constexpr PluFieldRule kCasioPluRules[] = {
    {"PLUCode", PluFieldRule::TypeRange, 1, 99999, "PLU"},
    {"DeptNumber", PluFieldRule::Range, 1, 99, "1 to 99"},
    {"Price1", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},
};

// The text before the tab is shown and the number after it is stored. Stored values start at 1, so
// "T/S 2" is stored as 3, not 2.
const QStringList kCasioTaxEntries{"Non Tax\t1", "T/S 1\t2", "T/S 2\t3", "T/S 3\t4",
                                   "T/S 4\t5",   "T/S 5\t6", "T/S 6\t7", "T/S 7\t8"};

// casioColumns shows the fields named here as check boxes; a further yes/no column in the grid
// needs its field name added here.
const char* const kCasioPluFlags[] = {"OnSale"};

QList<kit::GridColumn> casioColumns(std::initializer_list<std::pair<const char*, std::pair<int, const char*>>> cols)
{
    QList<kit::GridColumn> columns;
    // The test for "Desc" looks at the end of the field name: "UserGroup1Desc" becomes read-only,
    // while "Description" ends differently and stays editable.
    for (const auto& [field, look] : cols) {
        // a class's description is its class's, the date modified the post's own stamp
        const bool readOnly = QLatin1String(field).endsWith(QLatin1String("Desc")) || qstrcmp(field, "DtModified") == 0;
        kit::GridColumn column =
            kit::GridColumn::text(QLatin1String(field), QLatin1String(look.second), look.first, readOnly);
        for (const char* flag : kCasioPluFlags)
            if (qstrcmp(flag, field) == 0)
                column.kind = kit::GridColumn::Kind::CheckBox;
        columns << column;
    }
    return columns;
}

// A page of `columns` columns side by side in the tab control's client area.
QWidget* addCasioPage(QWidget* host, int columns, QList<QWidget*>& into)
{
    QWidget* page = CasioColumnArea(host);
    host->layout()->addWidget(page);
    // The list is replaced, not extended, so the constructor can reuse one variable for "Polling
    // 2" and then "Polling 3". Boxes meant for a page must be added before the next call.
    into = addDetailColumns(page, columns);
    // Pages start hidden; tcPagesChange shows the one that belongs to the chosen tab.
    page->hide();
    return page;
}

}  // namespace

TfrmEcrPrgCasio8500Plu::TfrmEcrPrgCasio8500Plu(QWidget* Owner, QWidget* HostPanel) : TfrmBasePLU(Owner, HostPanel)
{
    // "Polling 1": the base's code, description, price and classes, then two more columns.
    {
        const auto [firstForm, second, third] = SplitIntoThreeColumns(pnlPage0);
        wwDBComboBox1 = addLabelledList(firstForm, QStringLiteral("Receipt Type"), &dsToUse, QStringLiteral("ReceiptType"),
                                    {"Normal Item\t0", "Single Item\t3"});
        wwDBComboBox2 = addLabelledList(firstForm, QStringLiteral("Item Type"), &dsToUse, QStringLiteral("ItemType"),
                                    {"Normal\t0", "Condiment\t1", "Preparation\t2"});
        // Lists created with no entries here get them from buildLookups each time the screen is
        // shown, since the names come from tables that can change.
        cbGroup = addLabelledList(second, QStringLiteral("Group"), &dsToUse, QStringLiteral("Group1"), {});
        cbDept = addLabelledList(second, QStringLiteral("Department"), &dsToUse, QStringLiteral("DeptNumber"), {});
        cbSubDept = addLabelledList(second, QStringLiteral("Sub-Dept"), &dsToUse, QStringLiteral("SubDept"), {});
        cbTaxStatus = addLabelledList(second, QStringLiteral("Taxable Status"), &dsToUse, QStringLiteral("TaxStatus"),
                                      kCasioTaxEntries);
        wwDBComboBox7 = addLabelledList(second, QStringLiteral("Selective Item"), &dsToUse, QStringLiteral("SelectItem"),
                                        {"None\t0", "SI/S 1\t1", "SI/S 2\t2", "SI/S 1 & 2\t3"});
        wwDBEdit5 = addLabelledEdit(third, QStringLiteral("Random"), &dsToUse, QStringLiteral("RandomCode"));
        wwDBEdit6 = addLabelledEdit(third, QStringLiteral("Number of Bon"), &dsToUse, QStringLiteral("DblBon"));
        cbOrderChar = addLabelledList(third, QStringLiteral("Order Char Link"), &dsToUse, QStringLiteral("OrderCharLink"), {});
        cbSetMenuLink = addLabelledList(third, QStringLiteral("Set Menu Link"), &dsToUse, QStringLiteral("SetMenuTable"), {});
        edtTareTable = addLabelledEdit(third, QStringLiteral("Tare Table"), &dsToUse, QStringLiteral("TareTable"));
        DBCheckBox17 = addFieldCheckBox(third, QStringLiteral("Scalable Item"), &dsToUse, QStringLiteral("Scalable"));
    }

    // "Polling 2"
    QList<QWidget*> page;
    pnlPage1 = addCasioPage(tcPages->clientArea(), 3, page);
    addLabelledEdit(page[0], QStringLiteral("Minimum Stock"), &dsToUse, QStringLiteral("MinStock"));
    addLabelledEdit(page[0], QStringLiteral("Halo"), &dsToUse, QStringLiteral("Halo"));
    addLabelledEdit(page[0], QStringLiteral("Lalo"), &dsToUse, QStringLiteral("Lalo"));
    addLabelledEdit(page[0], QStringLiteral("Unit Stock"), &dsToUse, QStringLiteral("Stock"));
    // The order matters: cbLists[0] is bound to ListLink1 and cbLists[3] to ListLink4. All four
    // must be in the list before buildLookups runs, as it fills whatever cbLists holds.
    for (int n = 1; n <= 4; ++n)
        cbLists << addLabelledList(page[0], QStringLiteral("List Link %1").arg(n), &dsToUse,
                                   QStringLiteral("ListLink%1").arg(n), {});
    wwDBComboBox13 = addLabelledList(page[1], QStringLiteral("Multiple VLD"), &dsToUse, QStringLiteral("MultipleVLD"),
                                     {"N Repeat\t0", "Once\t1"});
    wwDBComboBox14 = addLabelledList(page[1], QStringLiteral("Order Color"), &dsToUse, QStringLiteral("PrintColor"),
                                     {"Black\t0", "Red\t1"});
    // Each pair is the caption shown and the field stored. They differ in places, such as "Zero
    // Unit Price" for ZeroPrice1, so a caption can be reworded without touching the field.
    const std::pair<const char*, const char*> flags[] = {
        {"Zero Unit Price", "ZeroPrice1"},   {"Use Main Item Amt Only", "UseMainAmt"},
        {"Use Premium Item of Set", "UsePremium"}, {"Open PLU", "OpenPLU"},
        {"Full Hash Item", "FullHash"},      {"Negative Price", "NegativePrice"},
        {"Hash Item", "Hash"}};
    for (const auto& [caption, field] : flags)
        addFieldCheckBox(page[1], QLatin1String(caption), &dsToUse, QLatin1String(field));
    for (int n = 1; n <= 7; ++n)
        addFieldCheckBox(page[2], QStringLiteral("Order Print %1").arg(n), &dsToUse, QStringLiteral("OrderPrint%1").arg(n));
    addFieldCheckBox(page[2], QStringLiteral("Commission 1"), &dsToUse, QStringLiteral("Commission1"));
    addFieldCheckBox(page[2], QStringLiteral("Commission 2"), &dsToUse, QStringLiteral("Commission2"));
    addFieldCheckBox(page[2], QStringLiteral("Continuous Scale"), &dsToUse, QStringLiteral("ContScale"));

    // "Polling 3": what only the PC keeps
    pnlOtherPrgs = addCasioPage(tcPages->clientArea(), 3, page);
    cbxScanCode = addFieldCheckBox(page[0], QStringLiteral("Link PLU Scan Code"), &dsToUse, QStringLiteral("ScanPLU"));
    edtScanCode = addLabelledEdit(page[0], QStringLiteral("Scan Code"), &dsToUse, QStringLiteral("ScanCode"));
    cbxShiftPlu = addFieldCheckBox(page[1], QStringLiteral("Shift PLU"), &dsToUse, QStringLiteral("ShiftPLU"));
    // The prices sit in a panel of their own so that cbxShiftPluClick can enable or disable them
    // together; disabling a parent widget disables its children.
    pnlShiftPLU = CasioColumnArea(page[1]);
    formIn(page[1])->addRow(pnlShiftPLU);
    // Starts at 2 because Price1 already has its box, edtPrice1, on the first page.
    for (int n = 2; n <= 8; ++n)
        addLabelledEdit(pnlShiftPLU, QStringLiteral("Price %1").arg(n), &dsToUse, QStringLiteral("Price%1").arg(n));
    cbxPlu2nd = addFieldCheckBox(page[2], QStringLiteral("PLU 2nd At"), &dsToUse, QStringLiteral("PLU2ndAt"));
    pnlPlu2ndAt = CasioColumnArea(page[2]);
    formIn(page[2])->addRow(pnlPlu2ndAt);
    cbPlu2ndAtGroup = addLabelledList(pnlPlu2ndAt, QStringLiteral("Group Link"), &dsToUse, QStringLiteral("PLU2ndAtGroup"), {});
    cbPlu2ndAtDept = addLabelledList(pnlPlu2ndAt, QStringLiteral("Dept Link"), &dsToUse, QStringLiteral("PLU2ndAtDept"), {});
    cbPlu2ndAtSubDept =
        addLabelledList(pnlPlu2ndAt, QStringLiteral("Sub Dept Link"), &dsToUse, QStringLiteral("PLU2ndAtSubDept"), {});
    cbPlu2ndAtTax =
        addLabelledList(pnlPlu2ndAt, QStringLiteral("Taxable Status"), &dsToUse, QStringLiteral("PLU2ndAtTaxStatus"), kCasioTaxEntries);
    addLabelledEdit(pnlPlu2ndAt, QStringLiteral("Unit Stock"), &dsToUse, QStringLiteral("PLU2ndAtZeroStock"));
    // The cast gives the braced list one element type. edtScanCode is a kit::DbEdit pointer and
    // the panels are QWidget pointers, and the loop would not compile with both.
    for (QWidget* pc : {static_cast<QWidget*>(edtScanCode), pnlShiftPLU, pnlPlu2ndAt})
        markPcOnly(pc);

    // toggled is sent for changes made by code as well as by clicks, so the dependent boxes also
    // follow when the check box changes without the user touching it. It is not sent when the
    // state stays the same, which is why FormShow calls the three handlers itself.
    connect(cbxScanCode, &QCheckBox::toggled, this, [this] { cbxScanCodeClick(); });
    connect(cbxShiftPlu, &QCheckBox::toggled, this, [this] { cbxShiftPluClick(); });
    connect(cbxPlu2nd, &QCheckBox::toggled, this, [this] { cbxPlu2ndClick(); });
    connect(tcPages, &kit::TabControl::currentChanged, this, [this](int index) { tcPagesChange(index); });

    // the register keeps as many PLUs as its allocation grants: the count follows it
    wwDBNavigator1->keepRows();

    AddToolsMenu(QStringLiteral("Item Update"), QStringLiteral("Template Update"), QStringLiteral("Verify"));
}

// Each list from the machine's own table; one that cannot be read is left with its leading
// entry, and the screen goes on.
void TfrmEcrPrgCasio8500Plu::buildLookups()
{
    struct Lookup {
        const char* file;
        const char* className;
        const char* key;
        const char* text;
        QStringList head;
        QList<kit::DbComboBox*> boxes;
    };
    // Each row gives the table's name for messages, its class, the key and text fields, the
    // leading entries and the boxes to fill. Group and Pulldown Group lead with an entry for 0,
    // meaning no link. Department has none, in line with its rule of 1 to 99.
    const Lookup lookups[] = {
        {"Group", "tEcrPrgCasio8500Group", "GroupNumber", "Description", {QStringLiteral(" \t0")}, {cbGroup, cbPlu2ndAtGroup}},
        {"Pulldown Group", "tEcrPrgCasio8500PulldownGroup", "PdNumber", "Description", {QStringLiteral("None\t0")}, cbLists},
        {"Department", "tEcrPrgCasio8500Dept", "DeptNumber", "Description", {}, {cbDept, cbPlu2ndAtDept}},
        {"Sub Department", "tEcrPrgCasio8500SubDept", "SubDeptNumber", "Description", {}, {cbSubDept, cbPlu2ndAtSubDept}},
        {"Set Menu", "tEcrPrgCasio8500SetMenuTable", "SetTableNumber", "Description", {}, {cbSetMenuLink}},
        {"Order Character", "tEcrPrgCasio8500OrderChar", "RecNumber", "OrderChar", {}, {cbOrderChar}},
    };
    for (const Lookup& lookup : lookups) {
        QStringList items = lookup.head;
        try {
            // Entries are appended only once the read has returned, so a read that throws leaves
            // just the leading entries: "None" for the list links, nothing at all for departments.
            items += ReadProgramLookup(QLatin1String(lookup.className), QLatin1String(lookup.key),
                                       QLatin1String(lookup.text))
                         .items;
        } catch (const std::exception&) {
            // The exception ends here, so the remaining tables are still read and each one that
            // fails gets its own message.
            platform::showMessage(QStringLiteral("Error Opening the %1 table").arg(QLatin1String(lookup.file)));
        }
        // Runs after a failed read too, so a box does not keep entries from an earlier showing.
        for (kit::DbComboBox* box : lookup.boxes)
            box->setItems(items);
    }
}

void TfrmEcrPrgCasio8500Plu::FormShow()
{
    buildLookups();
    // The table must be pointed at its file before the base's FormShow below works with it.
    // Without a current program it is left as it stands.
    if (CurrentEcrPrg)
        PointAtCasioTable(tblToUse);
    TfrmBasePLU::FormShow();
    // GridColumns is virtual, so it is called here and not in the constructor, where a derived
    // screen's override would not be reached yet.
    grdData->setColumns(GridColumns());
    // The inventory pages and the tabs are made on the first showing only; without this test each
    // further showing would add the seven tabs again.
    if (!InvtItems) {
        InvtItems = new TfrmInvtItems(tcPages->clientArea());
        for (const char* tab : {"Polling 1", "Polling 2", "Polling 3", "General", "Current Status", "Reorder", "History"})
            tcPages->addTab(QLatin1String(tab));
    }
    tcPages->setCurrentIndex(0);
    // Called directly so that the right page is visible even when tab 0 was already current and no
    // change is signalled. It comes after InvtItems is made, so that those pages are hidden as
    // well.
    tcPagesChange(0);
    // The masks limit what can be typed, the rules what can be stored. Five digits fit the top
    // code 99999, but 0 also passes the mask and is left to the rule of 1 to 99,999.
    SetFieldMask(kCasioPluCode, QStringLiteral("*5[#]"), true, true, grdData, edtPLUCode);
    SetFieldMask(QStringLiteral("Price1"), kCasioPriceMask, true, true, grdData, edtPrice1);
    SetFieldMask(QStringLiteral("TareTable"), QStringLiteral("*1[#]"), true, true, grdData, edtTareTable);
    SetFieldMask(QStringLiteral("RandomCode"), QStringLiteral("*6[#]"), true, true, grdData, wwDBEdit5);
    SetFieldMask(QStringLiteral("DblBon"), QStringLiteral("*2[#]"), true, true, grdData, wwDBEdit6);
    // A copied PLU would be one more record than the allocation accounts for, so copying is
    // switched off along with inserting and deleting.
    btnCopy->setEnabled(false);
    btnCopy->hide();
    // Sets the starting state of the dependent boxes, since a check box that has not changed sends
    // no signal.
    cbxScanCodeClick();
    cbxShiftPluClick();
    cbxPlu2ndClick();
    // Comes after the base's FormShow because the count can be matched only on an open table. A
    // screen whose MatchesAllocation is false is never asked about its count.
    if (MatchesAllocation() && tblToUse.isOpen())
        matchAllocation();
    fitDetailPanel();
}

void TfrmEcrPrgCasio8500Plu::matchAllocation()
{
    // Kept in the member, which stays empty when the allocation table has no row for the PLU file;
    // then no question is asked and the records stay as they are.
    AllocatedCount = Casio8500AllocatedCount(*CurrentEcrPrg);
    // The first text is asked when there are too few records, the second when there are too many.
    // The function at the end fills in each record that is created.
    MatchAllocation(tblToUse, AllocatedCount,
                    {QStringLiteral("You are allocated for more PLU records than exit.  Do you want \n"
                                    "to create the additional records?"),
                     QStringLiteral("Record count exceeds Allocation Count!  Remove additional \nrecords?")},
                    [](kit::DataTable& table, int n) {
                        // The number serves as both code and name: 3 gives code 3 and "PLU0003".
                        // Padding only lengthens, so 12345 gives "PLU12345" uncut.
                        table.setValue(kCasioPluCode, double(n));
                        table.setValue(QStringLiteral("Description"),
                                       QStringLiteral("PLU") + QString::number(n).rightJustified(4, QLatin1Char('0')));
                    });
}

void TfrmEcrPrgCasio8500Plu::tcPagesChange(int index)
{
    // At most one of the three polling pages is visible; from index 3 on all of them are hidden
    // and the inventory pages take the space.
    pnlPage0->setVisible(index == 0);
    pnlPage1->setVisible(index == 1);
    pnlOtherPrgs->setVisible(index == 2);
    // InvtItems is null until FormShow makes it, while this handler is connected from the
    // constructor on.
    if (InvtItems) {
        InvtItems->setVisible(index >= 3 && index <= 6);
        // Tabs 3 to 6 share one widget whose pages count from 1: "General" at index 3 shows page
        // 1, "History" at index 6 shows page 4.
        if (index >= 3 && index <= 6)
            InvtItems->showPage(index - 2);
    }
}

// This and the two handlers below only enable or disable. Unticking a box does not clear what was
// entered in the boxes it governs.
void TfrmEcrPrgCasio8500Plu::cbxScanCodeClick() { edtScanCode->setEnabled(cbxScanCode->isChecked()); }
void TfrmEcrPrgCasio8500Plu::cbxShiftPluClick() { pnlShiftPLU->setEnabled(cbxShiftPlu->isChecked()); }
void TfrmEcrPrgCasio8500Plu::cbxPlu2ndClick() { pnlPlu2ndAt->setEnabled(cbxPlu2nd->isChecked()); }

void TfrmEcrPrgCasio8500Plu::MassCreate1Click()
{
    // The function runs for a PLU being updated and sets its name from its code, so code 100
    // becomes "PLU 100", with a space and no padding, unlike the names matchAllocation gives.
    UpdateFromTemplate(QStringLiteral("tEcrPrgCasio8500PLUTemplate"), [this](qint64 code) {
        tblToUse.setValue(QStringLiteral("Description"), QStringLiteral("PLU ") + QString::number(code));
    });
}

void TfrmEcrPrgCasio8500Plu::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base goes first, so the refusal below judges the record as the base leaves it. A refusal
    // throws, which stops the post and leaves the stored record unchanged.
    TfrmBasePLU::tblToUseBeforePost(DataSet);
    // templates have no record of their own: Template Update refuses what does not fit
    if (MatchesAllocation())
        RefuseRowTheRegisterCannotHold(DataSet);
}

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const PluFieldRule> TfrmEcrPrgCasio8500Plu::Rules() const { return kCasioPluRules; }

// The whole table, whatever filter the user set.
bool TfrmEcrPrgCasio8500Plu::DataCheck()
{
    // With a filter on one department, bad values in the others would go unnoticed. The filter is
    // not put back afterwards, and a failed check leaves the table on the bad row.
    tblToUse.clearFilter();
    return CheckEveryRow();
}

QList<kit::GridColumn> TfrmEcrPrgCasio8500Plu::GridColumns() const
{
    // Each entry is field, width in characters and title. A width must be at least the title's
    // length: "Class 1 Description" has 19 characters and gets 19. casioColumns decides from the
    // field name which columns are read-only or check boxes.
    return casioColumns({{"PLUCode", {15, "PLU Code"}},
                         {"Description", {16, "Description"}},
                         {"DeptNumber", {11, "Dept Number"}},
                         {"Price1", {10, "Price"}},
                         {"UserGroup1", {10, "Class 1"}},
                         {"UserGroup2", {10, "Class 2"}},
                         {"UserGroup3", {10, "Class 3"}},
                         {"UserGroup1Desc", {19, "Class 1 Description"}},
                         {"UserGroup2Desc", {19, "Class 2 Description"}},
                         {"UserGroup3Desc", {19, "Class 3 Description"}},
                         {"OnSale", {7, "On Sale"}},
                         {"SalePrice", {10, "Sale Price"}},
                         {"DtModified", {18, "Date Modified"}}});
}
