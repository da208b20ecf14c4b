/*
 * Describes the template tables of four classes and fills in a new template row. Two column lists,
 * one per ROM version, are built from shared macros, and templateSpec wraps them into a constant
 * spec for each class. The 410 and 420 classes of one ROM version share a column list and differ
 * in the class name. Defaults for both layouts come from one function, which takes its number from
 * the program-wide counter and asks the table which columns it has.
 */
#include "registers/sharp410/programming/plutemplate.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

// The columns both layouts share come in two runs, because the second ROM's list puts its own
// columns between them. Neither macro ends in a comma; the list that uses it adds one. PcOnly
// columns have no place in a register record.
#define NORVA_TEMPLATE_SETTINGS                                                                            \
    field::PcOnly("Description", FieldType::String, 16), field::PcOnly("DeptNumber", FieldType::Integer),  \
        field::PcOnly("Price1", FieldType::Currency), field::PcOnly("Price2", FieldType::Currency),        \
        field::PcOnly("AmtEntryType", FieldType::Integer), field::PcOnly("Sign", FieldType::Integer),      \
        field::PcOnly("CommissionGroup", FieldType::Integer), field::PcOnly("BaseQuantity", FieldType::Float), \
        field::PcOnly("StockQuantity", FieldType::Float), field::PcOnly("Taxable1", FieldType::Boolean),   \
        field::PcOnly("Taxable2", FieldType::Boolean), field::PcOnly("Taxable3", FieldType::Boolean),      \
        field::PcOnly("Taxable4", FieldType::Boolean), field::PcOnly("FoodStamp", FieldType::Boolean),     \
        field::PcOnly("ScaleEntry", FieldType::Integer), field::PcOnly("TareTable", FieldType::Integer),   \
        field::PcOnly("AgeLimit", FieldType::Integer), field::PcOnly("MixMatchTable", FieldType::Integer), \
        field::PcOnly("LinkPlu", FieldType::Boolean)
#define NORVA_TEMPLATE_TAIL                                                                                \
    field::PcOnly("SetPlu", FieldType::Boolean), field::PcOnly("DtModified", FieldType::DateTime),         \
        field::PcOnly("DtDeleted", FieldType::DateTime), field::PcOnly("DtAdded", FieldType::DateTime),    \
        field::PcOnly("UserGroup1", FieldType::Integer), field::PcOnly("UserGroup2", FieldType::Integer),  \
        field::PcOnly("UserGroup3", FieldType::Integer), field::PcOnly("UserGroup1Desc", FieldType::String, 16), \
        field::PcOnly("UserGroup2Desc", FieldType::String, 16), field::PcOnly("UserGroup3Desc", FieldType::String, 16)

// 30 columns: the code, 19 settings and a tail of 10.
constexpr FieldSpec kTemplateFields1A[] = {
    field::PcOnly("TemplateCode", FieldType::Integer),
    NORVA_TEMPLATE_SETTINGS,
    NORVA_TEMPLATE_TAIL,
};
// 35 columns: the 30 of the other list, plus Type ahead of the settings and four switches behind
// them. A column added here alone needs a hasField check in templateDefaults if it gets a default.
constexpr FieldSpec kTemplateFields2A[] = {
    field::PcOnly("TemplateCode", FieldType::Integer),
    field::PcOnly("Type", FieldType::Integer),
    NORVA_TEMPLATE_SETTINGS,
    field::PcOnly("RecDelete", FieldType::Boolean),
    field::PcOnly("KP1Print", FieldType::Boolean),
    field::PcOnly("KP2Print", FieldType::Boolean),
    field::PcOnly("Chit", FieldType::Boolean),
    NORVA_TEMPLATE_TAIL,
};
#undef NORVA_TEMPLATE_SETTINGS
#undef NORVA_TEMPLATE_TAIL

constexpr IndexSpec kTemplateIndexes[] = {{"", "TemplateCode", IndexOption::Primary}};

// The record length is 0 in both layouts, as no column has a place in a record. The capabilities
// cover list upkeep, import and export.
constexpr FileSpec templateSpec(const char* className, bool secondRom)
{
    return {.className = className,
            .prgName = "PLU Template",
            .layout = secondRom ? RecordLayout{kTemplateFields2A, kTemplateIndexes, 0} : RecordLayout{kTemplateFields1A, kTemplateIndexes, 0},
            .prgNumber = 17,
            .capabilities = kCapMaintainList | kCapImport | kCapExport};
}

constexpr FileSpec kTemplate410 = templateSpec("tEcrPrgSharp410PLUTemplate", false);
constexpr FileSpec kTemplate410_2A = templateSpec("tEcrPrgSharp410PLUTemplate2A", true);
constexpr FileSpec kTemplate420 = templateSpec("tEcrPrgSharp420PLUTemplate", false);
constexpr FileSpec kTemplate420_2A = templateSpec("tEcrPrgSharp420PLUTemplate2A", true);

// Works on the row the caller is filling and leaves the posting to it. The date and user group
// columns are not set here.
void templateDefaults(platform::Table& table)
{
    // Takes the code and moves the counter in one step: at 7, this row gets 7 and the next one 8.
    // The counter has moved on even if the row is then not posted.
    const int code = NextPLUTemplateCode++;
    table.setValue(QStringLiteral("TemplateCode"), code);
    table.setValue(QStringLiteral("Description"), QStringLiteral("Template #%1").arg(code));
    for (const char* field : {"Price1", "Price2"})
        table.setValue(QLatin1String(field), 0.0);
    table.setValue(QStringLiteral("DeptNumber"), 1);
    table.setValue(QStringLiteral("AmtEntryType"), 2);
    // Type exists in the second ROM's layout alone, so each name is checked against the table
    // before it is set.
    for (const char* field : {"Type", "Sign", "CommissionGroup", "BaseQuantity", "StockQuantity", "ScaleEntry",
                              "TareTable", "AgeLimit", "MixMatchTable"})
        if (table.hasField(QLatin1String(field)))
            table.setValue(QLatin1String(field), 0);
    // The same check covers RecDelete, KP1Print, KP2Print and Chit, which the first layout lacks.
    for (const char* field : {"Taxable1", "Taxable2", "Taxable3", "Taxable4", "FoodStamp", "LinkPlu", "SetPlu",
                              "RecDelete", "KP1Print", "KP2Print", "Chit"})
        if (table.hasField(QLatin1String(field)))
            table.setValue(QLatin1String(field), false);
}

} // namespace

const FileSpec* tEcrPrgSharp410PLUTemplate::Spec() const { return &kTemplate410; }
const FileSpec* tEcrPrgSharp410PLUTemplate2A::Spec() const { return &kTemplate410_2A; }
const FileSpec* tEcrPrgSharp420PLUTemplate::Spec() const { return &kTemplate420; }
const FileSpec* tEcrPrgSharp420PLUTemplate2A::Spec() const { return &kTemplate420_2A; }

void tEcrPrgSharp410PLUTemplate::FillDefaults(platform::Table& table) { templateDefaults(table); }
// This class does not derive from the first ROM's template class, so it needs an override of its
// own; the 420 classes inherit theirs.
void tEcrPrgSharp410PLUTemplate2A::FillDefaults(platform::Table& table) { templateDefaults(table); }

void RegisterSharp410PluTemplateClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp410PLUTemplate>();
    EcrPrgClasses().add<tEcrPrgSharp410PLUTemplate2A>();
    EcrPrgClasses().add<tEcrPrgSharp420PLUTemplate>();
    EcrPrgClasses().add<tEcrPrgSharp420PLUTemplate2A>();
}
