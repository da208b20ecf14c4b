#pragma once
// A PLU file laid out as the register families keep theirs, for the PLU screens' tests:
// PLUCode (a number, and it may repeat: the data check finds the duplicates), Type,
// Description, Price1, the three user groups with their descriptions, DtModified. The typed
// variant indexes "PLUCode;Type" (a code may come once per type); the untyped one indexes
// PLUCode alone, so a code counts once whatever its type.
#include "engine/ecrprg.h"

class tEcrPrgTestFamilyPlu : public tEcrPrg {
public:
    explicit tEcrPrgTestFamilyPlu(bool typed = true) : m_typed(typed) {}
    QString ClassName() const override { return QStringLiteral("tEcrPrgTestFamilyPlu"); }
    QString GetPrgName() const override { return QStringLiteral("PLU"); }
    FieldDefs GetFieldDefs() const override;
    IndexDefs GetIndexDefs() const override;

private:
    bool m_typed;
};
