/*
 * Binds the two sale classes to their file specs and leaves the item columns, the items table's
 * name and a new row's defaults to the shared sharp helpers. The 420 class differs in its spec
 * alone and takes the rest from the 410 class.
 */
#include "registers/sharp410/programming/plusale.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "registers/sharp/sharpplusale.h"

namespace {

constexpr FileSpec kSale410 = sharp::PluSaleSpec("tEcrPrgSharp410PluSale", 16);
constexpr FileSpec kSale420 = sharp::PluSaleSpec("tEcrPrgSharp420PluSale", 16);

} // namespace

const FileSpec* tEcrPrgSharp410PluSale::Spec() const { return &kSale410; }
const FileSpec* tEcrPrgSharp420PluSale::Spec() const { return &kSale420; }

FieldDefs tEcrPrgSharp410PluSale::GetDetailFieldDefs() const { return sharp::kPluSaleItems.fieldDefs(); }
IndexDefs tEcrPrgSharp410PluSale::GetDetailIndexDefs() const { return sharp::kPluSaleItems.indexDefs(); }

QString tEcrPrgSharp410PluSale::GetDetailTableName()
{
    // The name comes from the object itself, so the 420 class gets its own items table through
    // this same method.
    return sharp::PluSaleItemsTableName(*this);
}

void tEcrPrgSharp410PluSale::FillDefaults(platform::Table& table)
{
    sharp::FillPluSaleDefaults(table, QDateTime::currentDateTime());
}

void RegisterSharp410PluSaleClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp410PluSale>();
    EcrPrgClasses().add<tEcrPrgSharp420PluSale>();
}
