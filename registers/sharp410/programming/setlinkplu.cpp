/*
 * Builds the record layouts for numbered PLU groups in two code widths, 6 and 14 digits, and binds
 * each to a 410 and a 420 class. Two macros list the columns once per file kind, so the widths
 * cannot drift apart in names or order. The specs carry layout, index and file number to the
 * shared base code, while Sections gives the field groups that go into the header. Rows pass a
 * whole-number check here before the base class checks their digits.
 */
#include "registers/sharp410/programming/setlinkplu.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

#include <cmath>

namespace {

// A PLU code of `digits` digits, the `n`th after the two-digit number.
constexpr FieldSpec pluCodeField(const char* column, int n, int digits)
{
    // With 14 digits, TiedPLU1 (n = 1) starts at 2 + 14 = 16. Float columns hold the codes because
    // fourteen digits overflow a 32-bit integer, while a double keeps whole numbers exact up to
    // 2^53, about 9.007 x 10^15.
    return field::Number(column, 2 + n * digits, digits).as(FieldType::Float);
}

// The leading PLU takes slot 0, so tied PLU k is slot k and the record ends at 2 + 11 x digits: 68
// or 156.
#define SHARP410_SET_FIELDS(digits)                                                                        \
    {                                                                                                      \
        field::Number("Number", 0, 2), pluCodeField("PLUCode", 0, digits), pluCodeField("TiedPLU1", 1, digits),            \
            pluCodeField("TiedPLU2", 2, digits), pluCodeField("TiedPLU3", 3, digits), pluCodeField("TiedPLU4", 4, digits),         \
            pluCodeField("TiedPLU5", 5, digits), pluCodeField("TiedPLU6", 6, digits), pluCodeField("TiedPLU7", 7, digits),         \
            pluCodeField("TiedPLU8", 8, digits), pluCodeField("TiedPLU9", 9, digits), pluCodeField("TiedPLU10", 10, digits),       \
    }
// Six codes in all, so the record ends at 2 + 6 x digits: 38 or 86.
#define SHARP410_LINK_FIELDS(digits)                                                                       \
    {                                                                                                      \
        field::Number("TableNumber", 0, 2), pluCodeField("PluCode", 0, digits), pluCodeField("LinkPlu1", 1, digits),       \
            pluCodeField("LinkPlu2", 2, digits), pluCodeField("LinkPlu3", 3, digits), pluCodeField("LinkPlu4", 4, digits),         \
            pluCodeField("LinkPlu5", 5, digits),                                                                   \
    }

constexpr FieldSpec kSetFields[] = SHARP410_SET_FIELDS(6);
constexpr FieldSpec kSetFields2A[] = SHARP410_SET_FIELDS(14);
constexpr FieldSpec kLinkFields[] = SHARP410_LINK_FIELDS(6);
constexpr FieldSpec kLinkFields2A[] = SHARP410_LINK_FIELDS(14);
#undef SHARP410_SET_FIELDS
#undef SHARP410_LINK_FIELDS

constexpr IndexSpec kSetIndexes[] = {
    {"", "Number", IndexOption::Primary},
    {"PLUCode", "PLUCode", IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive},
};
constexpr IndexSpec kLinkIndexes[] = {
    {"", "TableNumber", IndexOption::Primary},
    {"PluCode", "PluCode", IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive},
};

// The header's field groups: the number, then the codes.
constexpr qint16 kSetSections[] = {2, 66};
// The groups must add up to the record size (2 + 154 = 156). The header carries each as half its
// characters in hex: 154 / 2 = 77 goes out as 4D.
constexpr qint16 kSetSections2A[] = {2, 154};
constexpr qint16 kLinkSections[] = {2, 36};
constexpr qint16 kLinkSections2A[] = {2, 84};

// The size is passed by hand and must agree with the fields given: 68 for six digits, 156 for
// fourteen.
constexpr FileSpec setSpec(const char* className, std::span<const FieldSpec> fields, int size)
{
    return {.className = className, .prgName = "Set PLU", .layout = {fields, kSetIndexes, size}, .fileNumber = 19,
            .prgNumber = 20};
}
constexpr FileSpec linkSpec(const char* className, std::span<const FieldSpec> fields, int size)
{
    return {.className = className,
            .prgName = "Link PLU",
            .layout = {fields, kLinkIndexes, size},
            .fileNumber = 18,
            .prgNumber = 11,
            .reportTemplate = "tEcrPrgSharp410LinkPLU.rtm"};
}

// The 410 and 420 specs of one width share fields and size; the class name alone differs, and it
// also names the table.
constexpr FileSpec kSet410 = setSpec("tEcrPrgSharp410SetPlu", kSetFields, 68);
constexpr FileSpec kSet410_2A = setSpec("tEcrPrgSharp410SetPlu2A", kSetFields2A, 156);
constexpr FileSpec kSet420 = setSpec("tEcrPrgSharp420SetPLU", kSetFields, 68);
constexpr FileSpec kSet420_2A = setSpec("tEcrPrgSharp420SetPLU2A", kSetFields2A, 156);
constexpr FileSpec kLink410 = linkSpec("tEcrPrgSharp410LinkPlu", kLinkFields, 38);
constexpr FileSpec kLink410_2A = linkSpec("tEcrPrgSharp410LinkPlu2A", kLinkFields2A, 86);
constexpr FileSpec kLink420 = linkSpec("tEcrPrgSharp420LinkPLU", kLinkFields, 38);
constexpr FileSpec kLink420_2A = linkSpec("tEcrPrgSharp420LinkPLU2A", kLinkFields2A, 86);

} // namespace

void Sharp410PluGroupFile::FillDefaults(platform::Table& table)
{
    // Walking the spec's fields lets one body serve both file kinds, whose column names differ.
    for (const FieldSpec& f : Spec()->layout.fields)
        table.setValue(f.name(), 0);
}

QString Sharp410PluGroupFile::CheckRow(const RecordRow& row) const
{
    // the number and the codes are whole numbers; the digits are the generic check's
    for (int i = 0; i < row.size(); ++i) {
        // A row's values run in the order of the layout's fields, so the same index finds the
        // column name for the message.
        const QVariant& v = row.at(i);
        // Only a double can carry a fraction; nulls and integers go straight to the base check.
        if (v.isNull() || v.typeId() != QMetaType::Double)
            continue;
        const double value = v.toDouble();
        // 12.5 is refused here, shown as 12.50. A negative whole number such as -5 passes this
        // test and is refused by the digit check below.
        if (value != std::floor(value))
            return QStringLiteral("%1 %2 is no PLU code: not a whole number")
                .arg(row.layout()->fields[size_t(i)].name(), QString::number(value, 'f', 2));
    }
    return tEcrPrgSharp410::CheckRow(row);
}

const FileSpec* tEcrPrgSharp410SetPlu::Spec() const { return &kSet410; }
const FileSpec* tEcrPrgSharp410SetPlu2A::Spec() const { return &kSet410_2A; }
const FileSpec* tEcrPrgSharp420SetPLU::Spec() const { return &kSet420; }
const FileSpec* tEcrPrgSharp420SetPLU2A::Spec() const { return &kSet420_2A; }
// Sections is overridden per code width only; the 420 classes inherit it from the 410 class of the
// same width.
std::span<const qint16> tEcrPrgSharp410SetPlu::Sections() const { return kSetSections; }
std::span<const qint16> tEcrPrgSharp410SetPlu2A::Sections() const { return kSetSections2A; }

const FileSpec* tEcrPrgSharp410LinkPlu::Spec() const { return &kLink410; }
const FileSpec* tEcrPrgSharp410LinkPlu2A::Spec() const { return &kLink410_2A; }
const FileSpec* tEcrPrgSharp420LinkPLU::Spec() const { return &kLink420; }
const FileSpec* tEcrPrgSharp420LinkPLU2A::Spec() const { return &kLink420_2A; }
std::span<const qint16> tEcrPrgSharp410LinkPlu::Sections() const { return kLinkSections; }
std::span<const qint16> tEcrPrgSharp410LinkPlu2A::Sections() const { return kLinkSections2A; }

void RegisterSharp410SetLinkPluClasses()
{
    // A class added to this file needs its line here too, since nothing else in it registers one.
    EcrPrgClasses().add<tEcrPrgSharp410SetPlu>();
    EcrPrgClasses().add<tEcrPrgSharp410SetPlu2A>();
    EcrPrgClasses().add<tEcrPrgSharp420SetPLU>();
    EcrPrgClasses().add<tEcrPrgSharp420SetPLU2A>();
    EcrPrgClasses().add<tEcrPrgSharp410LinkPlu>();
    EcrPrgClasses().add<tEcrPrgSharp410LinkPlu2A>();
    EcrPrgClasses().add<tEcrPrgSharp420LinkPLU>();
    EcrPrgClasses().add<tEcrPrgSharp420LinkPLU2A>();
}
