/*
 * Pairs rows of the register's PLU table with QuickBooks item names, one map at a time, on top of
 * the shared map screen. fillLists reads the imported item and account tables to supply the names
 * that the two setting boxes and the item column offer. Items enter the map through
 * copyRegisterRow and registerKey, which both read the row tblToUse stands on, or in bulk through
 * btnAddAllMatchClick, which walks that table itself. checkMapPost has the last word before the
 * map is saved.
 */
#include "quickbooks/ui/tplumap.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/fielddef.h"
#include "platform/table/table.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbtables.h"

#include <QPushButton>

using platform::MessageButton;
using platform::MessageKind;
namespace items = qb::PluMapItemColumns;
namespace settings = qb::PluMapSettingsColumns;

namespace {

const QString kPluCode = QStringLiteral("PLUCode");
const QString kDescription = QStringLiteral("Description");

}  // namespace

TPLUMap::TPLUMap(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm)
    : QbMapScreen(Owner, HostPanel, dm, *qb::mapKind(qb::PluMap), true)
{
    setObjectName(QStringLiteral("TPLUMap"));
    cboDeposit = addSettingBox("cboDeposit", QStringLiteral("Deposit Total to:"), settings::DepAcct);
    cboSalesTax = addSettingBox("cboSalesTax", QStringLiteral("Sales Tax Item:"), settings::TaxAcct);

    grdSelected->setObjectName(QStringLiteral("grdSelPLUs"));
    setItemColumns();
    // the codes as wide as the grid makes a float's fifteen digits: a thirteen-digit EAN whole
    grdAvailPLUs->setColumns({kit::GridColumn::text(kPluCode, QString(), 0, true),
                              kit::GridColumn::text(kDescription, QString(), 16, true)});

    addItemButtons();
    btnAddAllMatch = addButton(QStringLiteral("Add\nAll\nAnd\nMatch"),
                               QStringLiteral("Adds all records and matches them with QuickBooks items"),
                               [this] { btnAddAllMatchClick(); });
}

// Called from the constructor and again by fillLists after it has refilled m_invItems, so that the
// QuickBooks column offers the names just read.
void TPLUMap::setItemColumns()
{
    grdSelected->setColumns({kit::GridColumn::text(kPluCode, QString(), 0, true),
                             kit::GridColumn::text(kDescription, QString(), 20, true),
                             listColumn(items::QBItem, 20, m_invItems)});
}

// The two lists load independently: a missing item table is reported, a missing account table is
// passed over, and the screen opens in both cases because the result is true either way.
bool TPLUMap::fillLists()
{
    namespace inv = qb::QBInvItemsColumns;
    try {
        platform::Table rows(qb::moduleFolder(), QLatin1String(qb::listTable(qb::Items).table));
        rows.open();
        QStringList taxItems;
        m_invItems.clear();
        // One pass splits the items by type: a COMPTAX row goes to the sales tax box, and a row of
        // another type becomes a name that PLUs can be tied to.
        for (bool more = rows.first(); more; more = rows.next()) {
            const QString name = rows.value(inv::ItemName.name()).toString();
            (rows.value(inv::ItemType.name()).toString() == QLatin1String("COMPTAX") ? taxItems : m_invItems) << name;
        }
        cboSalesTax->setItems(taxItems);
        setItemColumns();
    } catch (const platform::TableError&) {
        platform::showMessage(QStringLiteral("The Inventory Items table has not yet been created. Please refer to the "
                                             "Import QB File area of the Setup Options."));
    }
    try {
        cboDeposit->setItems(listNames(qb::listTable(qb::Accounts).table, qb::QBAccountsColumns::AcctName.name(),
                                       qb::QBAccountsColumns::AcctType.name(),
                                       {QStringLiteral("OCASSET"), QStringLiteral("BANK")}));
    } catch (const platform::TableError&) {
        // Without accounts the list stays empty; the map cannot be posted without one.
    }
    return true;
}

// Stops the save by throwing. A deposit account is compulsory, while a missing sales tax item only
// raises a question, and every answer but Yes aborts the post.
void TPLUMap::checkMapPost()
{
    if (setting(settings::DepAcct).isEmpty())
        throw platform::TableError(platform::TableError::RequiredMissing, QStringLiteral("Please Specify a Deposit Account"),
                                   settings::DepAcct.name());
    if (setting(settings::TaxAcct).isEmpty() &&
        platform::messageDlg(QStringLiteral("You have not Selected a Sales Tax Item. If you have \r\nQuickBooks setup to "
                                            "use Sales Tax, your transferred data will \r\nnot import. Do you wish to "
                                            "continue without a Sales Tax item \r\nspecified?"),
                             MessageKind::Warning, MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        throw kit::PostAborted(platform::TableError(platform::TableError::RequiredMissing, QStringLiteral("No sales tax item"),
                                                    settings::TaxAcct.name()));
}

void TPLUMap::copyRegisterRow(kit::DataTable& item)
{
    item.setValue(kPluCode, tblToUse.value(kPluCode));
    item.setValue(kDescription, tblToUse.value(kDescription));
}

QVariant TPLUMap::registerKey() const
{
    return tblToUse.value(kPluCode);
}

// Tries the code as it stands, then padded with zeros: "123" is looked up as "123" and then as
// "000000000000123". A code of 15 characters or more is not cut, so both tries are the same. The
// search moves the cursor of items, and an empty result means neither name exists.
QString TPLUMap::match(const QString& code, platform::Table& items) const
{
    const QString name = qb::QBInvItemsColumns::ItemName.name();
    for (const QString& wanted : {code, code.rightJustified(15, QLatin1Char('0'))})
        if (items.locate({name}, {wanted}, platform::LocateOption::CaseInsensitive))
            return items.value(name).toString();
    return {};
}

void TPLUMap::btnAddAllMatchClick()
{
    // Opened before changeItems starts, so a table that cannot be opened throws before an item of
    // the map is touched.
    platform::Table qbItems(qb::moduleFolder(), QLatin1String(qb::listTable(qb::Items).table));
    qbItems.open();
    const QString qbItem = items::QBItem.name();
    changeItems([&] {
        for (bool more = tblToUse.first(); more; more = tblToUse.next()) {
            const QString found =
                match(platform::numberText(tblToUse.value(kPluCode).toDouble()), qbItems);
            // The read and the edit below rely on hasItem leaving tblSelected on the row it found.
            // A row that already names a QuickBooks item is skipped; one without is edited in
            // place, which avoids a second row for the same PLU.
            if (hasItem(registerKey())) {
                if (!tblSelected.value(qbItem).toString().isEmpty())
                    continue;
                tblSelected.edit();
            } else {
                tblSelected.append();
            }
            tblSelected.setValue(QStringLiteral("MapNum"), tblMainMap.value(QStringLiteral("MapNum")));
            copyRegisterRow(tblSelected);
            // An empty result is stored too: the PLU joins the map without a QuickBooks item, and
            // a later run tries to match it again.
            tblSelected.setValue(qbItem, found);
            tblSelected.post();
        }
    });
    afterItemsChanged();
}
