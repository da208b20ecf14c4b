/*
 * Describes the 42-byte records of the department and sub-department files as constant tables that
 * the classes hand out through CasioSpec. Each field entry names a column, the bytes it lies in
 * and, for packed digits and flags, the shift from the low end of that byte run. There is no
 * encoding code here: a change to an entry changes sending, receiving and the range checks
 * together. Both files share the settings macro, so an edit there moves the same field in both
 * record formats.
 */
#include "registers/casio8500/programming/dept.h"

namespace {

using casio8500::Digits;

// Bytes 16 to 22 are one run of fourteen status digits, d1 the high digit of byte 16; a
// digit d ends 4 * (14 - d) bits above the run's end. Bytes 34 and 35 are the print run.
constexpr int digit(int d) { return 4 * (14 - d); }

// The settings a department and a sub-department share, in their tables' order after
// their number, name, price, receipt type and group.
#define CASIO8500_DEPT_SETTINGS                                 \
    Digits("TaxStatus", 16, 7, digit(7), 2),                    \
    field::Flag("Commission1", 16, 7, digit(13) + 0),           \
    field::Flag("Commission2", 16, 7, digit(13) + 1),           \
    Digits("SelectItem", 16, 7, digit(4), 1),                   \
    Digits("PrintColor", 34, 2, 12, 1),                         \
    field::Flag("OrderPrint1", 34, 2, 8),                       \
    field::Flag("OrderPrint2", 34, 2, 9),                       \
    field::Flag("OrderPrint3", 34, 2, 10),                      \
    field::Flag("OrderPrint4", 34, 2, 4),                       \
    field::Flag("OrderPrint5", 34, 2, 5),                       \
    field::Flag("OrderPrint6", 34, 2, 6),                       \
    field::Flag("OrderPrint7", 34, 2, 0),                       \
    field::Number("OrderCharLink", 33, 1),                      \
    field::Number("DblBon", 32, 1),                             \
    Digits("ListLink1", 36, 6, 36, 3),                          \
    Digits("ListLink2", 36, 6, 24, 3),                          \
    Digits("ListLink3", 36, 6, 12, 3),                          \
    Digits("ListLink4", 36, 6, 0, 3),                           \
    field::Flag("ZeroPrice1", 16, 7, digit(9) + 0),             \
    field::Flag("NegativePrice", 16, 7, digit(9) + 1),          \
    field::Flag("Hash", 16, 7, digit(9) + 2),                   \
    field::Flag("FullHash", 16, 7, digit(8) + 1),               \
    field::Number("Halo", 29, 3).scaled(2),                     \
    Digits("Lalo", 16, 7, digit(11), 1),                        \
    field::Bits("MultipleVLD", 16, 7, digit(8), 1),             \
    field::Flag("Scalable", 16, 7, digit(10) + 2),              \
    field::PcOnly("DtModified", FieldType::DateTime),           \
    field::PcOnly("DtDeleted", FieldType::DateTime),            \
    field::PcOnly("DtAdded", FieldType::DateTime),              \
    field::PcOnly("Changed", FieldType::Boolean)

// Offsets count from the record's first byte. TaxStatus shows the shifts at work: digit(7) is 28,
// so its two digits fill bits 28 to 35, the low half of byte 18 and the high half of byte 19;
// bytes 00 12 00 33 give tax 03. DeptNumber is PcOnly because the record does not carry it; the
// place in the file does. Bytes 23 and 24 go out as zeros, and what the register holds there is
// dropped on a receive.
constexpr FieldSpec kDeptFields[] = {
    field::PcOnly("DeptNumber", FieldType::Integer),
    field::Text("Description", 0, 16),
    field::Number("Price1", 26, 3).cents(),
    Digits("ReceiptType", 16, 7, digit(3), 1),
    // The register keeps the group in three bytes but only byte 25 is read back.
    field::Number("Group1", 25, 1),
    CASIO8500_DEPT_SETTINGS,
    field::Zeros(23, 2),
};

// A sub-department: a department's settings, and the department it belongs to in bytes 23
// and 24 (four digits).
constexpr FieldSpec kSubDeptFields[] = {
    field::PcOnly("SubDeptNumber", FieldType::Integer),
    field::Text("Description", 0, 16),
    field::Number("Price1", 26, 3).cents(),
    Digits("ReceiptType", 16, 7, digit(3), 1),
    field::Number("Group1", 25, 1),
    field::Number("DeptNumber", 23, 2),
    CASIO8500_DEPT_SETTINGS,
};
#undef CASIO8500_DEPT_SETTINGS

// The primary key keeps department numbers unique; the Description index runs backwards through
// the alphabet and takes capitals and small letters alike.
constexpr IndexSpec kDeptIndexes[] = {
    {"", "DeptNumber", IndexOption::Primary},
    {"Description", "Description", IndexOption::Descending | IndexOption::CaseInsensitive},
};

constexpr IndexSpec kSubDeptIndexes[] = {
    {"", "SubDeptNumber", IndexOption::Primary},
    {"Description", "Description", IndexOption::Descending | IndexOption::CaseInsensitive},
};

// Goes out ahead of the records with its last two bytes replaced by the record count, so a send of
// one department has 00 01 where this table ends.
constexpr quint8 kDeptDescriptor[] = {0x1F, 0x00, 0x05, 0x00, 0x0C, 0x09, 0x00, 0x03, 0x06, 0x10, 0x07,
                                      0x07, 0x27, 0x03, 0x08, 0x03, 0x30, 0x03, 0x36, 0x01, 0x37, 0x01,
                                      0x31, 0x02, 0x38, 0x06, 0x01, 0x05, 0x02, 0x05, 0x04, 0x05, 0x46,
                                      0x00, 0x05, 0x01, 0x00, 0x01, 0x00, 0x2A, 0x00, 0x01, 0x00, 0x0A};

// The department's with the file number 3 in bytes 1-2 and 33-34.
constexpr quint8 kSubDeptDescriptor[] = {0x1F, 0x00, 0x03, 0x00, 0x0C, 0x09, 0x00, 0x03, 0x06, 0x10, 0x07,
                                         0x07, 0x27, 0x03, 0x08, 0x03, 0x30, 0x03, 0x36, 0x01, 0x37, 0x01,
                                         0x31, 0x02, 0x38, 0x06, 0x01, 0x05, 0x02, 0x05, 0x04, 0x05, 0x46,
                                         0x00, 0x03, 0x01, 0x00, 0x01, 0x00, 0x2A, 0x00, 0x01, 0x00, 0x0A};

// Builds the spec for the department and its variants, which share record layout, program number,
// file code and descriptor. Names and capabilities are all that differ, so a layout change reaches
// the three of them at once.
constexpr Casio8500FileSpec deptSpec(const char* className, const char* prgName, quint8 capabilities)
{
    return {.file = {.className = className,
                     .prgName = prgName,
                     .layout = {kDeptFields, kDeptIndexes, 42},
                     .prgNumber = 5,
                     .capabilities = capabilities},
            .fileCode = "0005",
            .headerSize = 69,
            .descriptor = kDeptDescriptor};
}

// The variants' display names are the register software's own, misspelling included: they
// key the machine's program rows.
constexpr Casio8500FileSpec kDept = deptSpec("tEcrPrgCasio8500Dept", "Department", 55);
// Capabilities of 0 here and in the next spec set the variants apart from the department's 55.
constexpr Casio8500FileSpec kDeptAppend = deptSpec("tEcrPrgCasio8500DeptAppend", "Departmet Append", 0);
constexpr Casio8500FileSpec kDeptChangesOnly = deptSpec("tEcrPrgCasio8500DeptChangesOnly", "Departmet Changes Only", 0);

// Differs from the department in its number, 3 for 5, which appears in prgNumber, fileCode and the
// descriptor; the three must agree. Record size, header size and capabilities are the same. The
// owning department has four packed digits in the record, so 9999 is the highest that fits.
constexpr Casio8500FileSpec kSubDept{.file = {.className = "tEcrPrgCasio8500SubDept",
                                              .prgName = "Sub Department",
                                              .layout = {kSubDeptFields, kSubDeptIndexes, 42},
                                              .prgNumber = 3,
                                              .capabilities = 55},
                                     .fileCode = "0003",
                                     .headerSize = 69,
                                     .descriptor = kSubDeptDescriptor};

}  // namespace

const Casio8500FileSpec* tEcrPrgCasio8500SubDept::CasioSpec() const { return &kSubDept; }
const Casio8500FileSpec* tEcrPrgCasio8500Dept::CasioSpec() const { return &kDept; }
// The variants derive from tEcrPrgCasio8500Dept, so without an override of their own they would
// answer with kDept and so take its name and capabilities.
const Casio8500FileSpec* tEcrPrgCasio8500DeptAppend::CasioSpec() const { return &kDeptAppend; }
const Casio8500FileSpec* tEcrPrgCasio8500DeptChangesOnly::CasioSpec() const { return &kDeptChangesOnly; }
