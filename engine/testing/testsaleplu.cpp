/*
 * Builds in code the field and index lists of three tables: a PLU file, its scheduled sales and
 * the items of those sales. The PLU class hands out the sale class through CreateSalePrg, and the
 * sale class describes both its own table and the detail table. SaleNumber ties an item to its
 * sale, and PLUCode ties it to a PLU.
 */
#include "engine/testing/testsaleplu.h"

FieldDefs tEcrPrgTestSalePlu::GetFieldDefs() const
{
    FieldDefs defs;
    // The code is text, so leading zeros count: "0012" and "12" are different keys.
    AddFieldDef(1, QStringLiteral("PLUCode"), FieldType::String, 14, true, defs);
    AddFieldDef(2, QStringLiteral("Description"), FieldType::String, 16, false, defs);
    AddFieldDef(3, QStringLiteral("Price"), FieldType::Currency, 0, false, defs);
    AddFieldDef(4, QStringLiteral("SalePrice"), FieldType::Currency, 0, false, defs);
    AddFieldDef(5, QStringLiteral("OnSale"), FieldType::Boolean, 0, false, defs);
    AddFieldDef(6, QStringLiteral("DtModified"), FieldType::DateTime, 0, false, defs);
    AddFieldDef(7, QStringLiteral("Changed"), FieldType::Boolean, 0, false, defs);
    return defs;
}

IndexDefs tEcrPrgTestSalePlu::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("PLUCode"), IndexOption::Primary, defs);
    return defs;
}

std::unique_ptr<tEcrPrg> tEcrPrgTestSalePlu::CreateSalePrg() const
{
    // The Changes Only variant inherits this, so both variants work with the same sale class.
    return std::make_unique<tEcrPrgTestPluSale>();
}

FieldDefs tEcrPrgTestPluSale::GetFieldDefs() const
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("SaleNumber"), FieldType::Integer, 0, true, defs);
    AddFieldDef(2, QStringLiteral("Description"), FieldType::String, 16, false, defs);
    AddFieldDef(3, QStringLiteral("StartDate"), FieldType::Date, 0, false, defs);
    AddFieldDef(4, QStringLiteral("StartTime"), FieldType::Time, 0, false, defs);
    AddFieldDef(5, QStringLiteral("EndDate"), FieldType::Date, 0, false, defs);
    AddFieldDef(6, QStringLiteral("EndTime"), FieldType::Time, 0, false, defs);
    return defs;
}

IndexDefs tEcrPrgTestPluSale::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("SaleNumber"), IndexOption::Primary, defs);
    return defs;
}

FieldDefs tEcrPrgTestPluSale::GetDetailFieldDefs() const
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("SaleNumber"), FieldType::Integer, 0, true, defs);
    // Type and width match PLUCode in the PLU table, so that codes compare equal between the two;
    // change them together.
    AddFieldDef(2, QStringLiteral("PLUCode"), FieldType::String, 14, true, defs);
    AddFieldDef(3, QStringLiteral("Description"), FieldType::String, 16, false, defs);
    AddFieldDef(4, QStringLiteral("Price"), FieldType::Currency, 0, false, defs);
    AddFieldDef(5, QStringLiteral("SalePrice"), FieldType::Currency, 0, false, defs);
    return defs;
}

IndexDefs tEcrPrgTestPluSale::GetDetailIndexDefs() const
{
    IndexDefs defs;
    // The key takes both fields, so one PLU can be an item of sale 1 and of sale 2, but only once
    // within each.
    AddIndexDef(1, QString(), QStringLiteral("SaleNumber;PLUCode"), IndexOption::Primary, defs);
    return defs;
}
