/*
 * Grid screens over a table whose rows carry a code, with a label that resolves the current row's
 * code to a name through a second, referred table. Constant descriptions configure a shared base
 * class, and three small subclasses each pass one in. Showing a screen prepares the referred table
 * first, then runs the base's show; after that each data change looks the name up again. Where a
 * description gives a price column, a button offers that table for multiple choice and writes the
 * chosen rows as one unit.
 */
#include "registers/tec1595/screens/tfrmpricechange.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

// (named: the family's screens are compiled as one unit)
namespace tec1595pricechange {

using namespace tec1595screens;
using Kind = maint::OptionKind;

// Each line pairs a caption with its stored value, split by a tab. The 80 here and kPresetPrice
// must stay equal, or a picked row would not match "Preset Price".
constexpr const char* kPresetInfo = "Open Preset Price\t0\nPreset Price\t80";
constexpr int kPresetPrice = 80;

// The screens keep a reference to these descriptions, so they need static storage; a temporary
// would dangle after construction.
constexpr ReferredFile kPluFile{"tEcrPrgTEC1595PLU", "PLUCode", "Price1", "PLU Not in PLU Table",
                                "Error Opening the PLU table"};
constexpr ReferredFile kDeptFile{"tEcrPrgTEC1595Dept", "DeptNumber", "PresetPrice",
                                 "Department Not in Department Table", "Error Opening the Department table"};
constexpr ReferredFile kPresetKeyFile{"tEcrPrgTEC1595PLU", "PLUCode", nullptr, "PLU Not in PLU Table",
                                      "Error Opening the PLU table"};

constexpr Mask kPluPriceMasks[] = {{"PLUCode", kPluCodeMask}, {"Price", "*4[#][.*2[#]]"}, {"WholePkgQty", "*2[#]"}};
constexpr Column kPluPriceColumns[] = {
    {"PLUCode", "PLUCode", false, false, nullptr, 14}, {"Price"}, {"PresetInfo", "PresetInfo", false, false, kPresetInfo, 18},
    {"WholePkgQty"}};
constexpr maint::OptionControl kPluPriceDetail[] = {
    {"", "", Kind::Edit, "PLU Code", "PLUCode", kPluCodeMask},
    {"", "", Kind::Edit, "Unit Price", "Price", "*4[#][.*2[#]]"},
    {"", "", Kind::List, "Unit Price Information", "PresetInfo", kPresetInfo},
    {"", "", Kind::Spin, "Whole Package Qty", "WholePkgQty", "0-99"},
};

constexpr Mask kDeptPriceMasks[] = {{"DeptCode", "*6[#]"}, {"Price", "*4[#][.*2[#]]"}};
constexpr Column kDeptPriceColumns[] = {
    {"DeptCode"}, {"Price"}, {"PresetInfo", "PresetInfo", false, false, kPresetInfo, 18}};
constexpr maint::OptionControl kDeptPriceDetail[] = {
    {"", "", Kind::Edit, "PLU Code", "DeptCode", "*6[#]"},
    {"", "", Kind::Edit, "Unit Price", "Price", "*4[#][.*2[#]]"},
    {"", "", Kind::List, "Unit Price Information", "PresetInfo", kPresetInfo},
};

constexpr Mask kPresetKeyMasks[] = {{"PLUCode", kPluCodeMask}};
constexpr Column kPresetKeyColumns[] = {{"KeyNumber", "KeyNumber", true}, {"PLUCode", "PLUCode", false, false, nullptr, 14}};
constexpr maint::OptionControl kPresetKeyDetail[] = {
    {"", "", Kind::Edit, "PLU Code", "PLUCode", kPluCodeMask},
};

constexpr GridScreen kPluPriceScreen{.screen = "TfrmEcrPrgTEC1595PLUPriceChange", .base = Base::GridDetail,
                                     .masks = kPluPriceMasks, .columns = kPluPriceColumns, .detail = kPluPriceDetail};
constexpr GridScreen kDeptPriceScreen{.screen = "TfrmEcrPrgTEC1595DeptPriceChange", .base = Base::GridDetail,
                                      .masks = kDeptPriceMasks, .columns = kDeptPriceColumns, .detail = kDeptPriceDetail};
// the register's 250 keys: a short table is completed, and no new row is ever taken
constexpr GridScreen kPresetKeyScreen{
    .screen = "TfrmEcrPrgTEC1595PLUPreset", .base = Base::GridDetail, .fillBelow = 250, .guard = Guard::Refuse,
    .limit = 0, .fixedRows = true, .firstRow = true, .masks = kPresetKeyMasks, .columns = kPresetKeyColumns,
    .detail = kPresetKeyDetail,
    .note = "Keys Numbered 1 - 90 refers to Normal Keyboard Key Locations. If the Keyboard is flat, Keys 1 - 120 are "
            "used. Keys 121 - 250 are used for an optional PK-2 Keyboard. "};

void showTableMissing()
{
    platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                         platform::MessageButton::Ok);
}

}  // namespace tec1595pricechange

using namespace tec1595pricechange;

// codeField and referred are kept as a pointer and a reference, not copied, so both must outlive
// the screen; the subclasses pass a literal and a namespace constant.
TfrmEcrPrgTEC1595Referring::TfrmEcrPrgTEC1595Referring(QWidget* Owner, QWidget* HostPanel, const GridScreen& screen,
                                                       const char* codeField, const ReferredFile& referred)
    : TfrmEcrPrgTEC1595Grid(Owner, HostPanel, screen), m_codeField(codeField), m_referred(referred)
{
    lblName = new QLabel(detailArea());
    lblName->setObjectName(QStringLiteral("lblName"));
    // under the controls, above the screen's note
    qobject_cast<QBoxLayout*>(detailArea()->layout())->insertWidget(1, lblName);
    // btnSelect stays null without a price column, so code that uses it must know its screen has
    // one.
    if (referred.price) {
        btnSelect = addNavigatorButton(QStringLiteral("PLU Dialog"), QStringLiteral("PLU Dialog"));
        connect(btnSelect, &QToolButton::clicked, this, [this] { btnSelectPLUsClick(); });
    }
}

void TfrmEcrPrgTEC1595Referring::FormShow()
{
    // Cleared first so that a failed prepare leaves no earlier name behind. The others test for
    // the empty name: ReferredName then gives a blank, and the pick reports a missing table.
    m_referredTable.clear();
    try {
        m_referredTable = PrepareProgramTable(QLatin1String(m_referred.prgClass));
    } catch (const std::exception&) {
        platform::showMessage(QLatin1String(m_referred.openError));
    }
    // The referred table is ready by now, so a data change raised during the base's show can
    // already find names. The call after it sets the label even if none was raised.
    TfrmEcrPrgTEC1595Grid::FormShow();
    dsToUseDataChange();
}

void TfrmEcrPrgTEC1595Referring::dsToUseDataChange()
{
    TfrmEcrPrgTEC1595Grid::dsToUseDataChange();
    if (!lblName)
        return;
    const QString code = QLatin1String(m_codeField);
    // Reading needs an open table with a row and the code column; if one is lacking, the label is
    // cleared rather than left with the previous row's name.
    lblName->setText(tblToUse.isOpen() && !tblToUse.isEmpty() && tblToUse.hasField(code)
                         ? ReferredName(tblToUse.value(code))
                         : QString());
}

// Gives a blank when the referred table could not be prepared, the not-found text for an empty or
// unknown code or a failed read, and otherwise the Description. With PLU 1234 on file as MILK,
// 1234 gives "MILK" and an unlisted 555 gives "PLU Not in PLU Table".
QString TfrmEcrPrgTEC1595Referring::ReferredName(const QVariant& code) const
{
    if (m_referredTable.isEmpty())
        return {};
    const QString notFound = QLatin1String(m_referred.notFound);
    if (code.isNull() || code.toString().trimmed().isEmpty())
        return notFound;
    // read afresh at every row: the table may have been saved from the register meanwhile
    try {
        platform::Table table(PollingDataPath, m_referredTable);
        table.open();
        // Codes are matched as doubles, which hold whole numbers exactly up to 2^53, about 9 *
        // 10^15, so a 14-digit PLU code loses nothing.
        if (table.locate({QLatin1String(m_referred.key)}, {code.toDouble()}))
            return table.value(QStringLiteral("Description")).toString();
    } catch (const std::exception&) {
    }
    return notFound;
}

void TfrmEcrPrgTEC1595Referring::btnSelectPLUsClick()
{
    if (!m_referred.price)
        return;
    QList<QVariantList> picked;
    int codeColumn = -1;
    int priceColumn = -1;
    try {
        if (m_referredTable.isEmpty())
            throw platform::TableError(platform::TableError::NotFound, QLatin1String(m_referred.prgClass));
        // named as a table, never as SQL text
        TfrmBrowseTable browser(this);
        browser.setTableName(m_referredTable);
        browser.qryGrid.open();
        browser.grdTable->setMultiSelect(true);
        if (platform::dialogService().execDialog(browser) != QDialog::Accepted)
            return;
        // The selected rows are plain value lists, so the columns are found by name once and used
        // as positions. A missing one gives -1 and stops the pick before a row is touched.
        codeColumn = browser.qryGrid.schema().fieldIndex(QLatin1String(m_referred.key));
        priceColumn = browser.qryGrid.schema().fieldIndex(QLatin1String(m_referred.price));
        if (codeColumn < 0 || priceColumn < 0)
            throw platform::TableError(platform::TableError::NotFound, m_referredTable);
        picked = browser.selectedRows();
    } catch (const std::exception&) {
        showTableMissing();
        return;
    }
    writePicked(picked, codeColumn, priceColumn);
}

// The picked items are one write: a row the file refuses leaves every row as it was, said
// once with the file's reason after the write is undone. The record being edited is posted
// first, on its own, as leaving it posts it.
bool TfrmEcrPrgTEC1595Referring::writePicked(const QList<QVariantList>& picked, int codeColumn, int priceColumn)
{
    // If the pending record can't be posted, the pick is dropped and no picked row is written.
    if (!kit::runGuarded([this] { tblToUse.postOnLeaving(); }))
        return false;
    const QString code = QLatin1String(m_codeField);
    return AllOrNothingTold(tblToUse, [&] {
        for (const QVariantList& item : picked) {
            const QVariant value = item.value(codeColumn);
            // Matching by code updates an item's row instead of adding a second one: with 1234 on
            // file at 9.00, picking 1 at 2.00 and 1234 at 2.50 appends a row for 1 and changes
            // 1234 to 2.50.
            if (tblToUse.locate({code}, {value.toDouble()}))
                tblToUse.edit();
            else
                tblToUse.append();   // the file's defaults for a new row
            tblToUse.setValue(code, value);
            tblToUse.setValue(QStringLiteral("Price"), item.value(priceColumn));
            tblToUse.setValue(QStringLiteral("PresetInfo"), kPresetPrice);
            // Called before the post so that a subclass's fields go into the same record.
            SetPickedRow(tblToUse);
            tblToUse.post();
        }
    }, QStringLiteral("The preset price changes"));
}

// --- the three screens --------------------------------------------------------------------------

TfrmEcrPrgTEC1595PLUPriceChange::TfrmEcrPrgTEC1595PLUPriceChange(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgTEC1595Referring(Owner, HostPanel, kPluPriceScreen, "PLUCode", kPluFile)
{
    lblName->setObjectName(QStringLiteral("lblPLUName"));
}

// Applies to a row that already existed too: a quantity of 5 becomes 0 when its PLU is picked.
void TfrmEcrPrgTEC1595PLUPriceChange::SetPickedRow(kit::DataTable& table)
{
    table.setValue(QStringLiteral("WholePkgQty"), 0);
}

TfrmEcrPrgTEC1595DeptPriceChange::TfrmEcrPrgTEC1595DeptPriceChange(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgTEC1595Referring(Owner, HostPanel, kDeptPriceScreen, "DeptCode", kDeptFile)
{
    lblName->setObjectName(QStringLiteral("lblDeptName"));
    btnSelect->setText(QStringLiteral("Department Dialog"));
}

// kPresetKeyFile has no price column, so btnSelect is null in this screen and must not be used
// here as the department screen uses it.
TfrmEcrPrgTEC1595PLUPreset::TfrmEcrPrgTEC1595PLUPreset(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgTEC1595Referring(Owner, HostPanel, kPresetKeyScreen, "PLUCode", kPresetKeyFile)
{
    lblName->setObjectName(QStringLiteral("lblPLUName"));
}
