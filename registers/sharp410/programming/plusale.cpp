#include "registers/sharp410/programming/plusale.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

constexpr FieldSpec kSaleFields[] = {
    field::PcOnly("SaleNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("StartDate", FieldType::Date),
    field::PcOnly("StartTime", FieldType::Time),
    field::PcOnly("EndDate", FieldType::Date),
    field::PcOnly("EndTime", FieldType::Time),
};
constexpr IndexSpec kSaleIndexes[] = {{"", "SaleNumber", IndexOption::Primary}};

constexpr FieldSpec kItemFields[] = {
    field::PcOnly("SaleNumber", FieldType::Integer),
    field::PcOnly("PluCode", FieldType::Float),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("Price", FieldType::Currency),
    field::PcOnly("SalePrice", FieldType::Currency),
};
constexpr IndexSpec kItemIndexes[] = {{"", "SaleNumber;PluCode", IndexOption::Primary}};
constexpr RecordLayout kItems{kItemFields, kItemIndexes, 0};

constexpr FileSpec saleSpec(const char* className)
{
    return {.className = className,
            .prgName = "PLU Sale",
            .layout = {kSaleFields, kSaleIndexes, 0},
            .prgNumber = 16,
            .capabilities = kCapMaintainList | kCapImport | kCapExport,
            .defaultsPerRecord = false};
}

constexpr FileSpec kSale410 = saleSpec("tEcrPrgSharp410PluSale");
constexpr FileSpec kSale420 = saleSpec("tEcrPrgSharp420PluSale");

} // namespace

const FileSpec* tEcrPrgSharp410PluSale::Spec() const { return &kSale410; }
const FileSpec* tEcrPrgSharp420PluSale::Spec() const { return &kSale420; }

FieldDefs tEcrPrgSharp410PluSale::GetDetailFieldDefs() const { return kItems.fieldDefs(); }
IndexDefs tEcrPrgSharp410PluSale::GetDetailIndexDefs() const { return kItems.indexDefs(); }

QString tEcrPrgSharp410PluSale::GetDetailTableName()
{
    const tMachineContext machine = Machine();
    return PrgTableName(machine.PrgId(GetPrgName()).value_or(QString()), ClassName() + QStringLiteral("Items"));
}

void tEcrPrgSharp410PluSale::InsertDefaults(platform::Table& table)
{
    const QDateTime now = QDateTime::currentDateTime();
    table.setValue(QStringLiteral("Description"),
                   QStringLiteral("Sale %1").arg(table.value(QStringLiteral("SaleNumber")).toInt()));
    table.setValue(QStringLiteral("StartDate"), now.date());
    table.setValue(QStringLiteral("StartTime"), now.time());
    table.setValue(QStringLiteral("EndDate"), now.date().addDays(1));
    table.setValue(QStringLiteral("EndTime"), now.time());
}

void RegisterSharp410PluSaleClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp410PluSale>();
    EcrPrgClasses().add<tEcrPrgSharp420PluSale>();
}
