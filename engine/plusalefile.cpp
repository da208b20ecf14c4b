/*
 * Builds the items table's name and fields for a PLU sale class and fills the starting values of a
 * new sale.
 */
#include "engine/plusalefile.h"

#include "platform/table/table.h"

#include <algorithm>

namespace plusale {

QString ItemsTableName(const tEcrPrg& prg)
{
    const tMachineContext machine = prg.Machine();
    // A machine without a program id for this file gives an empty first part.
    return PrgTableName(machine.PrgId(prg.GetPrgName()).value_or(QString()), prg.ClassName() + QStringLiteral("Items"));
}

FieldDefs ItemFieldDefs(int descriptionWidth)
{
    FieldDefs fields = kItems.fieldDefs();
    // Widens only: from the declared 16, a width of 24 gives 24, while 10 stays at 16.
    for (TSamFieldDef& field : fields)
        if (field.name == QLatin1String("Description"))
            field.size = std::max(field.size, descriptionWidth);
    return fields;
}

void FillSaleDefaults(platform::Table& table, const QString& description, const QDateTime& now)
{
    // a time as a user reads, types and exports it: no fraction of a second nobody sees
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    table.setValue(QStringLiteral("Description"), description);
    table.setValue(QStringLiteral("StartDate"), now.date());
    table.setValue(QStringLiteral("StartTime"), time);
    table.setValue(QStringLiteral("EndDate"), now.date().addDays(1));
    table.setValue(QStringLiteral("EndTime"), time);
}

}  // namespace plusale
