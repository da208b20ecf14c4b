/*
 * Describes the PLU sale file by handing the shared plusale definitions to the register's class, a
 * sale table with an items table beside it, and numbers new sales.
 */
#include "registers/sam4s7000/programming/plusale.h"

#include "engine/plusalefile.h"
#include "platform/table/table.h"

#include <QDateTime>

namespace {

constexpr FileSpec kSale = plusale::SaleSpec("tEcrPrgSam4s7000PLUSale");

}  // namespace

const FileSpec* tEcrPrgSam4s7000PLUSale::Spec() const
{
    return &kSale;
}

FieldDefs tEcrPrgSam4s7000PLUSale::GetDetailFieldDefs() const
{
    return plusale::kItems.fieldDefs();
}

IndexDefs tEcrPrgSam4s7000PLUSale::GetDetailIndexDefs() const
{
    return plusale::kItems.indexDefs();
}

QString tEcrPrgSam4s7000PLUSale::GetDetailTableName()
{
    return plusale::ItemsTableName(*this);
}

void tEcrPrgSam4s7000PLUSale::FillDefaults(platform::Table& table)
{
    const QString key = QStringLiteral("SaleNumber");
    // A number already set is kept. In an empty table the maximum counts as 0, so the first sale
    // becomes 1.
    if (table.value(key).isNull())
        table.setValue(key, table.maxOf(key).toInt() + 1);
    plusale::FillSaleDefaults(table, QStringLiteral("Sale %1").arg(table.value(key).toInt()), QDateTime::currentDateTime());
}
