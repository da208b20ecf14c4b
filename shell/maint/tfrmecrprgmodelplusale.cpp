#include "shell/maint/tfrmecrprgmodelplusale.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/recordlayout.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "shell/kit/dataaware.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/numberreader.h"
#include "shell/kit/typedvalue.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <cmath>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

const QString kItemSaleNumber = QStringLiteral("SaleNumber");
const QString kItemPluCode = QStringLiteral("PluCode");
const QString kItemSalePrice = QStringLiteral("SalePrice");

void createSaleTable(const QString& name, const FieldDefs& fields, const IndexDefs& indexes, const QString& error)
{
    if (!CreateOrRestructureTable(PollingDataPath, fields, indexes, name))
        throw platform::TableError(platform::TableError::Database, error);
}

} // namespace

TfrmEcrPrgModelPluSale::TfrmEcrPrgModelPluSale(QWidget* Owner, QWidget* HostPanel) : TfrmEcrPrgPluSale(Owner, HostPanel)
{
    connect(btnUpdate, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnPriceUpdateClick(); }); });
    // The item navigator's insert is the PLU dialog: an item is a PLU picked, never a row
    // begun blank (its code cannot be typed).
    wwDBNavigator2->beforeAction = [this](kit::DbNavigator::Button which) {
        if (which != kit::DbNavigator::Insert)
            return true;
        btnSelectPLUsClick();
        return false;
    };
    tblPluSaleItems.onNewRecord = [this](kit::DataTable& items) { onNewItem(items); };
    // a sale price set by Update (a percentage past the register's most) is held to the rule
    // of a price typed: the send would refuse it
    tblPluSaleItems.beforePost = [this](kit::DataTable& items) {
        const QVariant price = items.value(kItemSalePrice);
        if (price.isNull())
            return;
        if (const QString refusal = kit::typedRefusal(this, items, kItemSalePrice, ShownValue(price), QStringLiteral("Sale Price"));
            !refusal.isEmpty())
            throw platform::TableError(platform::TableError::BadValue, refusal, kItemSalePrice, price);
    };
    grdSaleItems->useCornerButton([this] { grdSaleItemsIButtonClick(); });
    // the change is read as it is left, as Update reads it: what Update would refuse is
    // refused there and then, naming the box by its frame's title
    edtChangePrice->setAccessibleName(changeCaption());
    edtChangePrice->installEventFilter(this);
}

bool TfrmEcrPrgModelPluSale::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtChangePrice && kit::leavesControl(event))
        if (const kit::TypedNumber typed = changeTyped(); !typed.read())
            edtChangePrice->link().refuse(typed.refusal);
    return TfrmEcrPrgPluSale::eventFilter(watched, event);
}

QString TfrmEcrPrgModelPluSale::changeCaption() const
{
    return rgpChange->title().simplified().remove(QLatin1Char(':')).trimmed();
}

kit::TypedNumber TfrmEcrPrgModelPluSale::changeTyped() const
{
    // an amount added to a price of whole cents is whole cents; a percentage is kept to four
    // decimals, the price it gives held in cents
    return kit::readNumber(edtChangePrice->text(), kit::numberRule(rbPercent->isChecked() ? 4 : 2),
                           kit::boxName(changeCaption()));
}

void TfrmEcrPrgModelPluSale::FormShow()
{
    tEcrPrg& sale = *CurrentEcrPrg;
    const tMachineContext machine = sale.Machine();
    if (const std::shared_ptr<tEcrPrg> plu = EcrPrgClasses().create(PluClassName(tMachineContext::Of(machine.MachineId).RomVersion))) {
        plu->SetMachine(machine);
        // a sale price goes to the register as the PLU's: typed, it is read by the rule the
        // PLU file's send holds it to (a price below 0 or finer than cents is refused in the
        // cell, never stored for every later send to fail on)
        tblPluSaleItems.typedNumberRule = [plu](const QString& field) -> std::optional<platform::NumberRule> {
            if (field.compare(kItemSalePrice, Qt::CaseInsensitive) != 0)
                return std::nullopt;
            return plu->TypedNumberRule(kItemSalePrice);
        };
        const QString name = plu->GetTableName();
        if (CreateOrRestructureTable(PollingDataPath, plu->GetFieldDefs(), plu->GetIndexDefs(), name)) {
            tblPLU.close();
            tblPLU.setDatabaseName(PollingDataPath);
            tblPLU.setTableName(name);
        } else {
            platform::showMessage(QStringLiteral("Error Opening the PLU table"));
        }
    }
    tblToUse.close();
    tblPluSaleItems.close();
    try {
        const QString sales = sale.GetTableName();
        const QString items = sale.GetDetailTableName();
        createSaleTable(sales, sale.GetFieldDefs(), sale.GetIndexDefs(), SaleTableError());
        createSaleTable(items, sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(), SaleTableError());
        tblToUse.setDatabaseName(PollingDataPath);
        tblToUse.setTableName(sales);
        tblPluSaleItems.setDatabaseName(PollingDataPath);
        tblPluSaleItems.setTableName(items);
    } catch (const platform::TableError& e) {
        platform::showMessage(e.message());
        return;
    }
    tblToUse.open();
    TfrmEcrPrgPluSale::FormShow();
    // what the pick fills in (the PLU's code, name and regular price) is the PLU's, not
    // typed: the sale price is the one cell of an item the user types in, and a key typed on
    // the others goes there
    grdSaleItems->setColumns({kit::GridColumn::text(kItemPluCode, QStringLiteral("Plu Code"), 10, true),
                              kit::GridColumn::text(QStringLiteral("Description"), {}, 0, true),
                              kit::GridColumn::text(QStringLiteral("Price"), {}, 10, true),
                              kit::GridColumn::text(kItemSalePrice, QStringLiteral("Sale Price"), 9)});
    grdSaleItems->setTypingField(kItemSalePrice);
    SetFieldMask(kItemPluCode, PluCodeMask(), false, false, grdSaleItems);
    SetFieldMask(QStringLiteral("Price"), QStringLiteral("*4[#][.*2[#]]"), false, false, grdSaleItems);
    SetFieldMask(kItemSalePrice, kPriceMask, false, true, grdSaleItems, edtChangePrice);
}

// A new sale is numbered by the base screen, then gets its name and its day.
void TfrmEcrPrgModelPluSale::tblToUseNewRecord(kit::DataTable& DataSet)
{
    TfrmEcrPrgPluSale::tblToUseNewRecord(DataSet);
    if (CurrentEcrPrg)
        CurrentEcrPrg->InsertDefaults(DataSet.table());
}

// A new item not made by the pick has no PLU, and none can be typed: it is dropped at once.
void TfrmEcrPrgModelPluSale::onNewItem(kit::DataTable& items)
{
    if (items.value(kItemPluCode).isNull())
        items.cancel();
}

// The picked PLUs become the sale's items in one write: one the file refuses leaves every
// item as it was, said once after the write is undone.
void TfrmEcrPrgModelPluSale::btnSelectPLUsClick()
{
    if (!tblToUse.isOpen() || tblToUse.isEmpty())
        return;
    QList<QVariantList> picked;
    int code = -1, description = -1, price = -1;
    try {
        TfrmBrowseTable browser(this);
        browser.setTableName(tblPLU.tableName());   // named as a table, never as SQL text
        browser.qryGrid.open();
        browser.grdTable->setMultiSelect(true);
        if (platform::dialogService().execDialog(browser) != QDialog::Accepted)
            return;
        const platform::TableSchema& schema = browser.qryGrid.schema();
        code = schema.fieldIndex(QStringLiteral("PLUCode"));
        description = schema.fieldIndex(QStringLiteral("Description"));
        price = schema.fieldIndex(QStringLiteral("Price1"));
        picked = browser.selectedRows();
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
        return;
    }
    if (!kit::runGuarded([this] { tblPluSaleItems.postOnLeaving(); }))
        return;
    const QVariant sale = tblToUse.value(kItemSaleNumber);
    AllOrNothingTold(tblPluSaleItems, [&] {
        for (const QVariantList& plu : picked) {
            if (tblPluSaleItems.locate({kItemSaleNumber, kItemPluCode}, {sale, plu.value(code)})) {
                tblPluSaleItems.edit();
            } else {
                const kit::DataTable::Hook handler = std::exchange(tblPluSaleItems.onNewRecord, nullptr);
                const auto restore = qScopeGuard([&] { tblPluSaleItems.onNewRecord = handler; });
                tblPluSaleItems.append();
            }
            tblPluSaleItems.setValue(kItemSaleNumber, sale);
            tblPluSaleItems.setValue(kItemPluCode, plu.value(code));
            tblPluSaleItems.setValue(QStringLiteral("Description"), plu.value(description));
            tblPluSaleItems.setValue(QStringLiteral("Price"), plu.value(price));
            tblPluSaleItems.post();
        }
    }, QStringLiteral("The sale's items"));
}

void TfrmEcrPrgModelPluSale::btnPriceUpdateClick()
{
    const bool percent = rbPercent->isChecked();
    const kit::TypedNumber typed = changeTyped();
    if (!typed.read() || typed.empty) {
        platform::showMessage(typed.empty ? QStringLiteral("No change typed: no sale price changed.")
                                          : typed.refusal + QStringLiteral(": no sale price changed."));
        return;
    }
    const double change = typed.value();
    const QList<kit::Bookmark> items = grdSaleItems->selectedBookmarks();
    if (!kit::runGuarded([this] { tblPluSaleItems.postOnLeaving(); }))
        return;
    // the items grid stays on the item it stood on, not the last one changed
    const kit::Bookmark standing = tblPluSaleItems.bookmark();
    // every selected item's sale price or none: one write
    AllOrNothingTold(tblPluSaleItems, [&] {
        for (const kit::Bookmark& item : items) {
            if (!tblPluSaleItems.gotoBookmark(item))
                continue;
            const double price = tblPluSaleItems.value(QStringLiteral("Price")).toDouble();
            const double updated = percent ? price * (1 + change / 100) : price + change;
            tblPluSaleItems.edit();
            // a register's price holds cents
            tblPluSaleItems.setValue(kItemSalePrice, updated >= 0 ? std::round(updated * 100) / 100 : 0.0);
            tblPluSaleItems.post();
        }
    }, QStringLiteral("The sale prices"), BatchControls::FollowEachRow);   // the items stay selected
    tblPluSaleItems.returnTo(standing);
}

void TfrmEcrPrgModelPluSale::grdSaleItemsIButtonClick()
{
    grdSaleItems->toggleSelectAll();
}
