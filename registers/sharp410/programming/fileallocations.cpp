/*
 * Describes two one-row RAM files through constant FileSpec tables, which the Spec() overrides
 * hand to the shared base class. One holds memory allocations, in a short record for the first ROM
 * and a longer one for the second; the other holds a four-digit code. FillDefaults supplies the
 * single row. For the code that row is null, and EncodeRecord reports it before the base class
 * encodes anything.
 */
#include "registers/sharp410/programming/fileallocations.h"

#include "platform/table/table.h"

namespace {

// Characters 10 and 11 belong to no field, so Cashier starts at 12 although PBLU ends at 10.
// Cashier ends at 12 + 2 = 14, the record size given in allocationSpec.
constexpr FieldSpec kAllocationFields[] = {
    field::Number("Dept", 0, 2).receiveOnly(),
    field::Number("PLU", 2, 4).receiveOnly(),
    field::Number("PBLU", 6, 4).receiveOnly(),
    field::Number("Cashier", 12, 2).receiveOnly(),
};
// The first 14 characters match the short record. Characters 14 to 25 have no field: the two
// pickup columns exist in the PC's table alone. KP ends at 28 + 2 = 30.
constexpr FieldSpec kAllocation2AFields[] = {
    field::Number("Dept", 0, 2).receiveOnly(),
    field::Number("PLU", 2, 4).receiveOnly(),
    field::Number("PBLU", 6, 4).receiveOnly(),
    field::Number("Cashier", 12, 2).receiveOnly(),
    field::PcOnly("PLUPickupPGM", FieldType::Integer),
    field::PcOnly("PLUPickupZX", FieldType::Integer),
    field::Number("CashierOver", 26, 2).receiveOnly(),
    field::Number("KP", 28, 2).receiveOnly(),
};
constexpr IndexSpec kAllocationIndexes[] = {{"", "Dept", IndexOption::Primary}};

// The flag picks field list and record size together; the long list with size 14 would put
// CashierOver and KP outside the record.
constexpr FileSpec allocationSpec(const char* className, bool secondRom)
{
    return {.className = className,
            .prgName = "File Allocations",
            .layout = {secondRom ? std::span<const FieldSpec>(kAllocation2AFields)
                                 : std::span<const FieldSpec>(kAllocationFields),
                       kAllocationIndexes, secondRom ? 30 : 14},
            .fileNumber = 244,
            .prgNumber = 7,
            .capabilities = kCapSave | kCapMaintainList,
            .defaultsPerRecord = false};
}

constexpr FileSpec kAllocations410 = allocationSpec("tEcrPrgSharp410FileAllocations", false);
constexpr FileSpec kAllocations410_2A = allocationSpec("tEcrPrgSharp410FileAllocations2A", true);
constexpr FileSpec kAllocations420 = allocationSpec("tEcrPrgSharp420FileAllocations", false);
constexpr FileSpec kAllocations420_2A = allocationSpec("tEcrPrgSharp420FileAllocations2A", true);

constexpr FieldSpec kCodeFields[] = {field::Number("SecretCode", 0, 4).secret()};
constexpr IndexSpec kCodeIndexes[] = {{"", "SecretCode", IndexOption::Primary}};

constexpr FileSpec codeSpec(const char* className)
{
    return {.className = className,
            .prgName = "PGM 2 Secret Code",
            .layout = {kCodeFields, kCodeIndexes, 4},
            .fileNumber = 194,
            .prgNumber = 14,
            .defaultsPerRecord = false};
}

constexpr FileSpec kCode410 = codeSpec("tEcrPrgSharp410PGM2Code");
constexpr FileSpec kCode420 = codeSpec("tEcrPrgSharp420PGM2Code");

} // namespace

const FileSpec* tEcrPrgSharp410FileAllocations::Spec() const { return &kAllocations410; }
const FileSpec* tEcrPrgSharp410FileAllocations2A::Spec() const { return &kAllocations410_2A; }
const FileSpec* tEcrPrgSharp420FileAllocations::Spec() const { return &kAllocations420; }
const FileSpec* tEcrPrgSharp420FileAllocations2A::Spec() const { return &kAllocations420_2A; }
const FileSpec* tEcrPrgSharp410PGM2Code::Spec() const { return &kCode410; }
const FileSpec* tEcrPrgSharp420PGM2Code::Spec() const { return &kCode420; }

void tEcrPrgSharp410FileAllocations::FillDefaults(platform::Table& table)
{
    // The second ROM's classes inherit this row, which leaves their four extra columns unset.
    InsertDefaultTable(table, 1, [](RecordRow& row, int) {
        row.setValue("Dept", 20);
        row.setValue("PLU", 500);
        row.setValue("PBLU", 50);
        row.setValue("Cashier", 20);
    });
}

void tEcrPrgSharp410PGM2Code::FillDefaults(platform::Table& table)
{
    // Null and not 0, because EncodeRecord tells a missing code from a code of zeros by isNull().
    InsertDefaultTable(table, 1, [](RecordRow& row, int) { row.setValue("SecretCode", QVariant()); });
}

void tEcrPrgSharp410PGM2Code::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // Stands ahead of the base encoder so that a missing code is reported with its row index
    // before it is encoded.
    if (row.value("SecretCode").isNull())
        RowError(recIndex, QStringLiteral("SecretCode is empty; enter the register's code before sending"));
    tEcrPrgSharp410::EncodeRecord(buffer, row, offset, recIndex);
}
