/*
 * Builds the department screen and puts a check in front of every post. The constructor lays out
 * two pages of edits, lists and check boxes, each tied to dsToUse by a field name. FormShow then
 * gives tblToUse its table, lets the base show the screen and sets the grid's columns. The fields
 * on the pages and those in the grid are separate lists, so a new setting has to be added to both
 * if it is to appear in both.
 */
#include "registers/casio6500/screens/tfrmdept.h"

#include "registers/casio/screens/casioscreenkit.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A box of "Page 2": its caption, field and the values it stores ticked and clear.
struct DeptCheck {
    const char* caption;
    const char* field;
    int ticked;
    int clear;
};

// The order here is the order on the page and in checks, and the number of rows decides how the
// boxes spread over the columns. A box with 0 as its ticked value works in reverse: ticking
// "Enable in RF/Reg Mode" stores 0 and clearing it stores 1. "Multiple Validation" is stored the
// same way.
constexpr DeptCheck kChecks[] = {
    {"Enable in RF/Reg Mode", "RF_RegMode", 0, 1},
    {"Enable in Reg 2 Mode", "Reg2Mode", 0, 2},
    {"Enable in Reg 1 Mode", "Reg1Mode", 0, 4},
    {"HASH", "Hash", 4, 0},
    {"Enable Negative Price", "NegativePrice", 2, 0},
    {"Enable Zero Unit Price", "ZeroPrice1", 1, 0},
    {"Taxable 1", "Taxable1", 1, 0},
    {"Taxable 2", "Taxable2", 2, 0},
    {"Taxable 3", "Taxable3", 4, 0},
    {"Taxable 4", "Taxable4", 8, 0},
    {"Food Stamp", "FoodStamp", 16, 0},
    {"Open PLU", "OpenPLU", 4, 0},
    {"Commission 1", "Commission1", 1, 0},
    {"Commission 2", "Commission2", 2, 0},
    {"Multiple Validation", "MultipleValidate", 0, 1},
    {"Print Price Difference", "PrintSavings", 2, 0},
    {"Send To Printer 1", "PrintTo1", 1, 0},
    {"Send To Printer 2", "PrintTo2", 2, 0},
    {"Send To Printer 3", "PrintTo3", 4, 0},
};

// Uses the field name as the heading too, so the grid shows the table's own column names.
kit::GridColumn column(const char* field, int width)
{
    return kit::GridColumn::text(QLatin1String(field), QLatin1String(field), width);
}

}  // namespace

TfrmEcrPrgCasio6500Dept::TfrmEcrPrgCasio6500Dept(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetailTab(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Department"));
    auto* page1 = new QWidget;
    // A layout constructed with a widget installs itself there and belongs to it, so the pointer
    // is not kept.
    new QHBoxLayout(page1);
    PageControl1->addTab(page1, QStringLiteral("Page 1"));
    const QList<QWidget*> first = addDetailColumns(page1, 3);
    edtDeptNumber = addLabelledEdit(first[0], QStringLiteral("Dept Number"), &dsToUse, QStringLiteral("DeptNumber"));
    edtDescription = addLabelledEdit(first[0], QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    // In each list entry the text before the tab is the caption and the text after it is the value
    // that goes with it.
    addLabelledList(first[0], QStringLiteral("Receipt Type"), &dsToUse, QStringLiteral("ReceiptType"),
                    {"Normal Receipt\t0", "Single Item Receipt\t1"});
    addLabelledList(first[0], QStringLiteral("Item Type"), &dsToUse, QStringLiteral("ItemType"),
                    {"Normal\t0", "Condiment\t1", "Preparation\t2"});
    cbScaleEntry = addLabelledList(first[0], QStringLiteral("Registration Status"), &dsToUse, QStringLiteral("ScaleEntry"),
                                   {"Prohibit Scale Entry\t0", "Electronic Entry Only\t1", "Electronic/Manual Entry\t2"});
    addLabelledEdit(first[1], QStringLiteral("Low Limit"), &dsToUse, QStringLiteral("LALO"));
    addLabelledEdit(first[1], QStringLiteral("Condiment/Prep Count"), &dsToUse, QStringLiteral("PrepCount"));
    addLabelledEdit(first[1], QStringLiteral("Group Link"), &dsToUse, QStringLiteral("Group1"));
    addLabelledEdit(first[1], QStringLiteral("Unit Qty/Wt"), &dsToUse, QStringLiteral("UnitQuantity"));
    edtPrice1 = addLabelledEdit(first[1], QStringLiteral("Unit Price"), &dsToUse, QStringLiteral("Price1"));
    addLabelledEdit(first[2], QStringLiteral("High Limit"), &dsToUse, QStringLiteral("HALO"));
    addLabelledEdit(first[2], QStringLiteral("Bon receipt"), &dsToUse, QStringLiteral("BonReceipt"));
    addLabelledEdit(first[2], QStringLiteral("Dept Link"), &dsToUse, QStringLiteral("DeptLink"));
    addLabelledEdit(first[2], QStringLiteral("Number Order"), &dsToUse, QStringLiteral("NumberOrder"));

    auto* page2 = new QWidget;
    new QHBoxLayout(page2);
    PageControl1->addTab(page2, QStringLiteral("Page 2"));
    const QList<QWidget*> second = addDetailColumns(page2, 4);
    addLabelledList(second[0], QStringLiteral("Print Color"), &dsToUse, QStringLiteral("PrintColor"),
                    {"Black/Normal\t0", "Red/Reverse\t1"});
    // Spreads the boxes over the four columns in order, by integer division. With 19 rows, n from
    // 0 to 4 gives column 0 (4 * 4 / 19 = 0), 5 to 9 column 1, 10 to 14 column 2 and 15 to 18
    // column 3 (18 * 4 / 19 = 3). As n stays below the row count, the index cannot reach 4. The
    // first column's boxes come after the "Print Color" list.
    int n = 0;
    for (const DeptCheck& check : kChecks) {
        kit::DbCheckBox* box =
            addFieldCheckBox(second[n++ * 4 / int(std::size(kChecks))], QLatin1String(check.caption), &dsToUse,
                             QLatin1String(check.field));
        box->setValues(check.ticked, check.clear);
        checks << box;
    }
}

void TfrmEcrPrgCasio6500Dept::FormShow()
{
    // The table is chosen before the base's FormShow, so the base already works with the right
    // one; the columns are set after it, so these are the ones that stay.
    PointAtCasioTable(tblToUse);
    TfrmBaseMaintGridDetailTab::FormShow();
    grdData->setColumns(GridColumns());
    btnCopy->hide();
    PageControl1->setCurrentIndex(0);
}

void TfrmEcrPrgCasio6500Dept::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base handler goes first, so the check judges the row as that handler leaves it.
    TfrmBaseMaintGridDetailTab::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// The register's settings by the names the file gives them; the columns the department
// table does not have (ZeroPrice, GroupLink, UnitPrice) are not shown.
QList<kit::GridColumn> TfrmEcrPrgCasio6500Dept::GridColumns()
{
    QList<kit::GridColumn> columns{column("DeptNumber", 10), column("Description", 16), column("Price1", 10),
                                   column("Group1", 6)};
    // The heading is the field name, so the width is its length plus one: 5 for "Hash", 14 for
    // "NegativePrice". Some fields bound on the pages, such as PrepCount and ItemType, have no
    // column here.
    for (const char* field : {"RF_RegMode", "Reg2Mode", "Reg1Mode", "Taxable1", "Taxable2", "Taxable3", "Taxable4",
                              "FoodStamp", "NegativePrice", "Hash", "ScaleEntry", "HALO", "LALO", "PrintSavings",
                              "OpenPLU", "Commission1", "Commission2", "DeptLink", "UnitQuantity", "BonReceipt",
                              "PrintColor", "PrintTo1", "PrintTo2", "PrintTo3"})
        columns << column(field, int(qstrlen(field)) + 1);
    columns << kit::GridColumn::text(QStringLiteral("DtModified"), QStringLiteral("DtModified"), 18, true)
            << kit::GridColumn::text(QStringLiteral("DtDeleted"), QStringLiteral("DtDeleted"), 18, true)
            << kit::GridColumn::text(QStringLiteral("DtAdded"), QStringLiteral("DtAdded"), 18, true)
            << column("Changed", 8);
    return columns;
}
