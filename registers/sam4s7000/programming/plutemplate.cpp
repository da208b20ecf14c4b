/*
 * Keeps PLU templates as a table on the PC: the layout has a record size of 0 and the capabilities
 * cover listing, import and export. FillDefaults gives a new template its code from a counter
 * shared by all instances, checked against the table, then clears the columns and sets the few
 * that start with a value.
 */
#include "registers/sam4s7000/programming/plutemplate.h"

#include "engine/plucolumns.h"
#include "registers/sam4s7000/programming/plu.h"
#include "platform/table/table.h"

#include <QDateTime>
#include <algorithm>

namespace {

// FillDefaults walks this whole list, including the columns the two macros bring in, so a number
// or flag added to either gets its default without more code.
constexpr FieldSpec kTemplateFields[] = {
    field::PcOnly("Number", FieldType::Float),
    field::PcOnly("TemplateCode", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 12),
    field::PcOnly("Group1", FieldType::Integer),
    field::PcOnly("StatusGroup", FieldType::Integer),
    field::PcOnly("LinkWLU", FieldType::Integer),
    field::PcOnly("Count", FieldType::Integer),
    field::PcOnly("RecipeTable", FieldType::Integer),
    field::PcOnly("Inactive", FieldType::Boolean),
    field::PcOnly("Preset", FieldType::Boolean),
    field::PcOnly("Override", FieldType::Boolean),
    NORVA_SAM4S_PLU_PRICE_COLUMNS,
    NORVA_PLU_STAMP_AND_GROUP_COLUMNS,
    field::PcOnly("Stock", FieldType::Float),
    field::PcOnly("MinStock", FieldType::Float),
    field::PcOnly("UserGroup1Desc", FieldType::String, 16),
    field::PcOnly("UserGroup2Desc", FieldType::String, 16),
    field::PcOnly("UserGroup3Desc", FieldType::String, 16),
};
constexpr IndexSpec kTemplateIndexes[] = {{"", "Number;TemplateCode", IndexOption::Primary}};

constexpr FileSpec kTemplate{.className = "tEcrPrgSam4s7000PLUTemplate",
                             .prgName = "PLU Template",
                             .layout = {kTemplateFields, kTemplateIndexes, 0},
                             .capabilities = kCapMaintainList | kCapImport | kCapExport,
                             .defaultsPerRecord = false};

// "Template #<code>" while the 12 characters of the column hold it (to code 99), then a
// shorter form that still names the code whole.
QString templateName(int code)
{
    const QString name = QStringLiteral("Template #%1").arg(code);
    // The short form has 6 characters before the code, so it fits the column up to code 999999.
    // Code 100 would need 13 characters in the long form and becomes "Tmpl #100".
    return name.size() <= 12 ? name : QStringLiteral("Tmpl #%1").arg(code);
}

}  // namespace

int tEcrPrgSam4s7000PLUTemplate::NextTemplateCode = 1;

const FileSpec* tEcrPrgSam4s7000PLUTemplate::Spec() const
{
    return &kTemplate;
}

void tEcrPrgSam4s7000PLUTemplate::FillDefaults(platform::Table& table)
{
    // The larger of the two wins: with a highest code of 5 and the counter at 1, the new code is
    // 6. The counter moves on at once, so another new template gets 7 even if the first was not
    // posted.
    const int code = std::max(NextTemplateCode, table.maxOf(QStringLiteral("TemplateCode")).toInt() + 1);
    NextTemplateCode = code + 1;
    const QDateTime now = QDateTime::currentDateTime();
    for (const FieldSpec& f : kTemplateFields) {
        // Text and date columns are left unset here. The ones that need a value get it below,
        // after the loop, which would overwrite earlier numbers and flags.
        if (f.type == FieldType::Boolean)
            table.setValue(f.name(), false);
        else if (f.type != FieldType::String && f.type != FieldType::DateTime)
            table.setValue(f.name(), 0);
    }
    table.setValue(QStringLiteral("Number"), double(code));
    table.setValue(QStringLiteral("TemplateCode"), code);
    table.setValue(QStringLiteral("Description"), templateName(code));
    // Status groups count from 1, so the 0 from the loop would name none.
    table.setValue(QStringLiteral("StatusGroup"), 1);
    table.setValue(QStringLiteral("Preset"), true);
    table.setValue(QStringLiteral("DtModified"), now);
    table.setValue(QStringLiteral("DtAdded"), now);
}
