/*
 * Describes the tare file once as constant field, index and file tables, from which each model's
 * class returns its own FileSpec through Spec(). The two specs differ only in class name, and the
 * base class does the work from them.
 */
#include "registers/sharp600/programming/scaletare.h"

#include "engine/ecrregistry.h"

namespace {

// The register fields add up to the 3 bytes given in the layout. A tare of 0.35 is stored as 35,
// sent as 0035.
constexpr FieldSpec kTareFields[] = {
    field::Number("TareNumber", 0, 1).key(),
    field::PcOnly("Description", FieldType::String, 15),
    field::Number("Tare", 1, 2).scaled(2),   // hundredths: 0.00 to 99.99
};
constexpr IndexSpec kTareIndexes[] = {{"", "TareNumber", IndexOption::Primary}};

constexpr FileSpec tareSpec(const char* className)
{
    return {.className = className,
            .prgName = "Scale Table",
            .layout = {kTareFields, kTareIndexes, 3},
            .recordsPerBlock = tEcrPrgSharp600ScaleTare::kTares,
            .fileNumber = 180,
            .prgNumber = 18,
            .capabilities = kCapSend | kCapSave | kCapMaintainList,
            .keepSavedCopy = true,
            .defaultsPerRecord = false};
}
constexpr FileSpec kTares600 = tareSpec("tEcrPrgSharp600ScaleTare");
constexpr FileSpec kTares700 = tareSpec("tEcrPrgSharp700ScaleTare");

}  // namespace

const FileSpec* tEcrPrgSharp600ScaleTare::Spec() const
{
    return &kTares600;
}

const FileSpec* tEcrPrgSharp700ScaleTare::Spec() const
{
    return &kTares700;
}

void tEcrPrgSharp600ScaleTare::FillDefaults(platform::Table& table)
{
    // Only the number is set here; the weight keeps the new row's value.
    InsertDefaultTable(table, kTares, [](RecordRow& row, int number) { row.setValue("TareNumber", number); });
}

void RegisterSharp600ScaleTareClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600ScaleTare>();
    EcrPrgClasses().add<tEcrPrgSharp700ScaleTare>();
}
