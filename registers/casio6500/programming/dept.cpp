/*
 * Describes the department file as constant tables that the three classes hand out through Spec().
 * kFields gives each column its place in the 38-character record or marks it as kept on the PC,
 * and deptSpec joins it with the indexes into one FileSpec per class. The three specs differ only
 * in class name, file name and program number. Flag columns pass through the hooks readBitValue
 * and writeBitValue, and TypedNumberRule knows a flag column by its read hook.
 */
#include "registers/casio6500/programming/dept.h"

namespace {

using casio::CasioRangeError;

// A flag held as its bit's value (bit 2 set: 4).
QVariant readBitValue(const QByteArray& buffer, int pos, const FieldSpec& f)
{
    // The bit is read as 0 or 1 and moved back to its place: FoodStamp, bit 4, reads as 16.
    return QVariant(qint64(casio::readBits(buffer, pos, f.bit, 1)) << f.bit);
}

// The value is checked before the buffer is touched, so a refused one changes nothing. A null
// value converts to 0 and clears the bit.
void writeBitValue(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    const qint64 v = value.toLongLong();
    const qint64 set = qint64(1) << f.bit;
    // Without this a 1 in Taxable3 would set the bit and come back as 4, a different value from
    // the one stored.
    if (v != 0 && v != set)
        throw CasioRangeError(QStringLiteral("%1 \"%2\" is not kept: it takes %3 (set) or 0 (clear) only")
                                  .arg(f.name(), ShownValue(value))
                                  .arg(set),
                              pos);
    casio::writeBits(buffer, pos, f.bit, 1, v ? 1 : 0);
}

// The five flags share the two hex characters at 10, so they differ in the bit alone.
constexpr FieldSpec bitValue(const char* column, int bit)
{
    return field::BitHook(column, FieldType::Integer, 10, 2, bit, 1, readBitValue, writeBitValue);
}

constexpr FieldSpec pcOnly(const char* column, FieldType type = FieldType::Integer)
{
    return field::PcOnly(column, type);
}

// The order here is the order of the table's columns, not of the record: Price1 comes third but
// sits at 32. The placed fields and the Zeros entries together must cover all 38 characters with
// no overlap.
constexpr FieldSpec kFields[] = {
    field::Number("DeptNumber", 0, 2),
    field::PcOnly("Description", FieldType::String, 16),
    field::Number("Price1", 32, 6).cents(),
    field::Number("Group1", 18, 2),
    pcOnly("RF_RegMode"),
    pcOnly("Reg2Mode"),
    pcOnly("Reg1Mode"),
    bitValue("Taxable1", 0),
    bitValue("Taxable2", 1),
    bitValue("Taxable3", 2),
    bitValue("Taxable4", 3),
    bitValue("FoodStamp", 4),
    pcOnly("ZeroPrice1"),
    pcOnly("NegativePrice"),
    pcOnly("Hash"),
    field::Bits("ScaleEntry", 4, 2, 4, 2),
    field::Number("HALO", 12, 2),
    field::Number("LALO", 14, 2),
    pcOnly("MultipleValidate"),
    pcOnly("PrintSavings"),
    pcOnly("OpenPLU"),
    pcOnly("Commission1"),
    pcOnly("Commission2"),
    pcOnly("DeptLink"),
    pcOnly("UnitQuantity", FieldType::Float),
    pcOnly("BonReceipt"),
    pcOnly("NumberOrder"),
    pcOnly("PrintColor"),
    pcOnly("PrintTo1"),
    pcOnly("PrintTo2"),
    pcOnly("PrintTo3"),
    pcOnly("PrepCount"),
    pcOnly("ReceiptType"),
    pcOnly("ItemType"),
    pcOnly("DtModified", FieldType::DateTime),
    pcOnly("DtDeleted", FieldType::DateTime),
    pcOnly("DtAdded", FieldType::DateTime),
    pcOnly("Changed", FieldType::Boolean),
    // the register's fields the table has no column for
    field::Zeros(2, 2),
    field::Zeros(6, 4),
    field::Zeros(16, 2),
    field::Zeros(20, 12),
};

constexpr IndexSpec kIndexes[] = {
    {"", "DeptNumber", IndexOption::Primary},
    {"Description", "Description", IndexOption::Descending | IndexOption::CaseInsensitive},
    {"Order", "NumberOrder", IndexOption::Descending | IndexOption::CaseInsensitive},
};

// The division drops the remainder: 993 / 38 gives 26 whole records, 988 characters, to a block.
constexpr FileSpec deptSpec(const char* className, const char* prgName, int prgNumber)
{
    return {.className = className,
            .prgName = prgName,
            .layout = {kFields, kIndexes, tEcrPrgCasio6500Dept::kRecordSize},
            .recordsPerBlock = 993 / tEcrPrgCasio6500Dept::kRecordSize,
            .fileNumber = 1,
            .prgNumber = prgNumber,
            .capabilities = 4};
}

constexpr FileSpec kDept = deptSpec("tEcrPrgCasio6500Dept", "Department", 6);
// The register software's own names (and spelling): they key the machine's MachinePrgs.
constexpr FileSpec kDeptAppend = deptSpec("tEcrPrgCasio6500DeptAppend", "Departmet Append", 8);
constexpr FileSpec kDeptChangesOnly = deptSpec("tEcrPrgCasio6500DeptChangesOnly", "Departmet Changes Only", 9);

}  // namespace

const FileSpec* tEcrPrgCasio6500Dept::Spec() const
{
    return &kDept;
}

// Asks Spec() rather than kDept, so the Append and Changes Only classes are served by the same
// code. A column that is unknown or not a flag falls through to the base class's rule.
std::optional<platform::NumberRule> tEcrPrgCasio6500Dept::TypedNumberRule(const QString& column) const
{
    const int index = Spec()->layout.columnIndex(column);
    // Comparing the hook finds the flags without a list of names. Taxable4, bit 3, gets an upper
    // limit of 8.
    if (index >= 0)
        if (const FieldSpec& f = Spec()->layout.fields[size_t(index)]; f.read == readBitValue)
            return platform::numberRule(0, 0, qint64(1) << f.bit);
    return tEcrPrgCasio6500::TypedNumberRule(column);
}

const FileSpec* tEcrPrgCasio6500DeptAppend::Spec() const
{
    return &kDeptAppend;
}

const FileSpec* tEcrPrgCasio6500DeptChangesOnly::Spec() const
{
    return &kDeptChangesOnly;
}
