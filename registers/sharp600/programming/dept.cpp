/*
 * Describes the register's department and department group records as field tables, and adds by
 * hand what the tables leave out: a name whose width comes from the register's allocation. The
 * compile-time specs go to the base class through Spec(), and it encodes and decodes the 19 fixed
 * bytes; the overrides here then write or read the name behind them, from the same record start.
 * The field sizes have to be known before a record is sized or coded. Limits and row checks are
 * handed to the base class too, which applies them when a row is checked or sent.
 */
#include "registers/sharp600/programming/dept.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

// Characters the table keeps of a name. The register's own width is separate, so a longer received
// name is cut to this.
constexpr int kNameColumnSize = 16;

// Positions and lengths are packed bytes; for Bits the last two numbers are the lowest bit and the
// width. Byte 1 shows the packing: hex 99 is AmtEntry 1, DeptType 2, RegistrationType 1 and ItemVP
// on. Bytes 3, 4 and 12 belong to no field.
constexpr FieldSpec kDeptFields[] = {
    field::Number("DeptNumber", 0, 1).key(),
    // after the fixed bytes, as wide as the allocation's field 4: moved by the class
    field::PcOnly("Description", FieldType::String, kNameColumnSize),
    field::Number("Price1", 16, 3).cents(),
    field::Number("Group1", 9, 1),
    field::Number("ServerGroup", 8, 1),
    field::Number("HALO", 6, 1),
    field::Number("LALO", 7, 1),
    field::Bits("AmtEntry", 1, 1, 0, 2),
    field::Bits("DeptType", 1, 1, 2, 2),
    field::Bits("RegistrationType", 1, 1, 4, 2),
    field::Flag("ItemVP", 1, 1, 7),
    field::Flag("Taxable1", 5, 1, 0),
    field::Flag("Taxable2", 5, 1, 1),
    field::Flag("Taxable3", 5, 1, 2),
    field::Flag("Taxable4", 5, 1, 3),
    field::Flag("FoodStamp", 5, 1, 4),
    field::Bits("Sign", 5, 1, 7, 1),
    field::Bits("TareTable", 2, 1, 0, 4),
    field::Bits("ScaleEntry", 2, 1, 4, 2),
    field::Number("AgeLimit", 14, 1),
    field::Bits("OutputKP1", 10, 1, 4, 4),
    field::Bits("OutputKP2", 10, 1, 0, 4),
    field::Bits("OutputKP3", 11, 1, 4, 4),
    field::Flag("ModifiedOutput", 11, 1, 1),
    field::Flag("PrtOnReceipt", 11, 1, 0),
    field::Flag("GroupDisc1", 13, 1, 0),
    field::Flag("GroupDisc2", 13, 1, 1),
    field::Flag("GroupDisc3", 13, 1, 2),
    field::Number("KeyData", 15, 1),
    field::PcOnly("DtModified", FieldType::DateTime),
    field::PcOnly("DtDeleted", FieldType::DateTime),
    field::PcOnly("DtAdded", FieldType::DateTime),
    field::PcOnly("Changed", FieldType::Boolean),
};

constexpr IndexSpec kDeptIndexes[] = {
    {"", "DeptNumber", IndexOption::Primary},
    {"Description", "Description", IndexOption::Descending | IndexOption::CaseInsensitive},
};

enum class DeptKind { Whole, Append, ChangesOnly };

// One builder for the six department specs, so that they share one layout, index set and report
// template. The layout's length covers the fixed bytes alone; RecordBytes adds the name.
constexpr FileSpec deptSpec(const char* className, DeptKind kind, int prgNumber)
{
    return {.className = className,
            .prgName = kind == DeptKind::Append        ? "Department Append"
                       : kind == DeptKind::ChangesOnly ? "Department Changes Only"
                                                       : "Department",
            .layout = {kDeptFields, kDeptIndexes, tEcrPrgSharp600Dept::kFixedBytes},
            .recordsPerBlock = tEcrPrgSharp600::kBinaryBlockData,   // as many as fit
            .fileNumber = 1,
            .prgNumber = prgNumber,
            .capabilities = kind == DeptKind::Whole ? quint8(55) : quint8(kCapSend | kCapPartialSend),
            .group = "Department",
            .reportTemplate = "tEcrPrgSharp600Dept.rtm"};
}

constexpr FileSpec kDept600 = deptSpec("tEcrPrgSharp600Dept", DeptKind::Whole, 7);
constexpr FileSpec kDeptAppend600 = deptSpec("tEcrPrgSharp600DeptAppend", DeptKind::Append, 8);
constexpr FileSpec kDeptChanges600 = deptSpec("tEcrPrgSharp600DeptChangesOnly", DeptKind::ChangesOnly, 9);
// On the 700 the three programs share number 7, where the 600 numbers them 7, 8 and 9.
constexpr FileSpec kDept700 = deptSpec("tEcrPrgSharp700Dept", DeptKind::Whole, 7);
constexpr FileSpec kDeptAppend700 = deptSpec("tEcrPrgSharp700DeptAppend", DeptKind::Append, 7);
constexpr FileSpec kDeptChanges700 = deptSpec("tEcrPrgSharp700DeptChangesOnly", DeptKind::ChangesOnly, 7);

constexpr FieldSpec kGroupFields[] = {
    field::Number("DeptNumber", 0, 1).key(),
    field::Text("Description", 1, 8, 8),
};
constexpr IndexSpec kGroupIndexes[] = {{"", "DeptNumber", IndexOption::Primary}};

constexpr FileSpec groupSpec(const char* className)
{
    // The nine groups of 9 bytes, 81 in all, make one block. Defaults are not per record because
    // FillDefaults writes the whole table at once, where the department's fills the single row
    // being added.
    return {.className = className,
            .prgName = "Department Group",
            .layout = {kGroupFields, kGroupIndexes, 9},
            .recordsPerBlock = tEcrPrgSharp600DeptGroup::kGroups,
            .fileNumber = 163,
            .group = "Department",
            .defaultsPerRecord = false};
}
constexpr FileSpec kGroup600 = groupSpec("tEcrPrgSharp600DeptGroup");
constexpr FileSpec kGroup700 = groupSpec("tEcrPrgSharp700DeptGroup");

// The register's limits past what the fields' digits and bits hold.
constexpr tEcrPrgSharp600::NumberLimit kDeptLimits[] = {
    {"HALO", 0, 97},      {"LALO", 0, 97},      {"Group1", 0, 9},     {"ServerGroup", 0, 9},
    {"OutputKP1", 0, 9},  {"OutputKP2", 0, 9},  {"OutputKP3", 0, 9},
};
// The one-byte number field would take two digits, up to 99, so the range has to be narrowed here.
constexpr tEcrPrgSharp600::NumberLimit kGroupLimits[] = {{"DeptNumber", 1, tEcrPrgSharp600DeptGroup::kGroups}};

}  // namespace

const FileSpec* tEcrPrgSharp600Dept::Spec() const { return &kDept600; }
const FileSpec* tEcrPrgSharp700Dept::Spec() const { return &kDept700; }
const FileSpec* tEcrPrgSharp600DeptAppend::Spec() const { return &kDeptAppend600; }
const FileSpec* tEcrPrgSharp600DeptChangesOnly::Spec() const { return &kDeptChanges600; }
const FileSpec* tEcrPrgSharp700DeptAppend::Spec() const { return &kDeptAppend700; }
const FileSpec* tEcrPrgSharp700DeptChangesOnly::Spec() const { return &kDeptChanges700; }
const FileSpec* tEcrPrgSharp600DeptGroup::Spec() const { return &kGroup600; }
const FileSpec* tEcrPrgSharp700DeptGroup::Spec() const { return &kGroup700; }

// A 16-byte name gives 19 + 16 = 35, a 12-byte one 31. The count is in packed bytes; the text form
// takes two characters for each, so 35 become 70.
int tEcrPrgSharp600Dept::RecordBytes() const
{
    return kFixedBytes + FieldBytes(kNameField);
}

// Adds up the allocated widths without the name, which may have any width, and compares the sum
// with the layout above. Sizes 1, 1, 1, 1 and 15 make 19 and give an empty answer; with 16 in
// place of 15 the sum is 20 and the message names both figures.
QString tEcrPrgSharp600Dept::CheckFieldSizes(bool received) const
{
    int fixed = 0;
    for (int i = 0; i < kFieldCount; ++i)
        if (i != kNameField)
            fixed += FieldBytes(i);
    if (fixed == 0 && FieldBytes(kNameField) == 0)
        return tEcrPrgSharp600::CheckFieldSizes(received);   // no allocation: its own message
    if (fixed != kFixedBytes)
        return QStringLiteral("%1: the register's records of file %2 have %3 bytes besides the name, this program's %4")
            .arg(GetPrgName())
            .arg(GetFileNumber())
            .arg(fixed)
            .arg(kFixedBytes);
    return {};
}

std::span<const tEcrPrgSharp600::NumberLimit> tEcrPrgSharp600Dept::NumberLimits() const
{
    // The span only points at the array, which is static, so it stays valid after the return.
    return kDeptLimits;
}

void tEcrPrgSharp600Dept::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The base call gets the offset by reference and may move it, so the record's start is kept
    // for reading the name.
    const int origin = offset;
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);
    WithRecordCodec(origin, [&](auto& codec) {
        // Positions count from the record's start in packed bytes, so 19 holds in both modes. The
        // whole allocated width is read before the cut to the column's size.
        row.setValue("Description", codec.readText(buffer, kFixedBytes, FieldBytes(kNameField)).left(kNameColumnSize));
    });
    // Only a save over serial lines stamps: a binary save leaves the stamps empty.
    if (!Binary()) {
        // Read once for both columns, so a minute that turns between two readings cannot make them
        // differ.
        const QDateTime stamp = ReceiveStamp();
        row.setValue("DtModified", stamp);
        row.setValue("DtAdded", stamp);
    }
}

// Writes the fixed part through the base class and the name after it. In this order a row that
// fails its check is refused before its name is written.
void tEcrPrgSharp600Dept::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int origin = offset;
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);   // checks the row, the fixed bytes
    try {
        WithRecordCodec(origin, [&](auto& codec) {
            codec.writeText(buffer, kFixedBytes, FieldBytes(kNameField), row.value("Description").toString());
        });
    } catch (const std::exception& e) {
        // A name the codec cannot write is reported with the record's index, so the message can
        // point to the row.
        RowError(recIndex, QString::fromUtf8(e.what()));
    }
}

// Goes through the field table, so a column added there gets a default without a change here. The
// date stamps are skipped and stay unset.
void tEcrPrgSharp600Dept::FillDefaults(platform::Table& table)
{
    for (const FieldSpec& f : Spec()->layout.fields) {
        if (!f.column || f.type == FieldType::DateTime)
            continue;
        const QString column = QLatin1String(f.column);
        table.setValue(column, f.type == FieldType::Boolean ? QVariant(false) : QVariant(0));
    }
    // These replace zeros the loop has just set, the 0 in Description among them, so they have to
    // come after it.
    table.setValue(QStringLiteral("Description"), QStringLiteral("Dept "));
    table.setValue(QStringLiteral("AmtEntry"), 1);
    table.setValue(QStringLiteral("HALO"), 17);
}

// A missing number is answered here with the permitted range; a number that is present but outside
// 1 to 9 is left to the base check, which uses NumberLimits.
QString tEcrPrgSharp600DeptGroup::CheckRow(const RecordRow& row) const
{
    if (row.value("DeptNumber").isNull())
        return QStringLiteral("DeptNumber needs a group from 1 to %1").arg(kGroups);
    return tEcrPrgSharp600::CheckRow(row);
}

std::span<const tEcrPrgSharp600::NumberLimit> tEcrPrgSharp600DeptGroup::NumberLimits() const
{
    return kGroupLimits;
}

// The callback fills one row for each number from 1 to 9. "DPT GR-9" is exactly the 8 characters a
// group name may have, so a two-digit group number would no longer fit this pattern.
void tEcrPrgSharp600DeptGroup::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, kGroups, [](RecordRow& row, int number) {
        row.setValue("DeptNumber", number);
        row.setValue("Description", QStringLiteral("DPT GR-%1").arg(number));
    });
}

// Has to run before these classes are looked up in the registry, as none of them adds itself. The
// partial variants refer to their department class by name, so keep each variant together with its
// parent.
void RegisterSharp600DeptClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600Dept>();
    EcrPrgClasses().add<tEcrPrgSharp600DeptAppend>();
    EcrPrgClasses().add<tEcrPrgSharp600DeptChangesOnly>();
    EcrPrgClasses().add<tEcrPrgSharp600DeptGroup>();
    EcrPrgClasses().add<tEcrPrgSharp700Dept>();
    EcrPrgClasses().add<tEcrPrgSharp700DeptAppend>();
    EcrPrgClasses().add<tEcrPrgSharp700DeptChangesOnly>();
    EcrPrgClasses().add<tEcrPrgSharp700DeptGroup>();
}
