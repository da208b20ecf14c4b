/*
 * Turns a numbered switch into the English caption that describes it. Three lookups share constant
 * tables and change nothing: one finds a system option's bit by searching a list of rows, the
 * other two pick a table by key number and index it by bit. Bits count from 1 to 8 throughout.
 * Whatever has no meaning, whether an unused switch or a number out of range, comes back as the
 * same "Vacant" text and not as an error, so a caller cannot tell the two cases apart from the
 * result.
 */
#include "registers/tec1595/screens/optionbitcaptions.h"

#include <array>

namespace tec1595screens {

namespace captiontables {

// The shared answer for every number that has no caption. The key tables below spell the same word
// out in their own vacant slots, so a change of wording here has to be made there too, or the same
// kind of switch would show two different texts.
const QString kVacant = QStringLiteral("Vacant");

// One row of the system option list: a pair of numbers and the text they stand for. The list is
// sparse, so each row carries its own key and a row's position means nothing to the lookup. A new
// row may go anywhere, though the rows stand in order of option and bit for the reader.
struct Caption {
    // Counted from 1, with gaps: options 9 and 10, for example, have no rows at all, so each of
    // their bits reads as vacant.
    int option;
    // Counted from 1 to 8 within the option, not from 0. It is compared as it stands and never
    // used as an index.
    int bit;
    // Points at a string literal, which lives as long as the program, so nobody frees it. A plain
    // pointer also lets the whole table be a compile-time constant; a QString is made only for the
    // row that is found.
    const char* text;
};

// Every switch of the system options that is not vacant.
constexpr Caption kSystemOptions[] = {
    {1, 1, "Don't print Time (on Sale Receipt, Report, Program Receipt)"},
    {1, 2, "Don't print Sale Item Count on each Sale Receipt"},
    {1, 3, "Don't print Subtotal Amount by [ST] key on Receipt and Journal"},
    {1, 4, "Don't print Taxable Total Amount by [TXBL TL] key on Receipt and Journal"},
    {1, 5, "Don't print Customer Count for each Department on Department Reports"},
    {1, 6, "Don't print Sales % of each Department and Group, on Department and Group Reports"},
    {1, 8, "Don't print Salesperson on Scale Receipt and Remote Slip"},
    {2, 1, "Don't print Discount/%Discount Memory of Department"},
    {3, 1, "Round Up Fraction Rounding"},
    {3, 2, "Discard Fraction Rounding"},
    {3, 3, "[TXBL TL] Key before finalizing a sale compulsory"},
    {3, 4, "Credit Balance in REG mode allowed"},
    {3, 5, "Drawer not open on taking Financial Reports"},
    {3, 6, "Round up unit price on Split Package Pricing Fractions"},
    {3, 7, "Manager Intervention for entering Negative Departments/PLU's in REG mode required"},
    {3, 8, "Manager Intervention for finalizing Negative-balance Sales in REG mode required"},
    {4, 1, "Zero-skip in All Department and Department Group Reports"},
    {4, 2, "Zero-skip in PLU Reports"},
    {4, 3, "Zero-skip in Financial and Cashier Reports"},
    {4, 5, "Display Cashier No. on Operator Display"},
    {5, 1, "Display only SI 1 Total Amount on Receipt and Remote Slip on [SI1/TL] Depression"},
    {5, 2, "[SI1/TL] Key before finalizing a sale compulsory"},
    {5, 3, "SI 1 Function as Special Discount (%- function)"},
    {5, 4, "SI 1 Function as Special Charge (%+ function)"},
    {5, 5, "Display only SI 2 Total Amount on Receipt and Remote Slip on [SI2/TL] Depression"},
    {5, 6, "[SI2/TL] Key before finalizing a sale compulsory"},
    {5, 7, "SI 2 Function as Special Discount (%- function)"},
    {5, 8, "SI 2 Function as Special Charge (%+ function)"},
    {6, 1, "Remote Slip Print compulsory for any Previous Balance entry in REG or MGR mode"},
    {6, 2, "Code No. Entry before [CHECK NO.] key compulsory"},
    {7, 1, "Display Message with scrolling display"},
    {7, 2, "Display Message in the REG and MR modes"},
    {7, 3, "Display Message during Signed-ON status"},
    {7, 4, "Negative Card Check Inquired"},
    {7, 6, "Don't print Cashier Sign ON/OFF and Sign IN/OUT Receipts"},
    {7, 7, "Open drawer on Sign ON/OFF by Cashier"},
    {7, 8, "Media Pick Up Warning Tone Off"},
    {8, 1, "Shortened Type UPC-E of Barcodes converted to a 13-digit code"},
    {11, 2, "Don't print Check No. Code in Endorsement"},
    {11, 3, "Don't print Date/Time Line in Endorsement"},
    {11, 4, "Don't print Sale Total Amount in Endorsement"},
    {14, 7, "Manager Intervention for the PLU Price Read required"},
    {16, 1, "Date of Birth Entry before the [ID] Key Depression compulsory"},
    {21, 1, "Multiple Taxes printed on seperate lines (instead of one consolidated line)"},
    {21, 4, "Inclusive Tax Calculation Method [(Price) x (Rate)]"},
    {21, 7, "VAT Status for Transaction Date"},
    {22, 7, "Tax 3 Status is Inclusive Tax"},
    {22, 8, "Tax 4 Status is Inclusive Tax"},
    {24, 1, "Print Selection of PLU scanned code"},
    {24, 2, "Correspondance with C/D from a Scanner (UPC-E)"},
    {27, 1, "Drawer close Compulsory"},
    {27, 2, "Drawer Warning Alarm Active"},
    {27, 3, "Multiple Drawers Active"},
    {27, 4, "Multi-drawer Control by Currency (instead of Cashier)"},
    {27, 5, "Selection of Change at tendering in Foreign Currencies (instead of Domestic Currency)"},
    {27, 6, "2 Drawers for Multi-drawer"},
    {28, 1, "No-sale Entry after Non-add # Entry prohibited"},
    {28, 2, "Number of Times for Non-add # Entries within a Receipt allowed only once"},
    {28, 3, "[RF] operation during a sale allowed"},
    {28, 4, "Don't print Consecutive No. on Receipt and Journal"},
    {28, 5, "Consecutive No. reset on Financial Daily Z"},
    {28, 6, "Negative Mode Operations prohibited"},
    {28, 8, "Triple Multiplication feature (instead of Split Package Pricing feature)"},
    {29, 1, "Preset Point one Decimal Digit"},
    {29, 2, "Canada Balance"},
    {29, 3, "Ontario Tax Type"},
    {29, 4, "Taxable Total Displayed by [ST] key depression"},
    {29, 7, "Don't Print Journal on Power-ON"},
    {30, 1, "Items Printed Not In Detail on Journal in REG and MGR modes"},
    {30, 2, "Card No. Entry for a sale finalized by [Chg] key compulsory"},
    {30, 3, "Loan and Pick up operations allowed"},
    {30, 4, "Loan and Pick up to Cash and Financial Memory"},
    {30, 5, "Charge posting is operated by Check Track (Customer File) memory (instead of manual entry)"},
    {30, 6, "Print Total Amount as the last line on Reports"},
    {30, 7, "Illinois type Food Stamp process"},
    {30, 8, "New Jersey type Food Stamp process"},
    {31, 1, "Customer Display Method is Put Away"},
    {31, 2, "Zero-Suppress Check Track Code Print"},
    {31, 5, "Store Message On Receipt (Not Logo Message)"},
    {31, 6, "Department and Minor Group alternate in print order in All Department Report"},
    {31, 7, "Print Group in All Department Read Report"},
    {32, 1, "[%+] and [%-] after a Subtotal within a sale only allowed once"},
    {32, 3, "Automatic Cashier Sign OUT on finalizing a sale active"},
    {32, 4, "[%I] key used as [%-] key"},
    {32, 5, "[%II] key used as [%+] key"},
    {32, 6, "Amount Print on [Chg] Depression to Finalize a Sale excluding Previous Balance"},
    {32, 7, "Salesperson Sign-ON before slaes item entries compulsory"},
    {32, 8, "Salesperson Sign-On any time during a sale prohibited"},
    {33, 1, "Month-Day-Year Date set and print order"},
    {33, 2, "Day-Month-Year Date set and print order"},
    {33, 6, "Active Tare 2 Rounding"},
    {34, 1, "Comma as Decimal Point in Item Count and % Rate"},
    {34, 2, "Comma as Amount Division Symbol between Main and Subsidary digits for 0.00 type"},
    {34, 3, "Comma as Amount Division Symbol between 3rd and 4th digits for .-0 type"},
    {34, 6, "Weight Print Zero suppress in Sale Entries"},
    {35, 1, "Scale Data 4 digits for Parallel Type Scale"},
    {35, 3, "Weight Unit Print Selection is LB"},
    {35, 4, "Round Up Fraction"},
    {35, 5, "Discard Fraction"},
    {35, 7, "Manual Weight Entry for Return or Void only (in REG or MGR mode) allowed"},
    {35, 8, "Manual Weight Entry for all kinds (in REG or MGR mode) allowed"},
    {36, 1, "[CUR 1] (Foreign Currency 1) Zero-suppress Display"},
    {36, 2, "[CUR 2] (Foreign Currency 2) Zero-suppress Display"},
    {36, 3, "[CUR 3] (Foreign Currency 3) Zero-suppress Display"},
    {36, 4, "[CUR 4] (Foreign Currency 4) Zero-suppress Display"},
    {36, 5, "[CUR 5] (Foreign Currency 5) Zero-suppress Display"},
    {36, 6, "Print Foreign Currency Tender Amount in payment of a sale"},
    {36, 7, "Print Foreign Currency Exchange Rate in payment or No-sale Exchange"},
    {36, 8, "No-sale Exchange from Domestic to Foreign Currencies allowed"},
    {37, 1, "PLU tax/Food Stamp Status on PLU Entry obeys status of Linked Department"},
    {37, 4, "Post-issue Receipt prints Total-only Receipt"},
    {37, 5, "Post-issue Receipt after a normal receipt issuance allowed"},
    {37, 6, "Any number of copies of Post-issuance Receipt to be issued"},
    {37, 7, "% calculation on additional entries after Subtotal and % entries"},
    {37, 8, "PLU code max 13 digits"},
    {38, 1, "Barrel Lock Cashier Identifying"},
    {38, 2, "Push Stay Down Keys for Cashier Identifying"},
    {38, 3, "Push SFKC Keys for Cashier Identifying"},
    {40, 1, "[DISPLAY 1] Key Function is Total Only"},
    {40, 2, "[DISPLAY 2] Key Function is Total Only"},
    {40, 3, "[DISPLAY 3] Key Function is Total Only"},
    {40, 4, "[DISPLAY 4] Key Function is Total Only"},
    {40, 5, "[DISPLAY 5] Key Function is Total Only"},
    {41, 1, "Over-tendering using the [DISPLAY 1] Key prohibited"},
    {41, 2, "Over-tendering using the [DISPLAY 2] Key prohibited"},
    {41, 3, "Over-tendering using the [DISPLAY 3] Key prohibited"},
    {41, 4, "Over-tendering using the [DISPLAY 4] Key prohibited"},
    {41, 5, "Over-tendering using the [DISPLAY 5] Key prohibited"},
    {42, 1, "Issue One (Non-itemized) Combination Report"},
    {42, 2, "Reset Memories of Transfer Items on taking Check Track Reset Report to Zero"},
    {44, 2, "Don't print Store Copy on the Store Receipt"},
    {44, 3, "Store Receipt issued automatically"},
    {44, 4, "Card No. and Expiry Date protection (customer receipt) is Active"},
    {44, 5, "Card No. and Expiry Date protection (store receipt/journal) is Active"},
    {46, 1, "Auto Copying of Backup Data"},
    {46, 2, "Auto Retry for Collection"},
    {46, 3, "Auto Retry for DLL"},
    {46, 5, "Don't Issue Individual ECR Financial Reports from Master at In-line Reset Report Taking"},
    {46, 6, "Don't Issue Individual ECR Financial Reports from Master at In-line Read Report Taking"},
    {46, 7, "Reset Data Protection in Communication Buffer Allowed"},
    {47, 4, "Data Trnsmission to PC compulsory"},
    {47, 5, "Send Transaction Data to PC"},
    {47, 6, "Zero-skip of PLU Data when transmitting to PC"},
    {47, 8, "Reservation for Center File allowed"},
    {49, 1, "Narrow Printing On Journal"},
    {49, 3, "Disconnnection of the Journal Printer is Active"},
};

// Captions for the odd keys from 1 to 19, with bit 1 at index 0. The position is the meaning here,
// so vacant bits must keep their slot: dropping the third entry would shift every later caption
// down by one bit. The array would still compile with seven entries, leaving a null pointer in the
// last.
constexpr std::array<const char*, 8> kOddTenderKey = {"Total Only Key", "Tender Only Key", "Vacant",
                                                      "Short Tendering Prohibited", "Over Tendering Prohibited",
                                                      "Vacant", "No Purchase Cashing Allowed",
                                                      "Finalizing R/A Items Prohibited"};
// The even keys from 2 to 20, in the same bit order as the odd ones. Only bits 2, 3 and 5 carry a
// meaning.
constexpr std::array<const char*, 8> kEvenTenderKey = {"Vacant", "Endorsement Compulsory", "Drawer Does Not Open",
                                                       "Vacant", "Negative Check Compulsory", "Vacant", "Vacant",
                                                       "Vacant"};
// Shared by keys 21 to 39 whatever their parity. Bits 3 to 6 are taxes 1 to 4 in order, so a tax's
// bit is its number plus 2.
constexpr std::array<const char*, 8> kTaxedKey = {"Vacant", "Mgr Intervention (in REG Mode) Compulsory",
                                                  "Tax 1 Taxable", "Tax 2 Taxable", "Tax 3 Taxable", "Tax 4 Taxable",
                                                  "Food Stamp Taxable", "Vacant"};
// Shared by keys 46 to 50, where only the last two bits have a meaning.
constexpr std::array<const char*, 8> kRoundedKey = {
    "Vacant", "Vacant", "Vacant", "Vacant", "Vacant", "Vacant",
    "Special Rounding For Foreign Currency 1 Digit Applicable",
    "Special Rounding For Foreign Currency 2 Digits Applicable"};
// A second meaning for the bits of four keys that also have captions in the tender tables. Which
// set applies is decided by the function the caller picks, not by the key number. All eight bits
// are in use, so this table has no vacant slot.
constexpr std::array<const char*, 8> kEftMedia = {"Media is EFT",
                                                  "Manual Card No. Entry is Allowed",
                                                  "Off-line Authorization is Allowed",
                                                  "Issue Store Receipt",
                                                  "Print Payment Agreement",
                                                  "EBT Food Stamp",
                                                  "MGR Intervention for Off-Line Authorization Req.",
                                                  "Off-line Authorization Code Entry Required"};

// Guards the key tables, whose index is the bit less 1. Without it, bit 0 would wrap to a huge
// unsigned index and bit 9 would read past the eighth entry, since the array's brackets do not
// check their range.
bool isBit(int bit) { return bit >= 1 && bit <= 8; }

}  // namespace captiontables

// Searches the rows for the exact pair. Option 33 with bit 2 gives "Day-Month-Year Date set and
// print order"; option 33 with bit 3 has no row and gives "Vacant". No range check is needed,
// because the numbers are only compared: a zero or negative one simply matches nothing.
QString SystemOptionCaption(int option, int bit)
{
    // The first match wins, so a second row with the same option and bit would never be shown.
    for (const captiontables::Caption& c : captiontables::kSystemOptions)
        if (c.option == option && c.bit == bit)
            return QString::fromLatin1(c.text);
    // Reached only after the whole list has been walked, which is the normal outcome for an unused
    // switch and not a failure.
    return captiontables::kVacant;
}

// Picks a table by the range the key falls in, then the caption by bit. Key 4 with bit 2 is in the
// first range and even, so it reads index 1 of the even table: "Endorsement Compulsory". Key 3
// with bit 4 reads index 3 of the odd table: "Short Tendering Prohibited".
QString KeyStatusCaption(int key, int bit)
{
    // Must come before the index is worked out, as every branch below relies on it.
    if (!captiontables::isBit(bit))
        return captiontables::kVacant;
    const size_t b = size_t(bit - 1);
    // The lower bound keeps zero and negative keys out, so the remainder is 0 or 1 and an odd key
    // always gives 1.
    if (key >= 1 && key <= 20)
        return QString::fromLatin1(key % 2 == 1 ? captiontables::kOddTenderKey[b] : captiontables::kEvenTenderKey[b]);
    // Parity no longer matters from here on: key 21 and key 22 with bit 3 both give "Tax 1
    // Taxable".
    if (key >= 21 && key <= 39)
        return QString::fromLatin1(captiontables::kTaxedKey[b]);
    // The range starts at 46, not 40, so the keys between fall through to the vacant answer.
    if (key >= 46 && key <= 50)
        return QString::fromLatin1(captiontables::kRoundedKey[b]);
    return captiontables::kVacant;   // keys 40 to 45, and none past the list
}

// Answers for the same key numbers as the general key lookup but from the EFT table: key 5 with
// bit 1 is "Media is EFT" here and "Total Only Key" there.
QString EftKeyStatusCaption(int key, int bit)
{
    // The four keys are listed one by one because they are not a run: 7 and 8 lie between them and
    // are vacant. A bad bit is turned away here as well, before it can become an index.
    if (!captiontables::isBit(bit) || (key != 4 && key != 5 && key != 6 && key != 9))
        return captiontables::kVacant;
    // The key has no further part in the choice: keys 4, 5, 6 and 9 share one set of captions.
    return QString::fromLatin1(captiontables::kEftMedia[size_t(bit - 1)]);
}

}  // namespace tec1595screens
