/*
 * Names a new sale after its number and gives it a one-day window; it only sets the fields, so
 * posting the row is left to the caller.
 */
#include "registers/sharp/sharpplusale.h"

#include "platform/table/table.h"

int NextPLUTemplateCode = 1;

namespace sharp {

void FillPluSaleDefaults(platform::Table& table, const QDateTime& now)
{
    // An empty SaleNumber reads as 0 and gives "Sale 0".
    table.setValue(QStringLiteral("Description"),
                   QStringLiteral("Sale %1").arg(table.value(QStringLiteral("SaleNumber")).toInt()));
    table.setValue(QStringLiteral("StartDate"), now.date());
    table.setValue(QStringLiteral("StartTime"), now.time());
    table.setValue(QStringLiteral("EndDate"), now.date().addDays(1));
    table.setValue(QStringLiteral("EndTime"), now.time());
}

} // namespace sharp
