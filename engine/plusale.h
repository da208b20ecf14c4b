#pragma once
// "PLU Sale" files: sales scheduled on the PC (a number, a name, begin and end date and time)
// and their items (a PLU with its regular and its sale price), in a detail table named
// "<program id of PLU Sale>.<class name>Items.dat", where TdmCommBase::ApplyPluSales looks for
// them. A family's sale class declares PluSaleSpec and answers its items table from these.
#include "engine/ecrprg.h"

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

// Kept on the PC only: the Maintain page, import and export.
constexpr FileSpec PluSaleSpec(const char* className, int prgNumber)
{
    return {.className = className,
            .prgName = "PLU Sale",
            .layout = {kSaleFields, kSaleIndexes, 0},
            .prgNumber = prgNumber,
            .capabilities = kCapMaintainList | kCapImport | kCapExport,
            .defaultsPerRecord = false};
}

// "<program id of PLU Sale>.<class name>Items.dat" of `prg`'s machine.
inline QString ItemsTableName(const tEcrPrg& prg)
{
    return PrgTableName(prg.Machine().PrgId(prg.GetPrgName()).value_or(QString()), prg.ClassName() + QStringLiteral("Items"));
}

}  // namespace plusale
