#include "registers/sharp/sharpplusale.h"

#include "platform/table/table.h"

int NextPLUTemplateCode = 1;

namespace sharp {

void FillPluSaleDefaults(platform::Table& table, const QDateTime& now)
{
    plusale::FillSaleDefaults(
        table, QStringLiteral("Sale %1").arg(table.value(QStringLiteral("SaleNumber")).toInt()), now);
}

} // namespace sharp
