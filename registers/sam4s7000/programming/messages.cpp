/*
 * Describes three text files of the register as record layouts and builds the rows a new table
 * starts with. The macros lay fixed-width text fields out at computed byte offsets, and the
 * FileSpec constants tie those fields to a file number and block size. Each class hands out its
 * constant through Spec and fills an empty table through FillDefaults. The two check message
 * classes share one helper for that, while the error messages come from a string table whose order
 * is the message numbering.
 */
#include "registers/sam4s7000/programming/messages.h"

#include "platform/table/table.h"

#include <iterator>

namespace {

// Line n starts after the one justification byte: LINE(1) is at byte 1, and LINE(10) is at 1 + 32
// * 9 = 289 and ends at byte 320, the last of the 321.
#define LINE(n) field::Text("Line" #n, 1 + 32 * ((n) - 1), 32)
// Number exists in the table only and takes no byte of the record. Justification takes two bits of
// byte 0 from bit 5 up, so 1 is sent as 0x20 and 2 as 0x40.
constexpr FieldSpec kCheckFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Bits("Justification", 0, 1, 5, 2),
    LINE(1), LINE(2), LINE(3), LINE(4), LINE(5), LINE(6), LINE(7), LINE(8), LINE(9), LINE(10),
};
#undef LINE

// One use declares two fields that lie 160 bytes apart. PRE_POST(5) puts its preamble at 129 to
// 160, right before Postamble1 at 161, and its postamble at 289 to 320. The order of declaration
// sets the column order; the offsets alone set the place in the record.
#define PRE_POST(n) \
    field::Text("Preamble" #n, 1 + 32 * ((n) - 1), 32), field::Text("Postamble" #n, 161 + 32 * ((n) - 1), 32)
constexpr FieldSpec kGuestCheckFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Bits("Justification", 0, 1, 5, 2),
    PRE_POST(1), PRE_POST(2), PRE_POST(3), PRE_POST(4), PRE_POST(5),
};
#undef PRE_POST

// The text fills the whole 30-byte record, so there is no room for a number: a message is known by
// its place in the file, which is why the class names Number as its PlaceKey.
constexpr FieldSpec kErrorFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Message", 0, 30),
};

// All three files are keyed by Number alone and share this one index.
constexpr IndexSpec kTextFileIndexes[] = {{"", "Number", IndexOption::Primary}};
// The record size must agree with the offsets of the fields: 1 byte of justification and 10 * 32
// bytes of text make 321.
constexpr FileSpec kCheckMsg{.className = "tEcrPrgSam4s7000CheckMsg",
                             .prgName = "Check Endorsement Message",
                             .layout = {kCheckFields, kTextFileIndexes, 321},
                             .recordsPerBlock = 1,
                             .fileNumber = 25,
                             .defaultsPerRecord = false};
// The size is the same 321 as above, made up here of 1 + 5 * 32 + 5 * 32.
constexpr FileSpec kGuestCheckMsg{.className = "tEcrPrgSam4s7000GuestCheckMsg",
                                  .prgName = "Guest Check Message",
                                  .layout = {kGuestCheckFields, kTextFileIndexes, 321},
                                  .recordsPerBlock = 1,
                                  .fileNumber = 26,
                                  .defaultsPerRecord = false};
// At 43 records a block, the 200 messages take four full blocks (172 messages) and a fifth with
// the remaining 28.
constexpr FileSpec kErrorMsg{.className = "tEcrPrgSam4s7000ErrorMsg",
                             .prgName = "Error Message",
                             .layout = {kErrorFields, kTextFileIndexes, 30},
                             .recordsPerBlock = 43,
                             .fileNumber = 20,
                             .defaultsPerRecord = false};

// The register's error messages from 1; message 161 keeps its trailing blank.
constexpr const char* kErrorMessages[] = {
    "(NOT USE)", "(NOT USE)", "AMOUNT REQUIRED", "BAD VALUE", "BUFFER FULL", "BUFFER EMPTY", "BUSY",
    "BAD COMMAND", "CASH DECLARATION REQUIRED", "CASH-IN-DRAWER EXCEEDED", "CHECK# ASSIGNED AUTO",
    "CHECK# REQUIRED !", "CONDIMENT REQUIRED!", "CRC ERROR", "DUPLICATE!", "EAT-IN/TAKE-OUT/DRV-THRU",
    "ENTER EMPLOYEE CODE", "ENTER EMPLOYEE #", "ENTER GUEST COUNT", "ENTER SEAT#", "ENTER TABLE#",
    "ENTRY REQUIRED", "ERROR", "ERROR JAM", "TABLE NUMBER IN USE", "HALO OVER!", "ILLEGAL KEY SEQUENCE",
    "IN USE!", "INACTIVE!", "INPUT QTY", "KITCHEN PRINTER FAILURE", "MANAGER REQUIRED",
    "MANAGER OVERRIDE REQUIRE", "MEMORY FULL", "NEGATIVE", "NO CHECK#", "NO DATA", "NO DRAWER!",
    "NO MANUAL ENTRY", "NO PAPER", "NO PLU!", "NON ADD# REQUIRED", "NOT DISCOUNTABLE", "NOT PROGRAMMED!",
    "NOT READY!", "NOT ZERO", "OFF LINE!", "OPEN DRAWER", "P/BAL REQUIRED", "PAPER END", "RANGE OVER",
    "REMOVE PAPER", "SCALE FAIL!", "SCALE REQUIRED!", "SINGLE ITEM!", "SUBTOTAL REQUIRED", "SYSTEM ERROR",
    "TARE# REQUIRED", "TRAY SUBTOTAL REQUIRED!", "VALIDATION REQUIRED", "WASTE REQUIRED!", "WRONG EMPLOYEE",
    "SIGN OFF REQUIRED", "ZERO AMOUNT", "PRICE LEVEL MISMATCH", "OVERRIDE NOT ALLOWED", "WRONG SEQUENCE",
    "WRONG COMMAND", "WRONG FILE NO", "WRONG ITEMMIZER", "UNDER TEND NOT ALLOWED", "OVER TEND NOT ALLOWED",
    "CHECK TRACKING ERROR", "CHECK# IN USE", "PLU NOT ALLOWED", "CONDIMENT PLU NOT ALLOWED",
    "NON-CONDI. PLU NOT ALLOWED", "FUNCTION KEY NOT ALLOWED", "THIS KEY NOT ALLOWED", "NO FUNCTION KEY",
    "NO PROGRAMMABLE KEY", "X/TIME REQUIRED", "INVALID AUTHORITY LEVEL", "TIME IN REQUIRED",
    "SIGN ON REQUIRED", "MEMORY NOT ALLOCATED", "THIS EMP RPT MUST BE CLEARE", "ERROR STATUS", "ERROR VALUE",
    "ERROR SYSTEM OPTION", "ERROR EMPLOYEE", "ERROR TABLE NO", "SCALE MOTION", "OVER WEIGHT", "UNDER WEIGHT",
    "PROMO NOT ALLOWED", "WASTE NOT ALLOWED", "NO FOOD STAMP AMOUNT", "DECIMAL ENTRY NOT ALLOWED",
    "SPLIT PRICING NOT ALLOWED", "VOID MODE IS DEACTIVATED", "JOB CODE REQUIRED",
    "JOB CODE CHANGE NOT ALLOWED", "PUSH BUTTON ENTRY REQUIRED", "EMPLOYEE CODE NOT LINKED",
    "TENDERING IS NOT ALLOWED", "OVER REGULAR HOURS PER WEEK", "MUST <= LINE# PER TRANSAC.",
    "MUST >= LINE# PER SOFT CHECK", "NO STOCK PLU", "NEGATIVE CARD", "LINKED STATUS REQUIRED",
    "RETURN TO X-MODE", "ERROR - SLIP PAPER", "LOCAL PRINTER REQUIRED", "MODE ERROR",
    "SET TIME&DATE IS DEACTIVATED", "EMPLOYEE SHOULD BE DIFFERENT", "TRANSFER NOT ALLOWED",
    "REQ GALLONAGE AMOUNT", "AVAILABLE ONLY IN CHECK", "SPLIT THIS ITEM NOT POSSIBLE",
    "FUNCTION KEY NOT INCLUDED", "ERROR POST TENDER", "NO TRACKING DATA IN THIS REG",
    "NO TIME KEEP DATA IN HERE", "MULTIPLICATION LIMIT EXCEED", "TAB OF FIELD2 TOO BIG",
    "NON-PLU CODE RANGE OVER", "TARE ENTRY NOT ALLOWED", "MISC TEND REQUIRED", "SAME CHECK TRACK REQUIRED",
    "NOT SCALEABLE PLU", "EJ BUFFER FULL", "MUST BE START<=END IN RANGE", "RANGE OVERLAP",
    "FINAL END SHOULD BE 9 OR 99", "NOT PLU", "NOT WLU", "PRINT KEY REQUIRED", "SURCHARGE NOT ALLOWED",
    "DECIMAL ENTRY REQUIRED", "SYSTEM REG# REQUIRED", "TRAINING EMP FILE# REQUIRED",
    "TIME IN/OUT REG# REQUIRED", "CHECK TRACKING REG# REQUIRED", "ELECTRONIC JOURNAL INACTIVE",
    "CHECK ENDORSEMENT REQUIRED", "EFT CANCELED", "CARD ERROR", "PRINTER OFFLINE", "KV OFFLINE",
    "NO RELOCATABLE KEY", "CLERK KEY ERROR", "ENFORCE ACTUAL INVENTORY", "AUTHORITY LEVEL NOT LINKED", "0.000",
    "STOCK IS NOT ZERO", "CLEAR CAN NOT BE REMOVED", "ENTER CAN NOT BE REMOVED", "YES/NO CAN NOT BE REMOVED ",
    "THIS # CAN'T BE REMOVED", "INCORRECT CODE", "SOFT CHECK ONLY", "INACTIVE PLU",
    "MULTIPLE DISC. NOT ALLOWED", "NEW CHECK OPENED", "NO MORE SPLIT TENDER ALLOWED", "CHECK POLE DISPLAY",
    "MUST MAX.NONTAX.<=BRK PNT1", "MUST BRK PNT n<=BRK PNT n+1", "NOT ALLOWED WITH OPEN ORDERS",
    "NOW POLLING !!", "INCORRECT TARE WEIGHT", "VOID PROMO FIRST", "MULTIPLE RECEIPT NOT ALLOWED",
    "MCR REQUIRED", "X/TIME NOT ALLOWED", "OUT OF STOCK", "AGE RESTRICTION", "Z STOCK NOT ALLOWED",
    "Z1 TIME KEEPING NOT ALLOWED", "PLU NOT INCLUDED", "MIX AND MATCH ERROR", "CHECK AUTO CUTTER",
    "INTERNAL PRINTER ERROR (R)", "INTERNAL PRINTER ERROR (J)", "INTERNAL PRINTER ERROR (RJ)",
    "NO RESPONSE-RETRY", "GIFTCARD DUPLICATED",
};
// A message's number is its position, so a string added or dropped in the middle would renumber
// all that follow it. The count catches that at compile time, but not two strings that changed
// places.
static_assert(std::size(kErrorMessages) == 190);

// A check message's one row: Number 0, centred, its lines left empty.
void insertBlankMessage(platform::Table& table)
{
    // A row that is already there is kept as it is, so a second call changes nothing.
    if (table.recordCount() > 0)
        return;
    table.append();
    // 0 marks the factory row; the same record read back from the register is numbered 1 by the
    // base class's DecodeRecord.
    table.setValue(QStringLiteral("Number"), 0);
    table.setValue(QStringLiteral("Justification"), 0);
    table.post();
}

}  // namespace

// Message numbers count from 1 and the array from 0, so 1 reads entry 0 and 190 reads entry 189.
// Zero, negative numbers and 191 upwards give a null QString and never reach the array.
QString Sam4sErrorMessage(int number)
{
    return number >= 1 && number <= int(std::size(kErrorMessages)) ? QLatin1String(kErrorMessages[number - 1])
                                                                   : QString();
}

// The pointer is to a constant of static lifetime, so callers may keep it and must not delete it.
const FileSpec* tEcrPrgSam4s7000CheckMsg::Spec() const
{
    return &kCheckMsg;
}

void tEcrPrgSam4s7000CheckMsg::FillDefaults(platform::Table& table)
{
    insertBlankMessage(table);
}

const FileSpec* tEcrPrgSam4s7000GuestCheckMsg::Spec() const
{
    return &kGuestCheckMsg;
}

void tEcrPrgSam4s7000GuestCheckMsg::FillDefaults(platform::Table& table)
{
    insertBlankMessage(table);
}

const FileSpec* tEcrPrgSam4s7000ErrorMsg::Spec() const
{
    return &kErrorMsg;
}

void tEcrPrgSam4s7000ErrorMsg::FillDefaults(platform::Table& table)
{
    // The factory texts go into an empty table only; even a single row is enough to leave the
    // table alone.
    if (table.recordCount() > 0)
        return;
    // The loop runs to kMessages (200), past the 190 texts, because the file has a record for each
    // of the 200 places.
    for (int number = 1; number <= kMessages; ++number) {
        const QString text = Sam4sErrorMessage(number);
        table.append();
        table.setValue(QStringLiteral("Number"), number);
        // Numbers 191 to 200 have no text and get one blank. A record of zeros is also read back
        // as a blank, so these rows come through a send and a save unchanged.
        table.setValue(QStringLiteral("Message"), text.isEmpty() ? QStringLiteral(" ") : text);
        table.post();
    }
}
