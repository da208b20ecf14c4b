#include "registers/sharp410/screens/tfrmplusale.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QAbstractButton>
#include <cmath>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kSaleNumber = QStringLiteral("SaleNumber");
const QString kPluCode = QStringLiteral("PluCode");
const QString kSalePrice = QStringLiteral("SalePrice");

void createTable(const QString& name, const FieldDefs& fields, const IndexDefs& indexes, const QString& error)
{
    if (!CreateOrRestructureTable(PollingDataPath, fields, indexes, name))
        throw platform::TableError(platform::TableError::Database, error);
}

} // namespace

TfrmEcrPrgSharp410PluSale::TfrmEcrPrgSharp410PluSale(QWidget* Owner, QWidget* HostPanel) : TfrmEcrPrgPluSale(Owner, HostPanel)
{
    connect(btnUpdate, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnPriceUpdateClick(); }); });
    // The item navigator's insert runs the PLU dialog first.
    wwDBNavigator2->beforeAction = [this](kit::DbNavigator::Button which) {
        if (which == kit::DbNavigator::Insert)
            btnSelectPLUsClick();
        return true;
    };
    tblPluSaleItems.onNewRecord = [this](kit::DataTable& items) { onNewItem(items); };
    grdSaleItems->useCornerButton([this] { grdSaleItemsIButtonClick(); });
}

QString TfrmEcrPrgSharp410PluSale::PluClassName(int romVersion) const
{
    return romVersion == 2 ? QStringLiteral("tEcrPrgSharp410PLU2A") : QStringLiteral("tEcrPrgSharp410PLU");
}

QString TfrmEcrPrgSharp420PluSale::PluClassName(int romVersion) const
{
    return romVersion == 2 ? QStringLiteral("tEcrPrgSharp420PLU2A") : QStringLiteral("tEcrPrgSharp420PLU");
}

void TfrmEcrPrgSharp410PluSale::FormShow()
{
    tEcrPrg& sale = *CurrentEcrPrg;
    const tMachineContext machine = sale.Machine();
    if (const std::unique_ptr<tEcrPrg> plu = EcrPrgClasses().create(PluClassName(tMachineContext::Of(machine.MachineId).RomVersion))) {
        plu->SetMachine(machine);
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
        createTable(sales, sale.GetFieldDefs(), sale.GetIndexDefs(), SaleTableError());
        createTable(items, sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(), SaleTableError());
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
    grdSaleItems->setColumns({kit::GridColumn::text(kPluCode, QStringLiteral("Plu Code"), 10),
                              kit::GridColumn::text(QStringLiteral("Description"), {}, 16),
                              kit::GridColumn::text(QStringLiteral("Price"), {}, 10),
                              kit::GridColumn::text(kSalePrice, QStringLiteral("Sale Price"), 9)});
    SetFieldMask(kPluCode, QStringLiteral("*13[#]"), false, false, grdSaleItems);
    SetFieldMask(QStringLiteral("Price"), QStringLiteral("*4[#][.*2[#]]"), false, false, grdSaleItems);
    SetFieldMask(kSalePrice, kPriceMask, false, true, grdSaleItems, edtChangePrice);
}

// A new sale is numbered by the base screen, then gets its name and its day.
void TfrmEcrPrgSharp410PluSale::tblToUseNewRecord(kit::DataTable& DataSet)
{
    TfrmEcrPrgPluSale::tblToUseNewRecord(DataSet);
    if (CurrentEcrPrg)
        CurrentEcrPrg->InsertDefaults(DataSet.table());
}

void TfrmEcrPrgSharp410PluSale::onNewItem(kit::DataTable& items)
{
    if (m_pickedItems) {
        if (items.value(kPluCode).isNull())
            items.cancel();
        return;
    }
    items.setValue(kSaleNumber, tblToUse.value(kSaleNumber));
}

void TfrmEcrPrgSharp410PluSale::btnSelectPLUsClick()
{
    if (!tblToUse.isOpen() || tblToUse.isEmpty())
        return;
    try {
        TfrmBrowseTable browser(this);
        browser.setQuery(QStringLiteral("SELECT * FROM [%1]").arg(tblPLU.tableName()));
        browser.qryGrid.open();
        browser.grdTable->setMultiSelect(true);
        if (platform::dialogService().execDialog(browser) != QDialog::Accepted)
            return;
        const platform::TableSchema& schema = browser.qryGrid.schema();
        const int code = schema.fieldIndex(QStringLiteral("PLUCode"));
        const int description = schema.fieldIndex(QStringLiteral("Description"));
        const int price = schema.fieldIndex(QStringLiteral("Price1"));
        const QVariant sale = tblToUse.value(kSaleNumber);
        for (const QVariantList& plu : browser.selectedRows()) {
            if (tblPluSaleItems.locate({kSaleNumber, kPluCode}, {sale, plu.value(code)})) {
                tblPluSaleItems.edit();
            } else {
                m_pickedItems = true;
                auto handler = std::move(tblPluSaleItems.onNewRecord);
                tblPluSaleItems.onNewRecord = nullptr;
                tblPluSaleItems.append();
                tblPluSaleItems.onNewRecord = std::move(handler);
            }
            tblPluSaleItems.setValue(kSaleNumber, sale);
            tblPluSaleItems.setValue(kPluCode, plu.value(code));
            tblPluSaleItems.setValue(QStringLiteral("Description"), plu.value(description));
            tblPluSaleItems.setValue(QStringLiteral("Price"), plu.value(price));
            tblPluSaleItems.post();
        }
    } catch (const std::exception&) {
        if (tblPluSaleItems.isOpen() && tblPluSaleItems.state() != kit::DataTable::State::Browse)
            tblPluSaleItems.cancel();
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
    }
}

void TfrmEcrPrgSharp410PluSale::btnPriceUpdateClick()
{
    bool isNumber = false;
    const double change = edtChangePrice->text().trimmed().toDouble(&isNumber);
    if (!isNumber) {
        platform::showMessage(QStringLiteral("\"%1\" is not a number: no sale price changed.").arg(edtChangePrice->text()));
        return;
    }
    const bool percent = rbPercent->isChecked();
    for (const kit::Bookmark& item : grdSaleItems->selectedBookmarks()) {
        if (!tblPluSaleItems.gotoBookmark(item))
            continue;
        const double price = tblPluSaleItems.value(QStringLiteral("Price")).toDouble();
        const double updated = percent ? price * (1 + change / 100) : price + change;
        tblPluSaleItems.edit();
        // a register's price holds cents
        tblPluSaleItems.setValue(kSalePrice, updated >= 0 ? std::round(updated * 100) / 100 : 0.0);
        tblPluSaleItems.post();
    }
}

void TfrmEcrPrgSharp410PluSale::grdSaleItemsIButtonClick()
{
    grdSaleItems->toggleSelectAll();
}
