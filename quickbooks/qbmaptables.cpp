/*
 * Tells which layouts, key field and messages belong to a map type, and builds the names of the
 * tables that hold such maps for one machine and file class. A caller looks the kind up with
 * mapKind and hands it to mapSettingsTableName. The other two names need no kind, as their
 * suffixes are the same for every type.
 */
#include "quickbooks/qbmaptables.h"

#include "quickbooks/qbcatalog.h"

namespace qb {

bool sameMapName(const QString& a, const QString& b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

const MapKind* mapKind(int type)
{
    // Built on the first call and kept until the program ends, so the pointers handed out stay
    // valid and are not the caller's to delete. Rows are found by their type, not their position.
    static const MapKind kKinds[] = {
        {PluMap, "PLU/UPC Mapping", &MapColumns::kLayout, &PluMapItemColumns::kLayout, &PluMapSettingsColumns::kLayout, "QBDepTax",
         "PLUCode", {"MapNum", "PLUCode", "Description", "QBItem"},
         "You currently have no PLUs set up in Polling for this Machine.", "Error opening the PLU Map table",
         "Error Opening the PLU Map Items table", "Error opening the Deposit/Tax Info table"},
        {FinancialMap, "Financial/Transaction Mapping", &MapColumns::kLayout, &FinancialMapItemColumns::kLayout,
         &FinancialMapSettingsColumns::kLayout, "QBClass", "DataItem", {"MapNum", "DataItem", "DebitAcct"},
         "You currently have no Financial/Transaction Messages set up in Polling for this Machine.",
         "Error opening the Financial Map table", "Error Opening the Financial Map Items table",
         "Error opening the Class table"},
        {GroupMap, "Group Mapping", &MapColumns::kLayout, &GroupMapItemColumns::kLayout, &GroupMapSettingsColumns::kLayout, "QBAccts",
         "GroupNum", {"MapNum", "GroupNum", "GroupName", "ClassName"}, "", "Error opening the Group Map table",
         "Error Opening the Group Map Items table", "Error opening the Accounts Info table"},
        {TimeKeepingMap, "Time Keeping Mapping", &TimeKeepingMapColumns::kLayout, &TimeKeepingMapItemColumns::kLayout,
         nullptr, "", "EmployeeNum", {"MapNum", "EmployeeNum", "JobCode", "QBPayItem"}, "",
         "Error opening the Employee Map table", "Error Opening the Employee Map Items table", ""},
    };
    for (const MapKind& kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

QString mapsTableName(const QString& machineId, const QString& className)
{
    return machineId + QLatin1Char('.') + className + QStringLiteral("QBMap");
}

QString mapItemsTableName(const QString& machineId, const QString& className)
{
    return machineId + QLatin1Char('.') + className + QStringLiteral("QBMapItems");
}

// Needs a kind whose settings layout is not null: for machine "7" and class "Sales" a PLU map
// gives "7.SalesQBDepTax", but time keeping has an empty suffix and would give just "7.Sales".
QString mapSettingsTableName(const QString& machineId, const QString& className, const MapKind& kind)
{
    return machineId + QLatin1Char('.') + className + QLatin1String(kind.settingsSuffix);
}

}  // namespace qb
