#include "engine/plusalefile.h"

#include "platform/table/table.h"

namespace plusale {

QString ItemsTableName(const tEcrPrg& prg)
{
    const tMachineContext machine = prg.Machine();
    return PrgTableName(machine.PrgId(prg.GetPrgName()).value_or(QString()), prg.ClassName() + QStringLiteral("Items"));
}

void FillSaleDefaults(platform::Table& table, const QString& description, const QDateTime& now)
{
    table.setValue(QStringLiteral("Description"), description);
    table.setValue(QStringLiteral("StartDate"), now.date());
    table.setValue(QStringLiteral("StartTime"), now.time());
    table.setValue(QStringLiteral("EndDate"), now.date().addDays(1));
    table.setValue(QStringLiteral("EndTime"), now.time());
}

}  // namespace plusale
