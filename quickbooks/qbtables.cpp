/*
 * Locates the folder of the module's tables and describes each QuickBooks list by its ListKind.
 */
#include "quickbooks/qbtables.h"

#include "engine/folders.h"
#include "platform/table/tableerror.h"

#include <QDir>

namespace qb {

QString moduleFolder()
{
    return exeFolder() + QStringLiteral("/Ledgrin");
}

QString ensureModuleFolder()
{
    const QString folder = moduleFolder();
    // mkpath also succeeds when the folder already exists, so repeated calls do no harm and only a
    // real failure throws.
    if (!QDir().mkpath(folder))
        throw platform::TableError(platform::TableError::NotFound,
                                   QStringLiteral("The folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
    return folder;
}

const ListTable& listTable(int kind)
{
    // Rows must stand in the order of ListKind, since the kind is the index: Vendors is 4 and
    // finds "QBVendors" in the fifth row.
    static const ListTable kLists[kListKinds] = {
        {"QBAccounts", &QBAccountsColumns::kLayout, "Chart Of Accounts", "Error opening the Accounts table"},
        {"QBInvItems", &QBInvItemsColumns::kLayout, "Item List", "Error opening the Inventory Items table"},
        {"QBClasses", &QBClassesColumns::kLayout, "Class List", "Error opening the Classes table"},
        {"QBCustomer", &QBCustomerColumns::kLayout, "Customer List", "Error opening the Customer table"},
        {"QBVendors", &QBVendorsColumns::kLayout, "Vendor List", "Error opening the Vendor table"},
        {"QBPayItems", &QBPayItemsColumns::kLayout, "Pay Item List", "Error opening the Pay Items table"},
        {"QBEmployee", &QBEmployeeColumns::kLayout, "Employee List", "Error opening the Employee table"},
    };
    // The kind must be from 0 to 6; kListKinds itself, 7, is one past the last row.
    return kLists[kind];
}

}  // namespace qb
