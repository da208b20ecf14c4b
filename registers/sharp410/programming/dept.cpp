/*
 * Describes the department record of both ROMs as lists of fields at fixed character positions and
 * builds the eight file specs, full and append, from them. Each class hands out its spec through
 * Spec() and, by inheritance, the section lengths of its ROM. The base class's record coding is
 * used as it is, apart from the date stamps set after a decode on the first ROM. Field lists,
 * section lengths and record size describe the same characters, so a change to one has to be
 * carried through all three.
 */
#include "registers/sharp410/programming/dept.h"

#include "platform/table/table.h"
#include "registers/sharp410/programming/sharp410fields.h"

namespace {

using sharp410::BlankText;

// The fields both ROMs place alike (characters 0 to 15).
#define SHARP410_DEPT_HEAD                                                                             \
    field::Bits("AmtEntry", 6, 2, 0, 2), field::Bits("DeptType", 6, 2, 2, 2),                          \
        field::Bits("RegistrationType", 6, 2, 4, 2), field::Flag("ItemVP", 6, 2, 6),                   \
        field::Flag("Taxable1", 10, 2, 0), field::Flag("Taxable2", 10, 2, 1), field::Flag("Taxable3", 10, 2, 2), \
        field::Flag("Taxable4", 10, 2, 3)
// The shared fields come in two halves so that the second ROM's list can put its printer and chit
// flags between them. TareTable and ScaleEntry share characters 8 and 9: scale entry in bits 0 and
// 1, tare table in bits 2 to 5, so table 3 with entry 1 makes 3 * 4 + 1 = 13. The PC-only fields
// have no place in the record.
#define SHARP410_DEPT_TAIL                                                                             \
    field::Flag("FoodStamp", 10, 2, 4), field::Bits("Sign", 10, 2, 7, 1), field::Bits("TareTable", 8, 2, 2, 4), \
        field::Bits("ScaleEntry", 8, 2, 0, 2), field::Number("AgeLimit", 14, 2),                       \
        field::Number("CommissionGroup", 12, 2), field::PcOnly("DeptPrintStation", FieldType::Integer),  \
        field::PcOnly("DtModified", FieldType::DateTime), field::PcOnly("DtDeleted", FieldType::DateTime), \
        field::PcOnly("DtAdded", FieldType::DateTime)

// The fields fill the record without a gap: price at 16 to 21, description at 22 to 53, then two
// runs of 18 zeros up to 90. Six digits of cents hold a price up to 9999.99.
constexpr FieldSpec kDeptFields[] = {
    field::Number("DeptNumber", 0, 2),
    BlankText("Description", 22, 32, 16),
    field::Number("Price1", 16, 6).cents(),
    field::Number("Group1", 2, 2),
    field::Number("HALO", 4, 2),
    SHARP410_DEPT_HEAD,
    SHARP410_DEPT_TAIL,
    field::PcOnly("Changed", FieldType::Boolean),
    field::Zeros(54, 18),
    field::Zeros(72, 18),
};

// The flags at characters 16 and 17 push all that follows two places on: price from 16 to 18,
// description from 22 to 24, the zeros from 54 to 56 and from 72 to 74.
constexpr FieldSpec kDept2AFields[] = {
    field::Number("DeptNumber", 0, 2),
    BlankText("Description", 24, 32, 16),
    field::Number("Price1", 18, 6).cents(),
    field::Number("Group1", 2, 2),
    field::Number("HALO", 4, 2),
    SHARP410_DEPT_HEAD,
    field::Flag("KP1Print", 16, 2, 0),
    field::Flag("KP2Print", 16, 2, 1),
    field::Flag("Chit", 16, 2, 2),
    SHARP410_DEPT_TAIL,
    field::Zeros(56, 18),
    field::Zeros(74, 18),
};

#undef SHARP410_DEPT_HEAD
#undef SHARP410_DEPT_TAIL

constexpr IndexSpec kDeptIndexes[] = {
    {"", "DeptNumber", IndexOption::Primary},
    {"Description", "Description", IndexOption::Descending | IndexOption::CaseInsensitive},
};

// The lengths add up to the record size: 2 + 14 + 6 + 32 + 18 + 18 = 90, and 92 with the second
// ROM's 16. The extra two characters belong to the second section, before the price.
constexpr qint16 kDeptSections[] = {2, 14, 0, 6, 32, 0, 0, 0, 18, 18};
constexpr qint16 kDeptSections2A[] = {2, 16, 0, 6, 32, 0, 0, 0, 18, 18};

// An append differs from the full file only in its program name, its capabilities and in keeping
// no saved copy; file number and layout are the same.
constexpr FileSpec deptSpec(const char* className, bool secondRom, bool append)
{
    // The two field arrays differ in length and so in type; each is turned into a span because the
    // conditional needs one common type.
    return {.className = className,
            .prgName = append ? "Department Append" : "Department",
            .layout = {secondRom ? std::span<const FieldSpec>(kDept2AFields) : std::span<const FieldSpec>(kDeptFields),
                       kDeptIndexes, secondRom ? 92 : 90},
            .fileNumber = 1,
            .prgNumber = 5,
            .capabilities = append ? quint8(kCapSend | kCapPartialSend) : quint8(55),
            .group = "Department",
            .reportTemplate = "tEcrPrgSharp410Dept.rtm",
            .keepSavedCopy = !append,
            .mergeColumns = "DeptPrintStation"};
}

// These are constants with static lifetime, so Spec() can return their addresses. The class name
// is all that sets a 420 spec apart from its 410 twin.
constexpr FileSpec kDept410 = deptSpec("tEcrPrgSharp410Dept", false, false);
constexpr FileSpec kDept410_2A = deptSpec("tEcrPrgSharp410Dept2A", true, false);
constexpr FileSpec kDeptAppend410 = deptSpec("tEcrPrgSharp410DeptAppend", false, true);
constexpr FileSpec kDeptAppend410_2A = deptSpec("tEcrPrgSharp410DeptAppend2A", true, true);
constexpr FileSpec kDept420 = deptSpec("tEcrPrgSharp420Dept", false, false);
constexpr FileSpec kDept420_2A = deptSpec("tEcrPrgSharp420Dept2A", true, false);
constexpr FileSpec kDeptAppend420 = deptSpec("tEcrPrgSharp420DeptAppend", false, true);
constexpr FileSpec kDeptAppend420_2A = deptSpec("tEcrPrgSharp420DeptAppend2A", true, true);

} // namespace

const FileSpec* tEcrPrgSharp410Dept::Spec() const { return &kDept410; }
const FileSpec* tEcrPrgSharp410Dept2A::Spec() const { return &kDept410_2A; }
const FileSpec* tEcrPrgSharp410DeptAppend::Spec() const { return &kDeptAppend410; }
const FileSpec* tEcrPrgSharp410DeptAppend2A::Spec() const { return &kDeptAppend410_2A; }
const FileSpec* tEcrPrgSharp420Dept::Spec() const { return &kDept420; }
const FileSpec* tEcrPrgSharp420Dept2A::Spec() const { return &kDept420_2A; }
const FileSpec* tEcrPrgSharp420DeptAppend::Spec() const { return &kDeptAppend420; }
const FileSpec* tEcrPrgSharp420DeptAppend2A::Spec() const { return &kDeptAppend420_2A; }

// The append and 420 classes inherit these two, so a class gets its section lengths from the ROM
// branch it derives from; its spec must name the same ROM.
std::span<const qint16> tEcrPrgSharp410Dept::Sections() const { return kDeptSections; }
std::span<const qint16> tEcrPrgSharp410Dept2A::Sections() const { return kDeptSections2A; }

// Sets values in the table's current row and adds no row itself. "Dept " is only the start of a
// description, with no number after it.
void tEcrPrgSharp410Dept::FillDefaults(platform::Table& table)
{
    const std::pair<const char*, QVariant> defaults[] = {
        {"DeptNumber", 0}, {"Description", QStringLiteral("Dept ")}, {"DeptType", 0}, {"RegistrationType", 0},
        {"CommissionGroup", 0}, {"Price1", 0.0}, {"Sign", 0}, {"AmtEntry", 1}, {"HALO", 17}, {"ScaleEntry", 0},
        {"TareTable", 0}, {"Group1", 0}, {"AgeLimit", 0}, {"DeptPrintStation", 0}, {"ItemVP", false},
        {"FoodStamp", false}, {"Taxable1", false}, {"Taxable2", false}, {"Taxable3", false}, {"Taxable4", false},
    };
    for (const auto& [column, value] : defaults)
        table.setValue(QLatin1String(column), value);
}

// These three columns exist only in the second ROM's layout, so they cannot move into the base
// method, which also serves tables without them.
void tEcrPrgSharp410Dept2A::FillDefaults(platform::Table& table)
{
    tEcrPrgSharp410Dept::FillDefaults(table);
    for (const char* column : {"Chit", "KP1Print", "KP2Print"})
        table.setValue(QLatin1String(column), false);
}

// A received department of the first ROM carries the zero date as its stamps.
void tEcrPrgSharp410Dept::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The stamps are set after the record is decoded and replace whatever that left in them. They
    // are PC-only fields, so the record has no text for them.
    tEcrPrgSharp410::DecodeRecord(row, buffer, offset, recIndex);
    row.setValue("DtModified", sharp410::zeroDateTime());
    row.setValue("DtAdded", sharp410::zeroDateTime());
}

// Goes past tEcrPrgSharp410Dept to its base on purpose: without this override the second ROM's
// rows would get the zero dates too.
void tEcrPrgSharp410Dept2A::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgSharp410::DecodeRecord(row, buffer, offset, recIndex);
}
