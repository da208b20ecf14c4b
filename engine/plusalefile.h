#pragma once
// "PLU Sale" as every family keeps it: sales scheduled on the PC (a number, a name, begin and
// end date and time) and their items (a PLU with its regular and its sale price). Never sent
// or saved itself: before a whole or changes-only PLU send the running sales are put into the
// PLU table (TdmCommBase::ApplyPluSales), which names the items table from the sale class:
// "<program id of PLU Sale>.<class name>Items.dat". A family's sale class declares SaleSpec
// and answers its items table from these declarations.
#include "engine/ecrprg.h"

#include <QDateTime>

namespace plusale {

inline constexpr FieldSpec kSaleFields[] = {
    field::PcOnly("SaleNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("StartDate", FieldType::Date),
    field::PcOnly("StartTime", FieldType::Time),
    field::PcOnly("EndDate", FieldType::Date),
    field::PcOnly("EndTime", FieldType::Time),
};
inline constexpr IndexSpec kSaleIndexes[] = {{"", "SaleNumber", IndexOption::Primary}};

inline constexpr FieldSpec kItemFields[] = {
    field::PcOnly("SaleNumber", FieldType::Integer),
    field::PcOnly("PluCode", FieldType::Float),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("Price", FieldType::Currency),
    field::PcOnly("SalePrice", FieldType::Currency),
};
inline constexpr IndexSpec kItemIndexes[] = {{"", "SaleNumber;PluCode", IndexOption::Primary}};
inline constexpr RecordLayout kItems{kItemFields, kItemIndexes, 0};

// Kept on the PC only: listed on the Maintain page, imported and exported, never moved.
constexpr FileSpec SaleSpec(const char* className, int prgNumber = 0)
{
    return {.className = className,
            .prgName = "PLU Sale",
            .layout = {kSaleFields, kSaleIndexes, 0},
            .prgNumber = prgNumber,
            .capabilities = kCapMaintainList | kCapImport | kCapExport,
            .defaultsPerRecord = false};
}

// The items' fields for a register that names its PLUs in `descriptionWidth` characters (the
// Casio 8500's 24): an item holds its PLU's description whole, as the register holds it.
FieldDefs ItemFieldDefs(int descriptionWidth);

// "<program id of PLU Sale>.<class name>Items.dat" of `prg`'s machine: the table the sale
// scheduler reads.
QString ItemsTableName(const tEcrPrg& prg);

// The new sale row named `description`, running from `now` to this time tomorrow.
void FillSaleDefaults(platform::Table& table, const QString& description, const QDateTime& now);

}  // namespace plusale
