#pragma once
// The PC-only columns every family's PLU table carries, in this order: when a PLU was
// changed, deleted and added, and its three user group numbers. A family's PLU declaration
// places them where its table has them.
#include "engine/recordlayout.h"

#define NORVA_PLU_STAMP_AND_GROUP_COLUMNS                                                                            \
    field::PcOnly("DtModified", FieldType::DateTime), field::PcOnly("DtDeleted", FieldType::DateTime),             \
        field::PcOnly("DtAdded", FieldType::DateTime), field::PcOnly("UserGroup1", FieldType::Integer),            \
        field::PcOnly("UserGroup2", FieldType::Integer), field::PcOnly("UserGroup3", FieldType::Integer)

// The PC-only columns of a PLU (or PLU template) kept in the Sharp manner: prices 2 to 6
// and their names, stock, the CVM character and six kitchen printer texts.
#define NORVA_PLU_LEVEL_AND_KITCHEN_COLUMNS                                                                          \
    field::PcOnly("Price2", FieldType::Currency), field::PcOnly("Price3", FieldType::Currency),                    \
        field::PcOnly("Price4", FieldType::Currency), field::PcOnly("Price5", FieldType::Currency),                \
        field::PcOnly("Price6", FieldType::Currency), field::PcOnly("PriceName2", FieldType::String, 16),          \
        field::PcOnly("PriceName3", FieldType::String, 16), field::PcOnly("PriceName4", FieldType::String, 16),    \
        field::PcOnly("PriceName5", FieldType::String, 16), field::PcOnly("PriceName6", FieldType::String, 16),    \
        field::PcOnly("MinimumStock", FieldType::Float), field::PcOnly("StockQuantity", FieldType::Float),         \
        field::PcOnly("CVMCharacter", FieldType::Integer), field::PcOnly("KPText1", FieldType::String, 12),        \
        field::PcOnly("KPText2", FieldType::String, 12), field::PcOnly("KPText3", FieldType::String, 12),          \
        field::PcOnly("KPText4", FieldType::String, 12), field::PcOnly("KPText5", FieldType::String, 12),          \
        field::PcOnly("KPText6", FieldType::String, 12)
