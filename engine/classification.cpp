/*
 * Lays out the Class table as an integer class number and a description of up to 30 characters,
 * with the number as primary key.
 */
#include "engine/classification.h"

FieldDefs tClassification::GetFieldDefs() const
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("ClassNumber"), FieldType::Integer, 0, false, defs);
    AddFieldDef(2, QStringLiteral("Description"), FieldType::String, 30, false, defs);
    return defs;
}

IndexDefs tClassification::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("ClassNumber"), IndexOption::Primary, defs);
    return defs;
}
