#include "quickbooks/ui/tfinancialmap.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbtables.h"

#include <QFormLayout>
#include <QPushButton>

namespace fin = qb::FinancialMapItemColumns;

namespace {

const QString kRegisterText = QStringLiteral("Description");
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
    auto* form = new QFormLayout;
    cboClass = new kit::DbComboBox(this);
    cboClass->setObjectName(QStringLiteral("cboClass"));
    cboClass->setDataSource(&dsSettings);
    cboClass->setDataField(qb::FinancialMapSettingsColumns::ClassName.name());
    form->addRow(QStringLiteral("Class (Optional):"), cboClass);
    settingsArea->addLayout(form);

    grdSelected->setObjectName(QStringLiteral("grdSelPLUs"));
    setItemColumns();
    grdAvailPLUs->setColumns({kit::GridColumn::text(kRegisterText, QString(), 12, true)});

    btnAdd = addButton(QStringLiteral("<"), QStringLiteral("Add the selected record(s)"));
    btnAddAll = addButton(QStringLiteral("<<"), QStringLiteral("Adds all records"));
    btnClear = addButton(QStringLiteral("Clear"), QStringLiteral("This will delete all items associated with the Map Selected."));
    connect(btnAdd, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnAddClick(); }); });
    connect(btnAddAll, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnAddAllClick(); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnClearClick(); }); });

    tblSelected.beforePost = [this](kit::DataTable& item) {
        if (m_adding)
            return;
        const QString refusal = accountRuleMessage(item.value(fin::CreditAcct.name()).toString(),
                                                   item.value(fin::DebitAcct.name()).toString(),
                                                   item.value(fin::VendCustName.name()).toString());
        if (!refusal.isEmpty())
            throw platform::TableError(platform::TableError::BadValue, refusal, fin::CreditAcct.name());
    };
}

void TFinancialMap::setItemColumns()
{
    const auto accountColumn = [this](const FieldSpec& field) {
        kit::GridColumn column = kit::GridColumn::text(field.name(), QString(), 31);
        column.kind = kit::GridColumn::Kind::Mapped;
        column.items = mappedItems(m_accounts);
        return column;
    };
    kit::GridColumn vendCust = kit::GridColumn::text(fin::VendCustName.name(), QString(), 31);
    vendCust.kind = kit::GridColumn::Kind::Mapped;
    vendCust.dropDownItems = [this] { return mappedItems(vendCustList()); };
    grdSelected->setColumns({kit::GridColumn::text(fin::DataItem.name(), QString(), 20, true),
                             accountColumn(fin::CreditAcct), accountColumn(fin::DebitAcct), vendCust});
}

QString TFinancialMap::accountRuleMessage(const QString& credit, const QString& debit, const QString& vendCust)
{
    if (credit == debit)
        return QStringLiteral("A record can not have the same credit and debit accounts.");
    const auto pair = [&](const QString& c, const QString& d) { return credit == c && debit == d; };
    if (pair(kReceivable, kPayable) || pair(kPayable, kReceivable))
        return QStringLiteral("A record can not contain BOTH Accounts Payable and Accounts Receivable");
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
    return {};
}

bool TFinancialMap::fillLists()
{
    namespace acct = qb::QBAccountsColumns;
    try {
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
    return dataItemOf(tblToUse.value(kRegisterText));
}
