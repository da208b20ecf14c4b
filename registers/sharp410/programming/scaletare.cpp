/*
 * Declares how nine tare weights lie in one record and gives that layout to both the 410 and 420
 * classes, which differ only in class name.
 */
#include "registers/sharp410/programming/scaletare.h"

#include "platform/table/table.h"

namespace {

// One tare's place in the record; the number says which place.
constexpr FieldSpec kTareFields[] = {
    field::PcOnly("TareNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 15),
    field::Number("Tare", 0, 4).scaled(2),
};
constexpr IndexSpec kTareIndexes[] = {{"", "TareNumber", IndexOption::Primary}};
// Characters per tare, so tare 3 starts at (3 - 1) x 4 = 8 and the record takes 9 x 4 = 36.
constexpr int kPlace = 4;

constexpr FileSpec tareSpec(const char* className)
{
    return {.className = className,
            .prgName = "Scale Tare Preset",
            .layout = {kTareFields, kTareIndexes, kPlace},
            .fileNumber = 218,
            .prgNumber = 19,
            .keepSavedCopy = true,
            .defaultsPerRecord = false};
}

constexpr FileSpec kScaleTare410 = tareSpec("tEcrPrgSharp410ScaleTare");
constexpr FileSpec kScaleTare420 = tareSpec("tEcrPrgSharp420ScaleTare");

} // namespace

const FileSpec* tEcrPrgSharp410ScaleTare::Spec() const
{
    return &kScaleTare410;
}

const FileSpec* tEcrPrgSharp420ScaleTare::Spec() const
{
    return &kScaleTare420;
}

void tEcrPrgSharp410ScaleTare::FillDefaults(platform::Table& table)
{
    // Sets the number alone. A second call on a full table adds nothing.
    InsertDefaultTable(table, kTares, [](RecordRow& row, int number) { row.setValue("TareNumber", number); });
}
