#pragma once
// The PC-only columns every family's PLU table carries, in this order: when a PLU was
// changed, deleted and added, and its three user group numbers. A family's PLU declaration
// places them where its table has them.
#include "engine/recordlayout.h"

#define NORVA_PLU_STAMP_AND_GROUP_COLUMNS                                                                            \
    field::PcOnly("DtModified", FieldType::DateTime), field::PcOnly("DtDeleted", FieldType::DateTime),             \
        field::PcOnly("DtAdded", FieldType::DateTime), field::PcOnly("UserGroup1", FieldType::Integer),            \
        field::PcOnly("UserGroup2", FieldType::Integer), field::PcOnly("UserGroup3", FieldType::Integer)
