/*
 * Describes a 41-byte register record as constant data and fills the row of a new group from it.
 * The field and index arrays feed one FileSpec, which Spec() hands out by address, so packing,
 * unpacking and the table's columns all rest on the same list. FillDefaults walks that list too:
 * it clears the columns first, then turns on a named few and sets the number last. A field's
 * offset, width and bit are the register's format, so moving one changes the bytes sent.
 */
#include "registers/sam4s7000/programming/plustatusgroup.h"

#include "platform/table/table.h"

namespace {

// The option bytes 12 to 19 use bits 6, 5, 4, 2, 1 and 0; bits 3 and 7 stay 0.
constexpr FieldSpec kStatusGroupFields[] = {
    field::PcOnly("DeptNumber", FieldType::Integer),
    field::Text("Description", 0, 12),
    field::Flag("Taxable1", 12, 1, 6),
    field::Flag("Taxable2", 12, 1, 5),
    field::Flag("Taxable3", 12, 1, 4),
    field::Flag("Taxable4", 12, 1, 2),
    field::Flag("Taxable5", 12, 1, 1),
    field::Flag("Taxable6", 12, 1, 0),
    field::Bits("PluStatus", 13, 1, 6, 1),
    field::Flag("SingleItem", 13, 1, 5),
    field::Flag("Condiment", 13, 1, 4),
    field::Bits("CompCondiment", 13, 1, 2, 1),
    field::Bits("Sign", 13, 1, 1, 1),
    field::Flag("Hash", 13, 1, 0),
    field::Flag("Gallon", 14, 1, 6),
    field::Flag("FoodStamp", 14, 1, 5),
    field::Flag("Scaleable", 14, 1, 4),
    field::Flag("AutoScale", 14, 1, 2),
    field::Flag("Memo", 14, 1, 1),
    field::Flag("Stock", 14, 1, 0),
    field::Flag("NegInventory", 15, 1, 6),
    field::Flag("Promo", 15, 1, 5),
    field::Flag("Waste", 15, 1, 4),
    field::Flag("Discount", 15, 1, 2),
    field::Flag("Surcharge", 15, 1, 1),
    field::Bits("Validation", 15, 1, 0, 1),
    field::Bits("NonAdd", 16, 1, 6, 1),
    field::Flag("PrintKV", 16, 1, 5),
    field::Flag("PrintKP1", 16, 1, 4),
    field::Flag("PrintKP2", 16, 1, 2),
    field::Flag("PrintKP3", 16, 1, 1),
    field::Flag("PrintKP4", 16, 1, 0),
    field::Flag("PrintKP5", 17, 1, 6),
    field::Flag("PrintKP6", 17, 1, 5),
    field::Flag("PrintKP7", 17, 1, 4),
    field::Flag("PrintKP8", 17, 1, 2),
    field::Flag("PrintKP9", 17, 1, 1),
    field::Flag("PrtRedOnKP", 17, 1, 0),
    field::Flag("PrtOnRecpt", 18, 1, 6),
    field::Flag("PrtOnJournal", 18, 1, 5),
    field::Flag("DisplayOnScreen", 18, 1, 4),
    field::Flag("PrtOnGuestCheck", 18, 1, 2),
    field::Flag("PrtPriceOnCheck", 18, 1, 1),
    field::Flag("RecptDetail", 18, 1, 0),
    field::Flag("AutoGrill", 19, 1, 6),
    field::Flag("PrtRecptRed", 19, 1, 4),
    field::Flag("PrtKP", 19, 1, 2),
    field::Number("TareTable", 20, 1),
    field::Number("DisplayColor", 21, 1),
    field::Number("AutoGrillKPGroup", 22, 1),
    field::PcOnly("LinkGroup1", FieldType::Integer),
    field::Number("LinkGroup2", 23, 1),
    field::Number("LinkGroup3", 24, 1),
    field::Number("PMixGroup1", 25, 2),
    field::Number("PMixGroup2", 27, 2),
    field::Number("LinkedPLU", 29, 7).as(FieldType::Float),
    field::Number("KVGroup", 36, 1),
    field::Number("CanadianDonutTax", 37, 1),
    field::Number("AgeLimit", 38, 1),
    field::Number("MixMatchLink", 39, 2),
};
// "Descriptioin" is the name the register's programs know the index by.
constexpr IndexSpec kStatusGroupIndexes[] = {
    {"", "DeptNumber", IndexOption::Primary},
    {"Descriptioin", "Description", IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive},
};
// The 41 must match the field list: the last field, MixMatchLink, starts at byte 39 and takes 2. A
// full block thus carries 31 * 41 = 1271 bytes of records.
constexpr FileSpec kStatusGroup{.className = "tEcrPrgSam4s7000PLUStatusGroup",
                                .prgName = "PLU Status Group",
                                .layout = {kStatusGroupFields, kStatusGroupIndexes, 41},
                                .recordsPerBlock = 31,
                                .fileNumber = 65,
                                .group = "PLU"};

// These are looked up as column names at run time, so a misspelt one still compiles. Each must
// name a Boolean column above. In the record they make byte 15 hex 36 (bits 5, 4, 2, 1) and byte
// 18 hex 77.
const char* const kOnByDefault[] = {"Promo",        "Waste",           "Discount",        "Surcharge",  "PrtOnRecpt",
                                    "PrtOnJournal", "DisplayOnScreen", "PrtOnGuestCheck", "PrtPriceOnCheck",
                                    "RecptDetail"};

}  // namespace

const FileSpec* tEcrPrgSam4s7000PLUStatusGroup::Spec() const
{
    return &kStatusGroup;
}

void tEcrPrgSam4s7000PLUStatusGroup::FillDefaults(platform::Table& table)
{
    // The count gives a free number as long as the groups run from 1 without gaps: with 31 rows
    // the new one is 32. The row being inserted is not counted yet.
    const int number = table.recordCount() + 1;
    for (const FieldSpec& f : kStatusGroupFields) {
        const QString column = f.name();
        // Skipped so that it stays null, which is not the same as a stored 0.
        if (column == QLatin1String("LinkGroup1"))
            continue;
        switch (f.type) {
        case FieldType::Boolean:
            table.setValue(column, false);
            break;
        case FieldType::String:
            table.setValue(column, QString());
            break;
        // Takes the Integer and Float columns alike, so LinkedPLU and the one-bit numbers start at
        // 0, a value their bytes can hold.
        default:
            table.setValue(column, 0);
        }
    }
    // Has to follow the loop, which has just set these same columns to false.
    for (const char* column : kOnByDefault)
        table.setValue(QLatin1String(column), true);
    // Also after the loop, which put 0 here because DeptNumber is one of the listed fields.
    table.setValue(QStringLiteral("DeptNumber"), number);
}
