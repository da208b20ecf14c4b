/*
 * Defines three files whose rows stay in tables on the PC. Each class hands out a constant spec
 * that pcOnly has marked as listed for maintenance and not sent. The template file has no column
 * list of its own: it takes its fields, typing rules and row check from the PLU file, so a change
 * to the PLU's columns reaches templates by itself. Sales build on the shared plusale helpers, and
 * set menus are described wholly by their spec. The function at the end must run before the
 * program registry knows these classes.
 */
#include "registers/casio8500/programming/pconly.h"

#include "engine/ecrregistry.h"
#include "engine/plusalefile.h"
#include "platform/table/table.h"
#include "registers/casio8500/programming/plu.h"

#include <QDateTime>
#include <algorithm>

namespace {

constexpr quint8 kCapsPcOnly = kCapMaintainList;

// No record of their own: nothing travels, so no descriptor either.
constexpr Casio8500FileSpec pcOnly(FileSpec file)
{
    // The capabilities in the given spec are replaced, not added to, so a spec built elsewhere,
    // such as the one from plusale, cannot bring in saving or sending.
    file.capabilities = kCapsPcOnly;
    return {.file = file, .descriptor = {}, .sends = false};
}

// The layout stays empty because GetFieldDefs and GetIndexDefs below build the columns and indexes
// at run time. With no record fields the record size is 0.
constexpr Casio8500FileSpec kTemplate = pcOnly(
    {.className = "tEcrPrgCasio8500PLUTemplate", .prgName = "PLU/UPC Template", .layout = {}, .prgNumber = 25});

constexpr Casio8500FileSpec kSale = pcOnly(plusale::SaleSpec("tEcrPrgCasio8500PluSale", 24));

// Items are pairs numbered from 1 to 20 without a gap, and kItems in the class states the same 20,
// so the two have to change together. The codes are Float because PLUCode in the PLU table is. No
// field has a place in a register record, which is why the layout's record size below is 0.
constexpr FieldSpec kSetMenuFields[] = {
    field::PcOnly("SetTableNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("LinkPLU", FieldType::Float),
    field::PcOnly("ItemType1", FieldType::Integer),
    field::PcOnly("ItemCode1", FieldType::Float),
    field::PcOnly("ItemType2", FieldType::Integer),
    field::PcOnly("ItemCode2", FieldType::Float),
    field::PcOnly("ItemType3", FieldType::Integer),
    field::PcOnly("ItemCode3", FieldType::Float),
    field::PcOnly("ItemType4", FieldType::Integer),
    field::PcOnly("ItemCode4", FieldType::Float),
    field::PcOnly("ItemType5", FieldType::Integer),
    field::PcOnly("ItemCode5", FieldType::Float),
    field::PcOnly("ItemType6", FieldType::Integer),
    field::PcOnly("ItemCode6", FieldType::Float),
    field::PcOnly("ItemType7", FieldType::Integer),
    field::PcOnly("ItemCode7", FieldType::Float),
    field::PcOnly("ItemType8", FieldType::Integer),
    field::PcOnly("ItemCode8", FieldType::Float),
    field::PcOnly("ItemType9", FieldType::Integer),
    field::PcOnly("ItemCode9", FieldType::Float),
    field::PcOnly("ItemType10", FieldType::Integer),
    field::PcOnly("ItemCode10", FieldType::Float),
    field::PcOnly("ItemType11", FieldType::Integer),
    field::PcOnly("ItemCode11", FieldType::Float),
    field::PcOnly("ItemType12", FieldType::Integer),
    field::PcOnly("ItemCode12", FieldType::Float),
    field::PcOnly("ItemType13", FieldType::Integer),
    field::PcOnly("ItemCode13", FieldType::Float),
    field::PcOnly("ItemType14", FieldType::Integer),
    field::PcOnly("ItemCode14", FieldType::Float),
    field::PcOnly("ItemType15", FieldType::Integer),
    field::PcOnly("ItemCode15", FieldType::Float),
    field::PcOnly("ItemType16", FieldType::Integer),
    field::PcOnly("ItemCode16", FieldType::Float),
    field::PcOnly("ItemType17", FieldType::Integer),
    field::PcOnly("ItemCode17", FieldType::Float),
    field::PcOnly("ItemType18", FieldType::Integer),
    field::PcOnly("ItemCode18", FieldType::Float),
    field::PcOnly("ItemType19", FieldType::Integer),
    field::PcOnly("ItemCode19", FieldType::Float),
    field::PcOnly("ItemType20", FieldType::Integer),
    field::PcOnly("ItemCode20", FieldType::Float),
};
// The primary index allows one row for each SetTableNumber.
constexpr IndexSpec kSetMenuIndexes[] = {{"", "SetTableNumber", IndexOption::Primary}};
// Never transferred, but its file code numbers its row in the allocation table (28), which
// the set menu screen matches its count to.
constexpr Casio8500FileSpec kSetMenu = [] {
    // pcOnly leaves the file code unset, so the spec is built in a lambda that can add it and
    // still give a compile-time constant.
    Casio8500FileSpec spec = pcOnly({.className = "tEcrPrgCasio8500SetMenuTable",
                                     .prgName = "Set Menu Table",
                                     .layout = {kSetMenuFields, kSetMenuIndexes, 0},
                                     .prgNumber = 7});
    // This is a different number from the program number 7 above: the allocation row is found by
    // 28.
    spec.fileCode = "0028";
    return spec;
}();

// These are the same two options the PLU file gives its own user group indexes.
constexpr IndexOptions kGroupOrder = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

// One past the highest of `column`, 0 in an empty table; the new row's cursor is left alone.
int nextNumber(platform::Table& table, const QString& column)
{
    // Gaps are not filled: numbers 1, 2 and 7 give 8. An empty table has no highest value, so
    // maxOf returns an invalid variant and the result is 0.
    const QVariant highest = table.maxOf(column);
    return highest.isValid() ? int(highest.toLongLong()) + 1 : 0;
}

}  // namespace

// The specs are constants with static storage, so the returned pointers stay valid for the whole
// run and nobody has to free them.
const Casio8500FileSpec* tEcrPrgCasio8500PLUTemplate::CasioSpec() const { return &kTemplate; }
const Casio8500FileSpec* tEcrPrgCasio8500PluSale::CasioSpec() const { return &kSale; }
const Casio8500FileSpec* tEcrPrgCasio8500SetMenuTable::CasioSpec() const { return &kSetMenu; }

FieldDefs tEcrPrgCasio8500PLUTemplate::GetFieldDefs() const
{
    FieldDefs defs;
    // Each definition is copied, so renaming one leaves the PLU's own list alone. GetFieldDefs
    // returns by value, and the loop keeps that list alive after the temporary PLU object is gone.
    for (platform::FieldDef def : tEcrPrgCasio8500Plu().GetFieldDefs()) {
        // RecNumber is dropped and PLUCode renamed, which leaves TemplateCode as the first column
        // and the rest in the PLU's order.
        if (def.name == QLatin1String("RecNumber"))
            continue;
        if (def.name == QLatin1String("PLUCode"))
            def.name = QStringLiteral("TemplateCode");
        defs.push_back(def);
    }
    return defs;
}

IndexDefs tEcrPrgCasio8500PLUTemplate::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("TemplateCode"), IndexOption::Primary, defs);
    // The group indexes take numbers 2 to 4, after the primary one: UserGroup2 becomes index 3.
    // They are keyed on the group alone, since the PLUCode that the PLU's indexes add does not
    // exist in this table.
    for (int group = 1; group <= 3; ++group)
        AddIndexDef(group + 1, QStringLiteral("UserGroup%1").arg(group), QStringLiteral("UserGroup%1").arg(group),
                    kGroupOrder, defs);
    return defs;
}

void tEcrPrgCasio8500PLUTemplate::FillDefaults(platform::Table& table)
{
    // This has to come first: it also writes 0 to Group1, RandomCode, TaxStatus and OrderCharLink,
    // and would wipe the values set below. The user groups are not touched and stay empty.
    tEcrPrgCasio8500Plu::ZeroRegisterValues(table);
    table.setValue(QStringLiteral("TemplateCode"), double(nextNumber(table, QStringLiteral("TemplateCode"))));
    table.setValue(QStringLiteral("Description"), QStringLiteral("Template #"));
    table.setValue(QStringLiteral("DeptNumber"), 1);
    table.setValue(QStringLiteral("Group1"), 1);
    table.setValue(QStringLiteral("RandomCode"), 99998);
    table.setValue(QStringLiteral("TaxStatus"), 1);
    table.setValue(QStringLiteral("OrderCharLink"), 1);
}

std::optional<platform::NumberRule> tEcrPrgCasio8500PLUTemplate::TypedNumberRule(const QString& column) const
{
    // TemplateCode is not a PLU column, so it gets no rule from here.
    return tEcrPrgCasio8500Plu().TypedNumberRule(column);
}

QString tEcrPrgCasio8500PLUTemplate::CheckTableRow(const platform::Table& table) const
{
    // The check runs on a PLU row made for the purpose, so the template's table is only read.
    // RecNumber and PLUCode keep the values NewRow gave them, as the template has neither.
    const tEcrPrgCasio8500Plu plu;
    RecordRow row = plu.NewRow();
    // Row values and layout fields share one index. A field without a column name is skipped
    // before the schema is asked for it.
    for (int i = 0; i < row.size(); ++i)   // the PLU's columns the template has (its code is its own)
        if (const char* column = row.layout()->fields[size_t(i)].column; column && table.schema().field(QLatin1String(column)))
            row[i] = table.value(QLatin1String(column));
    // An empty string means the row is accepted; otherwise it is the reason, starting with the
    // column's name.
    return plu.CheckRow(row);
}

// the register names a PLU in 24 characters, blanks after the name included: a PLU picked
// for a sale keeps its whole name there
FieldDefs tEcrPrgCasio8500PluSale::GetDetailFieldDefs() const { return plusale::ItemFieldDefs(24); }
IndexDefs tEcrPrgCasio8500PluSale::GetDetailIndexDefs() const { return plusale::kItems.indexDefs(); }
QString tEcrPrgCasio8500PluSale::GetDetailTableName() { return plusale::ItemsTableName(*this); }

void tEcrPrgCasio8500PluSale::FillDefaults(platform::Table& table)
{
    // The count gives the description and the highest number gives the key, so the two can differ:
    // with sales 1, 2 and 7 the new one is number 8, described as "Sale 4".
    const int sales = table.recordCount();
    // The clock is read once, so start and end are exactly equal and a date cannot come from one
    // side of midnight with a time from the other.
    const QDateTime now = QDateTime::currentDateTime();
    // Sale numbers begin at 1, while nextNumber gives 0 for an empty table; template codes do
    // begin at 0.
    table.setValue(QStringLiteral("SaleNumber"), std::max(1, nextNumber(table, QStringLiteral("SaleNumber"))));
    table.setValue(QStringLiteral("Description"), QStringLiteral("Sale %1").arg(sales + 1));
    table.setValue(QStringLiteral("StartDate"), now.date());
    table.setValue(QStringLiteral("StartTime"), now.time());
    table.setValue(QStringLiteral("EndDate"), now.date());
    table.setValue(QStringLiteral("EndTime"), now.time());
}

void RegisterCasio8500PcOnlyFiles()
{
    EcrPrgClasses().add<tEcrPrgCasio8500PLUTemplate>();
    EcrPrgClasses().add<tEcrPrgCasio8500PluSale>();
    EcrPrgClasses().add<tEcrPrgCasio8500SetMenuTable>();
}
