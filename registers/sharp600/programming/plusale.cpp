/*
 * Defines the PLU sale and PLU template tables for both models. The sale classes hand their work
 * to the helpers in the sharp namespace, passing the object itself or the current time. A template
 * leans on the PLU file instead: its columns are derived from that file's, and its number rules
 * and row checks are put to a PLU object that it creates on first use and then keeps. Template
 * numbers come from the global counter NextPLUTemplateCode, so filling in a new template also
 * changes state outside the object.
 */
#include "registers/sharp600/programming/plusale.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "registers/sharp/sharpplusale.h"
#include "registers/sharp600/programming/plu.h"

namespace {

constexpr FileSpec kSale600 = sharp::PluSaleSpec("tEcrPrgSharp600PluSale", 17);
constexpr FileSpec kSale700 = sharp::PluSaleSpec("tEcrPrgSharp700PluSale", 17);

// The template's table comes from the PLU file's (GetFieldDefs); it declares no record.
constexpr FileSpec templateSpec(const char* className)
{
    return {.className = className,
            .prgName = "PLU/UPC Template",
            .layout = {},
            .capabilities = kCapMaintainList | kCapImport | kCapExport};
}
constexpr FileSpec kTemplate600 = templateSpec("tEcrPrgSharp600PLUTemplate");
constexpr FileSpec kTemplate700 = templateSpec("tEcrPrgSharp700PLUTemplate");

constexpr IndexOptions kGroupOrder = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

const QString kTemplatePluCode = QStringLiteral("PLUCode");
const QString kTemplateCode = QStringLiteral("TemplateCode");

} // namespace

const FileSpec* tEcrPrgSharp600PluSale::Spec() const { return &kSale600; }
const FileSpec* tEcrPrgSharp700PluSale::Spec() const { return &kSale700; }
const FileSpec* tEcrPrgSharp600PLUTemplate::Spec() const { return &kTemplate600; }
const FileSpec* tEcrPrgSharp700PLUTemplate::Spec() const { return &kTemplate700; }

FieldDefs tEcrPrgSharp600PluSale::GetDetailFieldDefs() const { return sharp::kPluSaleItems.fieldDefs(); }
IndexDefs tEcrPrgSharp600PluSale::GetDetailIndexDefs() const { return sharp::kPluSaleItems.indexDefs(); }

// The name is built from the object passed in, so the 700 class needs no override to get a table
// of its own, ending in ".tEcrPrgSharp700PluSaleItems.dat".
QString tEcrPrgSharp600PluSale::GetDetailTableName()
{
    return sharp::PluSaleItemsTableName(*this);
}

void tEcrPrgSharp600PluSale::FillDefaults(platform::Table& table)
{
    // The clock is read once, so start and end are reckoned from the same moment: 31 May 14:30
    // gives an end of 1 June 14:30.
    sharp::FillPluSaleDefaults(table, WallClock().now());
}

// Constructor and destructor are defined here because the header only forward-declares
// tEcrPrgSharp600PLU, and the unique_ptr member needs the complete type to delete it.
tEcrPrgSharp600PLUTemplate::tEcrPrgSharp600PLUTemplate() = default;
tEcrPrgSharp600PLUTemplate::~tEcrPrgSharp600PLUTemplate() = default;

// Creates the PLU file at the first call and returns the same object afterwards, which is why
// m_plu is mutable. The machine is handed over only at that first call, so it has to be set on the
// template before a rule or a check is asked for.
tEcrPrgSharp600PLU& tEcrPrgSharp600PLUTemplate::plu() const
{
    if (!m_plu) {
        m_plu = Model() == 3 ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        try {
            m_plu->SetMachine(Machine());
        } catch (const std::exception&) {
            // no machine: the PLU file answers for the one selected, as this one does
        }
    }
    return *m_plu;
}

std::optional<platform::NumberRule> tEcrPrgSharp600PLUTemplate::TypedNumberRule(const QString& column) const
{
    // The PLU file knows no TemplateCode column, so that name is exchanged for PLUCode, in
    // whatever case it was typed; other columns go through under their own names.
    return plu().TypedNumberRule(column.compare(kTemplateCode, Qt::CaseInsensitive) == 0 ? kTemplatePluCode : column);
}

// Copies the template's values into a blank PLU row and lets the PLU file judge it, so a template
// is refused for the same reasons as a PLU. PLUCode keeps what NewRow gave it. The test of
// f.column comes first because a layout entry can be padding without a column name.
QString tEcrPrgSharp600PLUTemplate::CheckTableRow(const platform::Table& table) const
{
    tEcrPrgSharp600PLU& file = plu();
    RecordRow row = file.NewRow();
    for (const FieldSpec& f : file.Spec()->layout.fields)
        if (f.column && f.name() != kTemplatePluCode && table.hasField(f.name()))
            row.setValue(f.name(), table.value(f.name()));
    return file.CheckRow(row);
}

FieldDefs tEcrPrgSharp600PLUTemplate::GetFieldDefs() const
{
    FieldDefs defs = tEcrPrgSharp600PLU().GetFieldDefs();
    for (auto& def : defs) {
        if (def.name == QLatin1String("PLUCode"))
            def.name = QStringLiteral("TemplateCode");
        else if (def.name.startsWith(QLatin1String("UserGroup"), Qt::CaseInsensitive) && def.type == FieldType::String)
            def.size = 16;
        // A test of its own rather than a further else: this column also begins with UserGroup, so
        // as a string it has already taken the branch above.
        if (def.name == QLatin1String("UserGroup3desc"))
            def.name = QStringLiteral("UserGroup3Desc");
    }
    return defs;
}

// Number, type and index together form the primary key; the three class columns follow as indexes
// 2 to 4, each named after its column.
IndexDefs tEcrPrgSharp600PLUTemplate::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("TemplateCode;Type;PluIndex"), IndexOption::Primary, defs);
    for (int group = 1; group <= 3; ++group)
        AddIndexDef(group + 1, QStringLiteral("UserGroup%1").arg(group), QStringLiteral("UserGroup%1").arg(group), kGroupOrder,
                    defs);
    return defs;
}

void tEcrPrgSharp600PLUTemplate::FillDefaults(platform::Table& table)
{
    const int n = NextPLUTemplateCode;
    static const char* const zeros[] = {
        "Price1", "Price2", "Price3", "Price4", "Price5", "Price6", "Sign", "CommissionGroup", "ScaleEntry", "TareTable",
        "PriceShift", "CouponPLU", "CondimentType", "CondimentEntry", "CondimentTable", "LinkPLU", "ZeroPrice2",
        "ZeroPrice3", "ZeroPrice4", "ZeroPrice5", "ZeroPrice6", "SetLinkTable", "MixMatchTable", "BaseQuantity", "Group1",
        "Group2", "Group3", "PriorityGroup", "OutputKP1", "OutputKP2", "OutputKP3", "AgeLimit", "KeyData",
        "LastModified", "MinimumStock", "StockQuantity", "CVMCharacter"};
    static const char* const falses[] = {"RepeatRound", "RecordDelete", "Taxable1", "Taxable2", "Taxable3", "Taxable4",
                                         "FoodStamp", "ModifiedOutput", "PrintRecpt", "GroupDiscount1", "GroupDiscount2",
                                         "GroupDiscount3"};
    for (const char* column : zeros)
        table.setValue(QLatin1String(column), 0);
    for (const char* column : falses)
        table.setValue(QLatin1String(column), false);
    // The number is stored twice, as a double in the column that replaces the PLU code and as an
    // integer in PluIndex. With the counter at 3 the row gets 3.0, 3 and "Template #3".
    table.setValue(QStringLiteral("TemplateCode"), double(n));
    table.setValue(QStringLiteral("Type"), 0);
    table.setValue(QStringLiteral("PluIndex"), n);
    table.setValue(QStringLiteral("Description"), QStringLiteral("Template #%1").arg(n));
    table.setValue(QStringLiteral("DeptNumber"), 1);
    table.setValue(QStringLiteral("AmtEntryType"), 2);
    table.setValue(QStringLiteral("ZeroPrice1"), 1);
    // The counter moves on last, so an exception while setting a column leaves the number unused.
    // Cancelling the row afterwards does not give it back.
    NextPLUTemplateCode = n + 1;
}

void RegisterSharp600PluSaleClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600PluSale>();
    EcrPrgClasses().add<tEcrPrgSharp700PluSale>();
    EcrPrgClasses().add<tEcrPrgSharp600PLUTemplate>();
    EcrPrgClasses().add<tEcrPrgSharp700PLUTemplate>();
}
