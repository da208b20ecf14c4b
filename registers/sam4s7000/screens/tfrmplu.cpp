/*
 * Builds the PLU editing screen on top of TfrmBasePLU, adding its own boxes, lists, grid columns
 * and check limits. The constructor creates and binds the controls but leaves the lists empty;
 * FormShow then fills them, points the table at the machine's program table, and sets up grid,
 * tabs and masks. Filling the lists also keeps three lookup table names, which the ellipsis
 * buttons later use to pick a record into the current PLU. Limits are enforced twice: at each post
 * through tblToUseBeforePost, and over the rows through DataCheck, which works from the rules
 * returned by Rules.
 */
#include "registers/sam4s7000/screens/tfrmplu.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/tabcontrol.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/maint/tfrminvtitems.h"
#include "shell/programstate.h"

#include <QFormLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace sam4splu {

// The data check's tests in its order; the texts are the ranges the check names.
constexpr PluFieldRule kPluRules[] = {
    {"PLUCode", PluFieldRule::Range, 1, 99999999999999.0, "0 to 99,999,999,999,999"},
    {"Number", PluFieldRule::Range, 0, 999999, "0 to 999999"},
    {"Group1", PluFieldRule::Range, 0, 99, "0 to 99"},
    {"StatusGroup", PluFieldRule::Range, 1, 9999, "1 to 9,999"},
    {"LinkWLU", PluFieldRule::Range, 0, 999, "0 to 999"},
    {"Count", PluFieldRule::Range, 0, 999, "0 to 999"},
    {"RecipeTable", PluFieldRule::Range, 0, 999, "0 to 999"},
    {"Inactive", PluFieldRule::Bool},
    {"Preset", PluFieldRule::Bool},
    {"Override", PluFieldRule::Bool},
    {"Price1", PluFieldRule::Range, 0, 999999.99, "0 to 999,999.00"},
    {"PriceLevel1", PluFieldRule::Range, 0, 20, "0 to 20"},
    {"Price2", PluFieldRule::Range, 0, 999999.99, "0 to 999,999.00"},
    {"PriceLevel2", PluFieldRule::Range, 0, 20, "0 to 20"},
    {"Price3", PluFieldRule::Range, 0, 999999.99, "0 to 999,999.00"},
    {"PriceLevel3", PluFieldRule::Range, 0, 20, "0 to 20"},
    {"Price4", PluFieldRule::Range, 0, 999999.99, "0 to 999,999.00"},
    {"PriceLevel4", PluFieldRule::Range, 0, 20, "0 to 20"},
    {"Stock", PluFieldRule::Range, -999999.99, 999999.99, "-999,999.99 to 999,999.99"},
    {"MinStock", PluFieldRule::Range, -999999.99, 999999.99, "-999,999.99 to 999,999.99"},
};

// Order of the grid's columns. "Number" has to stay first, because FormShow makes only the first
// column read-only, and only when it is "Number".
const char* const kGridOrder[] = {
    "Number", "PLUCode", "Description", "Group1", "StatusGroup", "LinkWLU", "Count", "RecipeTable", "Inactive",
    "Preset", "Override", "Price1", "PriceLevel1", "Price2", "PriceLevel2", "Price3", "PriceLevel3", "Price4",
    "PriceLevel4", "DtModified", "DtDeleted", "DtAdded", "UserGroup1", "UserGroup1Desc", "UserGroup2",
    "UserGroup2Desc", "UserGroup3", "UserGroup3Desc", "OnSale", "SalePrice", "Changed", "Stock", "MinStock"};
const char* const kCheckColumns[] = {"Inactive", "Preset", "Override", "OnSale", "Changed"};

// The items of the machine's `prgClass` table, "N/A" = 0 first; `failure` is said when the
// table cannot be made, and the list keeps "N/A" only. Returns the table's name.
QString fillList(kit::DbComboBox* box, const char* prgClass, const char* key, const char* failure)
{
    // Items are display text, a tab, then the stored value, so a field holding 0 shows as "N/A".
    // The same entry heads the list whether or not the lookup succeeds.
    const QStringList none{QStringLiteral("N/A\t0")};
    try {
        // The key names the column whose value is stored: with "DeptNumber", a status group FOOD
        // numbered 1 becomes "FOOD", tab, "1".
        const ProgramLookup lookup = ReadProgramLookup(QLatin1String(prgClass), QLatin1String(key));
        box->setItems(none + lookup.items);
        return lookup.tableName;
    } catch (const std::exception&) {
        box->setItems(none);
        platform::showMessage(QLatin1String(failure));
        return {};
    }
}

}  // namespace sam4splu

using namespace sam4splu;

TfrmEcrPrgSam4s7000PLU::TfrmEcrPrgSam4s7000PLU(QWidget* Owner, QWidget* HostPanel) : TfrmBasePLU(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("PLU"));
    // Fourteen characters match the largest code in kPluRules, 99999999999999, which is fourteen
    // nines.
    edtPLUCode->setMaxLength(14);
    // The base class made this caption; it is changed because three more prices follow on the
    // second page. If the layout or label is not found, the caption stays as it was.
    if (auto* form = qobject_cast<QFormLayout*>(pnlPage0->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(edtPrice1)))
            label->setText(QStringLiteral("Price 1"));
    const QList<QWidget*> columns = addDetailColumns(pnlPage0, 2);
    edtNumber = addLabelledEdit(columns[0], QStringLiteral("Number"), &dsToUse, QStringLiteral("Number"), true);
    edtNumber->setEnabled(false);
    // The lists start with no items; fillLookups supplies them each time the form is shown.
    cbGroup = addLabelledList(columns[0], QStringLiteral("Group"), &dsToUse, QStringLiteral("Group1"), {});
    cbStatusGroup = addLabelledList(columns[0], QStringLiteral("Status Group"), &dsToUse, QStringLiteral("StatusGroup"), {});
    cbLinkWLU = addLabelledList(columns[0], QStringLiteral("Link WLU"), &dsToUse, QStringLiteral("LinkWLU"), {});
    addLabelledEdit(columns[1], QStringLiteral("Count"), &dsToUse, QStringLiteral("Count"));
    cbRecipeTable = addLabelledList(columns[1], QStringLiteral("Recipe"), &dsToUse, QStringLiteral("RecipeTable"), {});
    addLabelledEdit(columns[1], QStringLiteral("Price Level 1"), &dsToUse, QStringLiteral("PriceLevel1"));
    for (const char* flag : {"Inactive", "Preset", "Override"})
        addFieldCheckBox(columns[1], QLatin1String(flag), &dsToUse, QLatin1String(flag));
    // Only these three get a button, matching the three ellipsisClicked connections below. The
    // group list has no picker, so its table name is not kept either.
    for (kit::DbComboBox* picked : {cbStatusGroup, cbLinkWLU, cbRecipeTable})
        picked->setEllipsis(true);

    pnlPage1 = new QWidget(tcPages->clientArea());
    tcPages->clientArea()->layout()->addWidget(pnlPage1);
    new QVBoxLayout(pnlPage1);
    const QList<QWidget*> prices = addDetailColumns(pnlPage1, 2);
    // Price 1 and its level are on the first page, so the pairs here run from Price2/PriceLevel2
    // to Price4/PriceLevel4.
    for (int n = 2; n <= 4; ++n) {
        addLabelledEdit(prices[0], QStringLiteral("Price %1").arg(n), &dsToUse, QStringLiteral("Price%1").arg(n));
        addLabelledEdit(prices[1], QStringLiteral("Price Level %1").arg(n), &dsToUse, QStringLiteral("PriceLevel%1").arg(n));
    }
    addLabelledEdit(prices[0], QStringLiteral("Stock"), &dsToUse, QStringLiteral("Stock"));
    addLabelledEdit(prices[1], QStringLiteral("Minimum Stock"), &dsToUse, QStringLiteral("MinStock"));

    AddToolsMenu(QStringLiteral("Verify"));
    connect(tcPages, &kit::TabControl::currentChanged, this, [this](int index) { tcPagesChange(index); });
    connect(cbStatusGroup, &kit::DbComboBox::ellipsisClicked, this,
            [this] { kit::runGuarded([this] { cbStatusGroupDropDown(); }); });
    connect(cbLinkWLU, &kit::DbComboBox::ellipsisClicked, this, [this] { kit::runGuarded([this] { cbLinkWLUDropDown(); }); });
    connect(cbRecipeTable, &kit::DbComboBox::ellipsisClicked, this,
            [this] { kit::runGuarded([this] { cbRecipeTableDropDown(); }); });
    grdData->useCornerButton([this] { grdDataIButtonClick(); });
}

void TfrmEcrPrgSam4s7000PLU::fillLookups()
{
    // The returned name is dropped here, while the three calls below store theirs for the pickers.
    // A stored name is empty when its table could not be read.
    fillList(cbGroup, "tEcrPrgSam4s7000Group", "Number", "Error Opening the Group table");
    m_statusGroupTable = fillList(cbStatusGroup, "tEcrPrgSam4s7000PLUStatusGroup", "DeptNumber",
                                  "Error Opening the Status Group table");
    m_recipeTable = fillList(cbRecipeTable, "tEcrPrgSam4s7000Recipe", "Number", "Error Opening the Recipe Table");
    m_wluTable = fillList(cbLinkWLU, "tEcrPrgSam4s7000Wlu", "WluNumber", "Error Opening the WLU Table");
}

void TfrmEcrPrgSam4s7000PLU::FormShow()
{
    fillLookups();
    PointAtProgramTable(tblToUse);
    TfrmBasePLU::FormShow();
    // Opens the table only if it is still closed after the base class's FormShow.
    if (!tblToUse.isOpen())
        tblToUse.open();
    QList<kit::GridColumn> columns = PluGridColumns(kGridOrder, kCheckColumns);
    if (!columns.isEmpty() && columns.first().field == QLatin1String("Number"))
        columns.first().readOnly = true;   // the PLU's place, given by the file
    grdData->setColumns(columns);
    grdData->setMultiSelect(true);
    // Made once and kept for later showings. For a program other than "PLU" it stays null, and
    // tcPagesChange passes that null on. The client area is its Qt parent and deletes it.
    if (!InvtItems && CurrentEcrPrg && CurrentEcrPrg->GetPrgName() == QLatin1String("PLU")) {
        InvtItems = new TfrmInvtItems(tcPages->clientArea());
        InvtItems->hide();
    }
    // Tabs are added only to an empty bar, so showing the form again does not double them. Their
    // order fixes the indexes tcPagesChange receives: 0 and 1 for polling, 2 to 5 for inventory.
    if (tcPages->tabs()->count() == 0)
        for (const char* tab : {"Polling 1", "Polling 2", "General", "Current Status", "Reorder", "History"})
            tcPages->addTab(QLatin1String(tab));
    // The repeat counts in the whole-number masks agree with kPluRules: six digits for 999999,
    // fourteen for the code, three for 999, two for 99 and four for 9999. Change a mask and its
    // rule together.
    SetFieldMask(QStringLiteral("Number"), QStringLiteral("*6[#]"), true, true, grdData, edtNumber);
    SetFieldMask(QStringLiteral("PLUCode"), QStringLiteral("*14[#]"), true, true, grdData, edtPLUCode);
    const QString price = QStringLiteral("*6[#][.*2[#]]");
    // "1[#]" takes 1 and 10 to 19, "2[0]" takes 2 and 20, and the rest are single digits. That
    // gives 0 to 20, the range of the PriceLevel rules; 21 has no matching alternative.
    const QString level = QStringLiteral("{1[#],2[0],0,1,2,3,4,5,6,7,8,9}");
    for (int n = 1; n <= 4; ++n) {
        // Only the first price has a box held as a member, so the other three masks are given the
        // grid alone.
        SetFieldMask(QStringLiteral("Price%1").arg(n), price, true, true, grdData, n == 1 ? edtPrice1 : nullptr);
        SetFieldMask(QStringLiteral("PriceLevel%1").arg(n), level, true, true, grdData);
    }
    for (const char* field : {"Count", "RecipeTable"})
        SetFieldMask(QLatin1String(field), QStringLiteral("*3[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("Group1"), QStringLiteral("*2[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("StatusGroup"), QStringLiteral("*4[#]"), true, true, grdData);
    for (const char* field : {"Stock", "MinStock"})
        SetFieldMask(QLatin1String(field), QStringLiteral("*4[#][.*2[#]]"), true, true, grdData);
    tcPages->setCurrentIndex(0);
    // Called directly because selecting a tab that is already current may raise no change signal,
    // and the first page must still be laid out.
    tcPagesChange(0);
}

void TfrmEcrPrgSam4s7000PLU::tcPagesChange(int index)
{
    ShowPollingPage(index, pnlPage1, InvtItems);
}

void TfrmEcrPrgSam4s7000PLU::grdDataIButtonClick() { grdData->toggleSelectAll(); }

void TfrmEcrPrgSam4s7000PLU::cbStatusGroupDropDown()
{
    PickIntoField(this, tblToUse, m_statusGroupTable, QStringLiteral("StatusGroup"));
}

void TfrmEcrPrgSam4s7000PLU::cbLinkWLUDropDown() { PickIntoField(this, tblToUse, m_wluTable, QStringLiteral("LinkWLU")); }

void TfrmEcrPrgSam4s7000PLU::cbRecipeTableDropDown()
{
    PickIntoField(this, tblToUse, m_recipeTable, QStringLiteral("RecipeTable"));
}

void TfrmEcrPrgSam4s7000PLU::MassCreate1Click() { MassCreateFrom(QStringLiteral("tEcrPrgSam4s7000PLUTemplate")); }

// The run's codes follow the last PLU's number; each new PLU is numbered on by its defaults.
std::optional<qint64> TfrmEcrPrgSam4s7000PLU::MassCreateStart()
{
    // With 41 as the highest Number the run starts at 42. If code 43 is taken, three requested
    // PLUs give codes 42 and 44, numbered 42 and 43. A value is returned in every case, so the
    // dialog shows "N/A" for the start instead of asking for one.
    return tblToUse.table().maxOf(QStringLiteral("Number")).toLongLong() + 1;
}

// The array has static storage, so the span stays valid after the return. Its order decides which
// fault is named first: a row with code 0 and status group 0 is reported for its code.
std::span<const PluFieldRule> TfrmEcrPrgSam4s7000PLU::Rules() const { return kPluRules; }

bool TfrmEcrPrgSam4s7000PLU::DataCheck() { return CheckEveryRow(); }

void TfrmEcrPrgSam4s7000PLU::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBasePLU::tblToUseBeforePost(DataSet);
    // Comes after the base step, so the row is tested as that step leaves it. A StatusGroup of
    // 10000 is refused here: the table stays in edit and the stored row is unchanged.
    RefuseRowTheRegisterCannotHold(DataSet);
}
