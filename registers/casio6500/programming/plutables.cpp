/*
 * Declares two tables that live on the PC alone and fills in the starting values of their new
 * rows. Static specs hold the columns, indexes and program numbers, and Spec() hands them to the
 * base class. The sale takes its spec and its second table of items from the shared plusale
 * definitions, while the template's own columns are listed here. FillDefaults works on a row
 * already appended but not yet posted: it takes the row's number from NextNumber, sets the texts
 * and values, and leaves the posting to the caller.
 */
#include "registers/casio6500/programming/plutables.h"

#include "engine/plucolumns.h"
#include "engine/plusalefile.h"
#include "platform/table/table.h"

#include <QDateTime>
#include <algorithm>

namespace {

// Starts from the shared sale spec at compile time. The capabilities are replaced, not added to,
// so whatever SaleSpec set there is dropped and only the Maintain page listing remains.
constexpr FileSpec pluSaleSpec()
{
    FileSpec spec = plusale::SaleSpec("tEcrPrgCasio6500PluSale", 24);
    spec.capabilities = kCapMaintainList;
    return spec;
}

// Spec() gives out this constant's address, so it has to outlive every sale object.
constexpr FileSpec kPluSale = pluSaleSpec();

// Positions matter: the test expects KPText1 at index 61 and Changed at 75, so a column added
// earlier, here or in the two shared macros, moves them. The macros also bring columns that
// FillDefaults sets, such as Price2 to Price6 and KPText1.
constexpr FieldSpec kTemplateFields[] = {
    field::PcOnly("TemplateCode", FieldType::Float),
    field::PcOnly("Type", FieldType::Integer),
    field::PcOnly("PluIndex", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("Price1", FieldType::Currency),
    field::PcOnly("DeptNumber", FieldType::Integer),
    field::PcOnly("AmtEntryType", FieldType::Integer),
    field::PcOnly("RepeatRound", FieldType::Boolean),
    field::PcOnly("RecordDelete", FieldType::Boolean),
    field::PcOnly("Taxable1", FieldType::Boolean),
    field::PcOnly("Taxable2", FieldType::Boolean),
    field::PcOnly("Taxable3", FieldType::Boolean),
    field::PcOnly("Taxable4", FieldType::Boolean),
    field::PcOnly("FoodStamp", FieldType::Boolean),
    field::PcOnly("Sign", FieldType::Integer),
    field::PcOnly("CommissionGroup", FieldType::Integer),
    field::PcOnly("ScaleEntry", FieldType::Integer),
    field::PcOnly("TareTable", FieldType::Integer),
    field::PcOnly("PriceShift", FieldType::Integer),
    field::PcOnly("CouponPLU", FieldType::Float),
    field::PcOnly("CondimentType", FieldType::Integer),
    field::PcOnly("CondimentEntry", FieldType::Integer),
    field::PcOnly("CondimentTable", FieldType::Integer),
    field::PcOnly("LinkPLU", FieldType::Integer),
    field::PcOnly("ZeroPrice1", FieldType::Integer),
    field::PcOnly("ZeroPrice2", FieldType::Integer),
    field::PcOnly("ZeroPrice3", FieldType::Integer),
    field::PcOnly("ZeroPrice4", FieldType::Integer),
    field::PcOnly("ZeroPrice5", FieldType::Integer),
    field::PcOnly("ZeroPrice6", FieldType::Integer),
    field::PcOnly("SetLinkTable", FieldType::Integer),
    field::PcOnly("MixMatchTable", FieldType::Integer),
    field::PcOnly("BaseQuantity", FieldType::Integer),
    field::PcOnly("Group1", FieldType::Integer),
    field::PcOnly("Group2", FieldType::Integer),
    field::PcOnly("Group3", FieldType::Integer),
    field::PcOnly("PriorityGroup", FieldType::Integer),
    field::PcOnly("ModifiedOutput", FieldType::Boolean),
    field::PcOnly("PrintRecpt", FieldType::Boolean),
    field::PcOnly("OutputKP1", FieldType::Integer),
    field::PcOnly("OutputKP2", FieldType::Integer),
    field::PcOnly("OutputKP3", FieldType::Integer),
    field::PcOnly("GroupDiscount1", FieldType::Boolean),
    field::PcOnly("GroupDiscount2", FieldType::Boolean),
    field::PcOnly("GroupDiscount3", FieldType::Boolean),
    field::PcOnly("AgeLimit", FieldType::Integer),
    field::PcOnly("KeyData", FieldType::Integer),
    field::PcOnly("LastModified", FieldType::Integer),
    NORVA_PLU_LEVEL_AND_KITCHEN_COLUMNS,
    NORVA_PLU_STAMP_AND_GROUP_COLUMNS,
    field::PcOnly("OnSale", FieldType::Boolean),
    field::PcOnly("SalePrice", FieldType::Currency),
    field::PcOnly("Changed", FieldType::Boolean),
};

constexpr auto kTemplateByName = IndexOption::Descending | IndexOption::CaseInsensitive;
// The primary key is the three fields together, so rows may share a TemplateCode if Type or
// PluIndex differs. New rows start with Type 0 and PluIndex 1, which leaves the code alone to keep
// them apart.
constexpr IndexSpec kTemplateIndexes[] = {
    {"", "TemplateCode;Type;PluIndex", IndexOption::Primary},
    {"UserGroup1", "UserGroup1", kTemplateByName},
    {"UserGroup2", "UserGroup2", kTemplateByName},
    {"UserGroup3", "UserGroup3", kTemplateByName},
};

// The 0 closing the layout is the record size: a template has no register record.
constexpr FileSpec kTemplate{.className = "tEcrPrgCasio6500PLUTemplate",
                             .prgName = "PLU/UPC Template",
                             .layout = {kTemplateFields, kTemplateIndexes, 0},
                             .prgNumber = 25,
                             .capabilities = kCapMaintainList};

}  // namespace

const FileSpec* tEcrPrgCasio6500PluSale::Spec() const
{
    return &kPluSale;
}

// Each item row carries its sale's SaleNumber, which with PluCode forms the items' first index.
FieldDefs tEcrPrgCasio6500PluSale::GetDetailFieldDefs() const
{
    return plusale::kItems.fieldDefs();
}

IndexDefs tEcrPrgCasio6500PluSale::GetDetailIndexDefs() const
{
    return plusale::kItems.indexDefs();
}

QString tEcrPrgCasio6500PluSale::GetDetailTableName()
{
    return plusale::ItemsTableName(*this);
}

void tEcrPrgCasio6500PluSale::FillDefaults(platform::Table& table)
{
    // The row being filled is not counted until it is posted, hence the + 1 in its name. Count and
    // number can differ: after sales 1, 2, 3 and 9 the new one is number 10, named "Sale 5".
    const int sales = table.recordCount();
    // Read once for all four columns, so start and end are the same instant and no date is paired
    // with a time from the other side of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    table.setValue(QStringLiteral("SaleNumber"), NextNumber(table, QStringLiteral("SaleNumber")));
    table.setValue(QStringLiteral("Description"), QStringLiteral("Sale %1").arg(sales + 1));
    table.setValue(QStringLiteral("StartDate"), now.date());
    table.setValue(QStringLiteral("StartTime"), now.time());
    table.setValue(QStringLiteral("EndDate"), now.date());
    table.setValue(QStringLiteral("EndTime"), now.time());
}

const FileSpec* tEcrPrgCasio6500PLUTemplate::Spec() const
{
    return &kTemplate;
}

void tEcrPrgCasio6500PLUTemplate::FillDefaults(platform::Table& table)
{
    const qint64 code = NextNumber(table, QStringLiteral("TemplateCode"));
    const QString text = QString::number(code);
    // The column is a Float, so the integer code is stored as a double.
    table.setValue(QStringLiteral("TemplateCode"), double(code));
    table.setValue(QStringLiteral("Type"), 0);
    table.setValue(QStringLiteral("PluIndex"), 1);
    // Codes are padded to four digits and longer ones kept whole: 7 gives PLU0007, 12345 gives
    // PLU12345.
    table.setValue(QStringLiteral("Description"), QStringLiteral("PLU") + (text.size() < 5 ? text.rightJustified(4, '0') : text));
    table.setValue(QStringLiteral("Price1"), 0);
    table.setValue(QStringLiteral("DeptNumber"), 1);
    table.setValue(QStringLiteral("AmtEntryType"), 2);
    for (const char* f : {"RepeatRound", "RecordDelete", "Taxable1", "Taxable2", "Taxable3", "Taxable4", "FoodStamp",
                          "ModifiedOutput", "PrintRecpt", "GroupDiscount1", "GroupDiscount2", "GroupDiscount3"})
        table.setValue(QLatin1String(f), false);
    // Zeros are written out because a column not set here stays null, as OnSale, KPText2 and
    // UserGroup1 do. ZeroPrice1 is left out of the list since it starts at 1.
    for (const char* f : {"Sign", "CondimentType", "CondimentEntry", "ZeroPrice2", "ZeroPrice3", "ZeroPrice4",
                          "ZeroPrice5", "ZeroPrice6", "CommissionGroup", "ScaleEntry", "TareTable", "PriceShift",
                          "CouponPLU", "CondimentTable", "LinkPLU", "SetLinkTable", "MixMatchTable", "BaseQuantity",
                          "Group1", "Group2", "Group3", "PriorityGroup", "OutputKP1", "OutputKP2", "OutputKP3",
                          "AgeLimit", "KeyData", "LastModified", "Price2", "Price3", "Price4", "Price5", "Price6",
                          "MinimumStock", "StockQuantity", "CVMCharacter"})
        table.setValue(QLatin1String(f), 0);
    table.setValue(QStringLiteral("ZeroPrice1"), 1);
    // Five digits here against four in the description: 7 gives PL00007. The text is held to seven
    // characters, which cuts codes of six digits or more.
    table.setValue(QStringLiteral("KPText1"), (QStringLiteral("PL") + text.rightJustified(5, '0')).left(7));
}
