/*
 * Builds the field and index definitions of a PLU table in the layout the screens expect. The
 * running number n keeps field numbers consecutive, and the index text must use the field names
 * exactly as defined here.
 */
#include "engine/testing/testfamilyplu.h"

FieldDefs tEcrPrgTestFamilyPlu::GetFieldDefs() const
{
    FieldDefs defs;
    int n = 0;
    AddFieldDef(++n, QStringLiteral("PLUCode"), FieldType::Float, 0, false, defs);
    AddFieldDef(++n, QStringLiteral("Type"), FieldType::Integer, 0, false, defs);
    AddFieldDef(++n, QStringLiteral("Description"), FieldType::String, 16, false, defs);
    AddFieldDef(++n, QStringLiteral("Price1"), FieldType::Currency, 0, false, defs);
    for (int g = 1; g <= 3; ++g) {
        AddFieldDef(++n, QStringLiteral("UserGroup%1").arg(g), FieldType::Integer, 0, false, defs);
        AddFieldDef(++n, QStringLiteral("UserGroup%1Desc").arg(g), FieldType::String, 30, false, defs);
    }
    AddFieldDef(++n, QStringLiteral("DtModified"), FieldType::DateTime, 0, false, defs);
    return defs;
}

IndexDefs tEcrPrgTestFamilyPlu::GetIndexDefs() const
{
    IndexDefs defs;
    // Neither form is marked as primary or unique, so rows with a repeated code can be stored for
    // the duplicate check to find.
    AddIndexDef(1, QStringLiteral("ByCode"), m_typed ? QStringLiteral("PLUCode;Type") : QStringLiteral("PLUCode"), {},
                defs);
    AddIndexDef(2, QStringLiteral("ByDescription"), QStringLiteral("Description"), IndexOption::CaseInsensitive, defs);
    return defs;
}
