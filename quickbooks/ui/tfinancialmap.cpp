/*
 * Builds the item grid of a mapping screen and decides which account combinations may be posted.
 * fillLists loads the account names and sets the grid columns anew from them, while the customer
 * or vendor choices are worked out from the current item's accounts through a callback. Posting an
 * item runs accountRuleMessage in the beforePost hook, and a refusal becomes a TableError. Rows
 * taken from the register carry only their description, so the hook stands aside while they are
 * being added.
 */
#include "quickbooks/ui/tfinancialmap.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbtables.h"

#include <QPushButton>

namespace fin = qb::FinancialMapItemColumns;

namespace {

const QString kRegisterText = QStringLiteral("Description");
// These three names are matched exactly, case included; an account spelled in another way falls
// under none of the rules tied to them.
const QString kPayable = QStringLiteral("Accounts Payable");
const QString kReceivable = QStringLiteral("Accounts Receivable");
const QString kSalesTax = QStringLiteral("Sales Tax Payable");

// Register texts are compared and stored as the items column holds them.
QString dataItemOf(const QVariant& description)
{
    return description.toString();
}

}  // namespace

TFinancialMap::TFinancialMap(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm)
    : QbMapScreen(Owner, HostPanel, dm, *qb::mapKind(qb::FinancialMap), true)
{
    setObjectName(QStringLiteral("TFinancialMap"));
    cboClass = addSettingBox("cboClass", QStringLiteral("Class (Optional):"), qb::FinancialMapSettingsColumns::ClassName);

    grdSelected->setObjectName(QStringLiteral("grdSelPLUs"));
    // The account list is still empty here; fillLists calls this again once it has the names.
    setItemColumns();
    grdAvailPLUs->setColumns({kit::GridColumn::text(kRegisterText, QString(), 12, true)});

    addItemButtons();

    tblSelected.beforePost = [this](kit::DataTable& item) {
        // An item just added has two empty accounts, which the first rule would refuse as equal,
        // so the rules wait until the user edits it.
        if (m_adding)
            return;
        const QString refusal = accountRuleMessage(item.value(fin::CreditAcct.name()).toString(),
                                                   item.value(fin::DebitAcct.name()).toString(),
                                                   item.value(fin::VendCustName.name()).toString());
        // The error names the credit account's field whichever of the rules refused the item.
        if (!refusal.isEmpty())
            throw platform::TableError(platform::TableError::BadValue, refusal, fin::CreditAcct.name());
    };
}

void TFinancialMap::setItemColumns()
{
    kit::GridColumn vendCust = listColumn(fin::VendCustName, 31, {});
    // A callback and not a fixed list, because the choices depend on the accounts the current item
    // holds.
    vendCust.dropDownItems = [this] { return mappedItems(vendCustList()); };
    grdSelected->setColumns({kit::GridColumn::text(fin::DataItem.name(), QString(), 20, true),
                             listColumn(fin::CreditAcct, 31, m_accounts), listColumn(fin::DebitAcct, 31, m_accounts),
                             vendCust});
}

// The first rule broken decides the message. Credit and debit both empty count as equal and are
// refused at once. With credit "Sales Tax Payable", debit "Checking" and no name, the first three
// checks pass and the last one asks for a customer or vendor.
QString TFinancialMap::accountRuleMessage(const QString& credit, const QString& debit, const QString& vendCust)
{
    if (credit == debit)
        return QStringLiteral("A record can not have the same credit and debit accounts.");
    const auto pair = [&](const QString& c, const QString& d) { return credit == c && debit == d; };
    if (pair(kReceivable, kPayable) || pair(kPayable, kReceivable))
        return QStringLiteral("A record can not contain BOTH Accounts Payable and Accounts Receivable");
    // With the check above, this keeps any two of the three special accounts out of one record,
    // whichever side each is on.
    if (pair(kSalesTax, kPayable) || pair(kPayable, kSalesTax) || pair(kSalesTax, kReceivable) ||
        pair(kReceivable, kSalesTax))
        return QStringLiteral("A record can not contain BOTH Sales Tax Payable and Accounts Payable/Accounts Receivable");
    const auto either = [&](const QString& account) { return credit == account || debit == account; };
    if ((either(kPayable) || either(kReceivable) || either(kSalesTax)) && vendCust.isEmpty())
        return QStringLiteral("You need to specify a Customer/Vendor for this record.");
    return {};
}

QStringList TFinancialMap::vendCustList()
{
    const QString credit = tblSelected.value(fin::CreditAcct.name()).toString();
    const QString debit = tblSelected.value(fin::DebitAcct.name()).toString();
    const auto either = [&](const QString& account) { return credit == account || debit == account; };
    try {
        // Vendors are tried first. An item still being edited may hold a payable and a receivable
        // account together, and it then gets the vendor list.
        if (either(kPayable) || either(kSalesTax))
            return listNames(qb::listTable(qb::Vendors).table, qb::QBVendorsColumns::VendorName.name());
    } catch (const platform::TableError&) {
        platform::showMessage(QStringLiteral("The Vendor table has not yet been created. Please refer to the Import QB "
                                             "File area of the Setup Options."));
        return {};
    }
    try {
        if (either(kReceivable))
            return listNames(qb::listTable(qb::Customers).table, qb::QBCustomerColumns::CustName.name());
    } catch (const platform::TableError&) {
        platform::showMessage(QStringLiteral("The Customer table has not yet been created. Please refer to the Import "
                                             "QB File area of the Setup Options."));
    }
    // Reached when neither account calls for a name, and also after the message about the missing
    // customer list.
    return {};
}

bool TFinancialMap::fillLists()
{
    namespace acct = qb::QBAccountsColumns;
    try {
        // The old list is cleared only after the table has opened, so a missing table leaves the
        // earlier names in place. Accounts of type NONPOSTING are left out of the choices.
        platform::Table rows(qb::moduleFolder(), QLatin1String(qb::listTable(qb::Accounts).table));
        rows.open();
        m_accounts.clear();
        for (bool more = rows.first(); more; more = rows.next())
            if (rows.value(acct::AcctType.name()).toString() != QLatin1String("NONPOSTING"))
                m_accounts << rows.value(acct::AcctName.name()).toString();
        setItemColumns();
    } catch (const platform::TableError&) {
        platform::showMessage(QStringLiteral("The Accounts table has not yet been created. Please refer to the Import "
                                             "QB File area of the Setup Options."));
        // Unlike the classes below, the accounts are required, so their absence is reported to the
        // caller as a failure.
        return false;
    }
    try {
        cboClass->setItems(listNames(qb::listTable(qb::Classes).table, qb::QBClassesColumns::ClassName.name()));
    } catch (const platform::TableError&) {
        // The class is optional: without the list the map goes without one.
    }
    return true;
}

void TFinancialMap::copyRegisterRow(kit::DataTable& item)
{
    item.setValue(fin::DataItem.name(), dataItemOf(tblToUse.value(kRegisterText)));
}

QVariant TFinancialMap::registerKey() const
{
    // Converted just as copyRegisterRow does it, so the key equals the text stored in the item.
    return dataItemOf(tblToUse.value(kRegisterText));
}
