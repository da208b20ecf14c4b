/*
 * Declares two register files as constant tables of fields, indexes and block sizes, and supplies
 * the rows they start with. Each Spec() hands out the address of a constant with static lifetime,
 * so a caller may keep the pointer and must not free it. The descriptors are filled by a loop that
 * numbers its rows from 1 and takes the texts by position, while the validation message adds no
 * default values to what its one-record base class does.
 */
#include "registers/sam4s7000/programming/descriptorfiles.h"

#include "platform/table/table.h"

namespace {

// Number takes no bytes of the record, so the text starts at offset 0 and its 25 bytes are the
// whole record size given below.
constexpr FieldSpec kDescriptorFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 25),
};
constexpr IndexSpec kDescriptorIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kSysDescription{.className = "tEcrPrgSam4s7000SysDescription",
                                   .prgName = "System Descriptor",
                                   .layout = {kDescriptorFields, kDescriptorIndexes, 25},
                                   .recordsPerBlock = 52,
                                   .fileNumber = 19,
                                   .defaultsPerRecord = false};

// The factory texts of descriptors 1 to 123; the display control bytes of 36 to 39 are
// the register's own.
constexpr const char* kFactoryDescriptors[] = {
    "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", "TAX", "TOTAL", "FSTAX", "FSTTL", "FSCNG", "DATE", "DATE",
    "TIME", "NO.", "CASH", "CHECK", "MISC", "REG", "PLU#", "PBAL", "SEAT#", "ESC", "TBL", "GST", "EMPL.", "FOR",
    "AMOUNT REQUIRED", "*****TRAINING*****", "TIME CLOCK - IN", "TIME CLOCK - OUT", "EMPLOYEE SIGN ON",
    "EMPLOYEE SIGN OFF", "DECLARE CASH TIPS", "\x18\x19\x1B\x18" " ENT", "\x18\x19\x1B\x18" " ENT DONE",
    "\x18\x19\x1B\x18" " ENT X/TM", "\x18\x19\x1B\x18" " ENT DONE X/TM", "ADD CHECKS FOR PAYMENT",
    "** NOT CLOSED CHECKS **", "ENTER NEW SEAT#", "ALPHA MESSAGE:", "EMPLOYEE", "AMT DUE", "CHANGE", "JOB CODE",
    "SUMMARY", "OUT FOR BRK", "OUT", "OPERATOR", "NON-ADD#", "INPUT QTY", "ENTER TIME:", "VOID", "PAYMENT",
    "HOME AMT", "FSCRT", "FS EXMT", "SCALE CANCEL", "ITEMS", "TIP DECLARED", "TAXABLE 1", "TAXABLE 2", "TAXABLE 3",
    "TAXABLE 4", "TAXABLE 5", "TAXABLE 6", "TAX1 AMT", "TAX2 AMT", "TAX3 AMT", "TAX4 AMT", "TAX5 AMT", "TAX6 AMT",
    "VAT1 AMT", "VAT2 AMT", "VAT3 AMT", "VAT4 AMT", "VAT5 AMT", "VAT6 AMT", "EXEMPT TAX1", "EXEMPT TAX2",
    "EXEMPT TAX3", "EXEMPT TAX4", "EXEMPT TAX5", "EXEMPT TAX6", "TAX TOTAL", "NO SEAT", "POST TENDER", "SYSTEM",
    "BALANCE", "CHECK#", "CLOCK OUT", "CLOSED", "PRICE/HALO", "DESCRIPTOR", "LINK GROUP", "LINK STATUS",
    "CHANGE RATE", "FOREIGN AMT", "REG MODE", "VD MODE", "MGR MODE", "CONV", "GAS CNT", "GAS AMT", "ORDER#",
    "REPRINT", "GROUP0", "DELETED PLU", "PREPAID TTL", "ENTER AUTH CODE", "ENTER REF CODE", "SLIDE CARD",
    "ENTER ACCT NO", "ENTER EXP DATE", "ENTER PHONE #", "ENTER ID", "ENTER BATCH NO", "ENTER RECORD NO",
    "ENTER ORIC. TRAN AMT", "ENTER TIP AMT", "GETTING PIN",
};

// The justification takes two bits of byte 0 from bit 5 up, so 2 is stored as 40 hex. The lines
// follow without a gap at 1, 33 and 65 and end at 97, the record size; a changed width moves the
// later offsets and that size with it.
constexpr FieldSpec kValidationFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Bits("Justification", 0, 1, 5, 2),
    field::Text("Line1", 1, 32),
    field::Text("Line2", 33, 32),
    field::Text("Line3", 65, 32),
};
constexpr IndexSpec kValidationIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kValidationMsg{.className = "tEcrPrgSam4s7000ValidationMsg",
                                  .prgName = "Validation Message",
                                  .layout = {kValidationFields, kValidationIndexes, 97},
                                  .recordsPerBlock = 1,
                                  .fileNumber = 24,
                                  .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgSam4s7000SysDescription::Spec() const
{
    return &kSysDescription;
}

void tEcrPrgSam4s7000SysDescription::FillDefaults(platform::Table& table)
{
    // A single existing row stops the fill, so edited texts are kept and a repeated call adds no
    // second set of numbers.
    if (table.recordCount() > 0)
        return;
    for (int number = 1; number <= kDescriptors; ++number) {
        table.append();
        table.setValue(QStringLiteral("Number"), number);
        // Number n takes entry n - 1, so a text added to or removed from the list shifts the
        // descriptors after it. From 124 on there is no entry, and Description stays unset.
        if (number <= int(std::size(kFactoryDescriptors)))
            table.setValue(QStringLiteral("Description"), QString::fromLatin1(kFactoryDescriptors[number - 1]));
        table.post();
    }
}

const FileSpec* tEcrPrgSam4s7000ValidationMsg::Spec() const
{
    return &kValidationMsg;
}

// An empty list gives no column a value. The trailing return type lets the inherited name
// `Default` be found without qualifying it.
auto tEcrPrgSam4s7000ValidationMsg::Defaults() const -> std::span<const Default>
{
    return {};
}
