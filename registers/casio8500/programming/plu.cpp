/*
 * Describes the PLU record and the three programs that use it: the PLU file itself, an append and
 * a changes-only variant. One field table maps each column to its bytes, digits or bits in a
 * 65-byte record, and it also lists the columns that exist only on the PC. pluSpec joins that
 * table with the indexes, the descriptor and the columns kept over a save, and each class returns
 * its own constant spec. The default values for a new row are set here too, partly by a function
 * the PLU template file calls.
 */
#include "registers/casio8500/programming/plu.h"

#include "platform/table/table.h"

namespace {

using casio8500::Digits;

// Bytes 24 to 30 are one run of fourteen status digits, d0 the high digit of byte 24; a
// digit d ends 4 * (13 - d) bits above the run's end. The bit order of the flags in digit 8
// is the PLU file's own (the department file's is the reverse).
constexpr int status(int d) { return 4 * (13 - d); }
// Bytes 53 and 54: four print digits, p0 the colour.
constexpr int print(int p) { return 4 * (3 - p); }

// A plain number gives its first byte and its length; digits and flags give a run of bytes and a
// bit position counted from the run's end. For ZeroPrice1, status(8) is 4 * (13 - 8) = 20, and bit
// 22 of bytes 24 to 30 is the 40 bit of byte 28. The list links share bytes 55 to 60 as twelve
// digits, three each, ListLink1 at the top. Together with the zeros at 61 the fields cover bytes 0
// to 64 without a gap. RecNumber and PLUCode stay in front, as the template tests count on it.
constexpr FieldSpec kPluFields[] = {
    field::PcOnly("RecNumber", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    // The column keeps the record's 24 characters, so a save and a send give the register
    // back its own text.
    field::Text("Description", 0, 24),
    field::Number("DeptNumber", 32, 1),
    field::Number("SubDept", 31, 1),
    field::Number("Group1", 33, 1),
    field::Number("RandomCode", 37, 3),
    field::Number("Price1", 34, 3).cents(),
    field::Flag("ZeroPrice1", 24, 7, status(8) + 2),
    field::Flag("NegativePrice", 24, 7, status(8) + 1),
    field::Flag("Hash", 24, 7, status(8) + 0),
    field::Flag("FullHash", 24, 7, status(7) + 1),
    field::Flag("OpenPLU", 24, 7, status(7) + 2),
    field::Flag("Commission1", 24, 7, status(12) + 0),
    field::Flag("Commission2", 24, 7, status(12) + 1),
    field::Number("Stock", 40, 3),
    field::Number("MinStock", 43, 3),
    field::Number("Halo", 48, 3),
    Digits("Lalo", 24, 7, status(10), 1),
    field::Number("DblBon", 51, 1),
    Digits("PrintColor", 53, 2, print(0), 1),
    Digits("TaxStatus", 24, 7, status(6), 1),
    Digits("ItemType", 24, 7, status(3), 1),
    Digits("ReceiptType", 24, 7, status(4), 1),
    field::Number("OrderCharLink", 52, 1),
    field::Number("SetMenuTable", 46, 2),
    // Read from digit 2, as the register's own reader does; digit 1 goes out 0.
    Digits("SelectItem", 24, 7, status(2), 1),
    field::Flag("UseMainAmt", 24, 7, status(9) + 0),
    field::Flag("UsePremium", 24, 7, status(9) + 1),
    field::Flag("OrderPrint1", 53, 2, print(1) + 0),
    field::Flag("OrderPrint2", 53, 2, print(1) + 1),
    field::Flag("OrderPrint3", 53, 2, print(1) + 2),
    field::Flag("OrderPrint4", 53, 2, print(2) + 0),
    field::Flag("OrderPrint5", 53, 2, print(2) + 1),
    field::Flag("OrderPrint6", 53, 2, print(2) + 2),
    field::Flag("OrderPrint7", 53, 2, print(3) + 0),
    Digits("ListLink1", 55, 6, 36, 3),
    Digits("ListLink2", 55, 6, 24, 3),
    Digits("ListLink3", 55, 6, 12, 3),
    Digits("ListLink4", 55, 6, 0, 3),
    field::Bits("MultipleVLD", 24, 7, status(7) + 0, 1),
    field::Flag("Scalable", 24, 7, status(9) + 2),
    field::Flag("ContScale", 24, 7, status(12) + 2),
    Digits("TareTable", 24, 7, status(0), 1),
    field::PcOnly("UserGroup1", FieldType::Integer),
    field::PcOnly("UserGroup2", FieldType::Integer),
    field::PcOnly("UserGroup3", FieldType::Integer),
    field::PcOnly("DtModified", FieldType::DateTime),
    field::PcOnly("DtDeleted", FieldType::DateTime),
    field::PcOnly("DtAdded", FieldType::DateTime),
    field::PcOnly("OnSale", FieldType::Boolean),
    field::PcOnly("SalePrice", FieldType::Currency),
    field::PcOnly("Changed", FieldType::Boolean),
    field::PcOnly("UserGroup1Desc", FieldType::String, 16),
    field::PcOnly("UserGroup2Desc", FieldType::String, 16),
    field::PcOnly("UserGroup3Desc", FieldType::String, 16),
    field::PcOnly("ScanPLU", FieldType::Boolean),
    field::PcOnly("ScanCode", FieldType::Float),
    field::PcOnly("ShiftPLU", FieldType::Boolean),
    field::PcOnly("Price2", FieldType::Currency),
    field::PcOnly("Price3", FieldType::Currency),
    field::PcOnly("Price4", FieldType::Currency),
    field::PcOnly("Price5", FieldType::Currency),
    field::PcOnly("Price6", FieldType::Currency),
    field::PcOnly("Price7", FieldType::Currency),
    field::PcOnly("Price8", FieldType::Currency),
    field::PcOnly("PLU2ndAt", FieldType::Boolean),
    field::PcOnly("PLU2ndAtGroup", FieldType::Integer),
    field::PcOnly("PLU2ndAtDept", FieldType::Integer),
    field::PcOnly("PLU2ndAtSubDept", FieldType::Integer),
    field::PcOnly("PLU2ndAtTaxStatus", FieldType::Integer),
    field::PcOnly("PLU2ndAtUnitStock", FieldType::Integer),
    field::PcOnly("PLU2ndAtZeroStock", FieldType::Integer),
    field::Zeros(61, 4),
};

// Every index but the primary one uses these options.
constexpr auto kByName = IndexOption::Descending | IndexOption::CaseInsensitive;
// PLUCode is unique by the first index. The others end in it, so PLUs with the same department,
// group or name still have a fixed order among themselves.
constexpr IndexSpec kPluIndexes[] = {
    {"", "PLUCode", IndexOption::Primary},
    {"Dept", "DeptNumber;PLUCode", kByName},
    {"Group", "Group1;PLUCode", kByName},
    {"Desc", "Description;PLUCode", kByName},
    {"UserGroup1", "UserGroup1;PLUCode", kByName},
    {"UserGroup2", "UserGroup2;PLUCode", kByName},
    {"UserGroup3", "UserGroup3;PLUCode", kByName},
};

// Every column the register does not keep comes back to the PLUs whose code comes back,
// but "Changed": a saved PLU is the register's.
constexpr const char* kKeptColumns =
    "RecNumber;UserGroup1;UserGroup2;UserGroup3;DtModified;DtDeleted;DtAdded;OnSale;SalePrice;UserGroup1Desc;"
    "UserGroup2Desc;UserGroup3Desc;ScanPLU;ScanCode;ShiftPLU;Price2;Price3;Price4;Price5;Price6;Price7;Price8;"
    "PLU2ndAt;PLU2ndAtGroup;PLU2ndAtDept;PLU2ndAtSubDept;PLU2ndAtTaxStatus;PLU2ndAtUnitStock;PLU2ndAtZeroStock";

// These bytes describe the record to the register, so a change to the field table's offsets or
// lengths has to be weighed against them too; nothing here derives one from the other.
constexpr quint8 kPluDescriptor[] = {
    0x35, 0x00, 0x04, 0x00, 0x17, 0x11, 0x01, 0x05, 0x06, 0x18, 0x07, 0x07, 0x27, 0x03, 0x08, 0x03, 0x0B,
    0x03, 0x51, 0x03, 0x0D, 0x03, 0x0A, 0x02, 0x30, 0x03, 0x36, 0x01, 0x37, 0x01, 0x31, 0x02, 0x38, 0x06,
    0x6E, 0x01, 0x6F, 0x01, 0x70, 0x01, 0x71, 0x01, 0x03, 0x05, 0x01, 0x05, 0x02, 0x05, 0x04, 0x05, 0x14,
    0x05, 0x1D, 0x05, 0x46, 0x00, 0x04, 0x01, 0x00, 0x05, 0x00, 0x41, 0x00, 0x01, 0x01, 0x44};
// The array takes its size from the list, so a byte lost or added while editing would otherwise
// compile without a word.
static_assert(sizeof kPluDescriptor == 66);

// The three programs differ in class name, display name, program number and capabilities, and
// share the rest. A change to the layout, the descriptor or the file code 0004 therefore reaches
// all of them at once. The 65 is the record's length and has to match the end of the last field:
// the zeros start at 61 and take 4 bytes.
constexpr Casio8500FileSpec pluSpec(const char* className, const char* prgName, int prgNumber, quint8 capabilities)
{
    return {.file = {.className = className,
                     .prgName = prgName,
                     .layout = {kPluFields, kPluIndexes, 65},
                     .prgNumber = prgNumber,
                     .capabilities = capabilities,
                     .keepSavedCopy = true,
                     .mergeColumns = kKeptColumns},
            .fileCode = "0004",
            .headerSize = 91,
            .descriptor = kPluDescriptor};
}

// The variants' display names are the register software's own: they key the machine's
// program rows.
constexpr Casio8500FileSpec kPlu = pluSpec("tEcrPrgCasio8500Plu", "PLU", 4, 55);
// With capabilities 0 neither this variant nor the next has a flag set, so they are not on the
// Maintain list as the PLU file is. Their 22 and 23 are program numbers; the file code stays 0004,
// that of the PLU file.
constexpr Casio8500FileSpec kPluAppend = pluSpec("tEcrPrgCasio8500PLUAppend", "PLU/UPC Append", 22, 0);
constexpr Casio8500FileSpec kPluChangesOnly = pluSpec("tEcrPrgCasio8500PluChangesOnly", "PLU/UPC Changes Only", 23, 0);

}  // namespace

const Casio8500FileSpec* tEcrPrgCasio8500Plu::CasioSpec() const { return &kPlu; }
const Casio8500FileSpec* tEcrPrgCasio8500PLUAppend::CasioSpec() const { return &kPluAppend; }
const Casio8500FileSpec* tEcrPrgCasio8500PluChangesOnly::CasioSpec() const { return &kPluChangesOnly; }

// Gives a new row real zeros and falses where the columns would otherwise be empty. The template
// file calls it on its own table, so each name listed has to exist there as well as in the PLU
// table. A register column added to kPluFields needs a place in one of the two lists. Both callers
// set their other defaults afterwards, because this overwrites what is there.
void tEcrPrgCasio8500Plu::ZeroRegisterValues(platform::Table& table)
{
    // DeptNumber is left out since both callers set it to 1. MultipleVLD belongs here though it is
    // one bit wide: its field is a number, not a flag. SalePrice is a PC column that starts at 0
    // as well.
    static const char* const zeros[] = {"SubDept",      "Group1",     "RandomCode", "Price1",    "Stock",
                                        "MinStock",     "Halo",       "Lalo",       "DblBon",    "PrintColor",
                                        "TaxStatus",    "ItemType",   "ReceiptType", "OrderCharLink",
                                        "SetMenuTable", "SelectItem", "ListLink1",  "ListLink2", "ListLink3",
                                        "ListLink4",    "MultipleVLD", "SalePrice", "TareTable"};
    // These are the Flag fields of the record, and OnSale, which only the PC keeps.
    static const char* const falses[] = {"ZeroPrice1", "NegativePrice", "Hash",        "FullHash",    "OpenPLU",
                                         "Commission1", "Commission2",  "UseMainAmt",  "UsePremium",  "OrderPrint1",
                                         "OrderPrint2", "OrderPrint3",  "OrderPrint4", "OrderPrint5", "OrderPrint6",
                                         "OrderPrint7", "Scalable",     "ContScale",   "OnSale"};
    for (const char* column : zeros)
        table.setValue(QLatin1String(column), 0);
    for (const char* column : falses)
        table.setValue(QLatin1String(column), false);
}

// The row's PLUCode is not set here, so it has to come from whoever adds the PLU.
void tEcrPrgCasio8500Plu::FillDefaults(platform::Table& table)
{
    // TaxStatus is among the columns set to 0, so this call has to stay ahead of the line that
    // makes it 1.
    ZeroRegisterValues(table);
    table.setValue(QStringLiteral("DeptNumber"), 1);
    table.setValue(QStringLiteral("TaxStatus"), 1);
}
