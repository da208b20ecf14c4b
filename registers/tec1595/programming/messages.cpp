/*
 * Defines the register's text lists and its financial report items, with the default wording of
 * each. The five text lists differ only in their data: each class returns its TecListFile from
 * List() and its texts from Defaults(), and the shared tEcrPrgTEC1595MessageList::FillDefaults
 * turns those texts into rows. The financial items have their own FillDefaults and also name
 * received rows, number the used ones and blank the unused ones when encoding. Both ways of
 * filling go through msgInsertMissing, which adds only the numbers a table lacks, so rows already
 * there keep their texts.
 */
#include "registers/tec1595/programming/messages.h"

#include "platform/table/table.h"

#include <functional>

namespace {

using tec1595::kText12Fields;
using tec1595::kText16Fields;
using tec1595::kText32Fields;
using tec1595::kTextListIndexes;

// Builds the part the five text lists have in common. The width is also the record length, so a
// record holds its text and nothing else. The span does not own the fields, so they must outlive
// the spec, as the shared field arrays do.
constexpr FileSpec msgTextFile(const char* className, const char* prgName, std::span<const FieldSpec> fields,
                               int width, int perBlock)
{
    return {.className = className, .prgName = prgName, .layout = {fields, kTextListIndexes, width},
            .recordsPerBlock = perBlock, .defaultsPerRecord = false};
}

// Three of the lists go out two records short of a received block.
const TecListFile kMsgComment{msgTextFile("tEcrPrgTEC1595CommentMsg", "Comment Message", kText32Fields, 32, 10),
                              "4Py", 10, 10, 0, "Description", nullptr};
// A received block holds 12 records but a sent one 10, so the twelve default names do not fit in
// one sent block.
const TecListFile kMsgCardName{msgTextFile("tEcrPrgTEC1595CreditCardName", "Credit Card Name", kText12Fields, 12, 12),
                               "4Pq", 10, 10, 0, "Description", nullptr};
// A received block is 29 records of 16 bytes, 464 in all, and a sent one 27, or 432 bytes. The
// error messages use the same sizes.
const TecListFile kMsgDisplayName{msgTextFile("tEcrPrgTEC1595DisplayName", "Display Name", kText16Fields, 16, 29),
                                  "4Pn", 27, 27, 0, "Description", nullptr};
const TecListFile kMsgDisplayMsg{msgTextFile("tEcrPrgTEC1595DisplayMsg", "Display Message", kText16Fields, 16, 4),
                                 "4Pz", 4, 4, 0, "Description", nullptr};
const TecListFile kMsgErrorMsg{msgTextFile("tEcrPrgTEC1595ErrorMsg", "Error Message", kText16Fields, 16, 29),
                               "4PG", 27, 27, 0, "Description", nullptr};

using Text = tEcrPrgTEC1595MessageList::DefaultText;

// In these tables the number identifies the entry, not the place in the array. An empty text still
// creates a row, as for entry 2 here, while a number left out creates none. A text should fit its
// list's field, which is 32 characters for comments, 12 for card names and 16 for the other three
// lists.
constexpr Text kMsgCommentTexts[] = {{1, "X__________________"}, {2, ""}, {3, "AUTHORIZATION NO."}, {4, "DECLINED"},
                                  {5, "CANCELLED"}, {6, "APPROVED"}, {7, "REFERENCE NO."}, {8, "EBT BALANCES "},
                                  {9, "INTERFACE FAIL"}, {10, "~S~T~O~R~E ~C~O~P~Y"}};
constexpr Text kMsgCardNames[] = {{1, "VISA"},  {2, "MASTER CARD"}, {3, "AMEX"},   {4, "DISCOVER"},
                               {5, "DINERS CLUB"}, {6, "JCB"},   {7, "CRT07"},  {8, "CRT08"},
                               {9, "CRT09"}, {10, "CRT10"},      {11, "CRT11"}, {12, "AUTH PROCESS"}};
constexpr Text kMsgDisplayMessages[] = {{1, ""}, {2, ""}, {3, ""}, {4, ""}};
// The numbering has gaps, such as 6 to 13 and 24 to 30, and no default row is made for them. "SLIP
// DISCONNECT?" fills the 16 characters exactly.
constexpr Text kMsgDisplayNames[] = {
    {1, "SCALE"},        {2, "       LOG"},    {3, "TOTAL"},       {4, "RETRY?"},      {5, "PLU ADD"},
    {14, "READ"},        {15, "EBT AUTH"},     {16, "DEBIT AUTH"}, {17, "CHECK AUTH"}, {18, "CREDIT AUTH"},
    {19, "CASH EBT"},    {20, "RECEIPT"},      {21, "CHECK ID"},   {22, "PACK"},       {23, "3RD PRICE"},
    {31, "SWIPE CARD"},  {32, "PROCESSING"},   {33, "APPROVED"},   {34, "CECLINE"},    {35, "ENTER PIN#"},
    {36, "ENT AUT CD"},  {37, "ENT REF. NO"},  {38, "MANUAL CD"},  {39, "ENT CARD#"},   {40, "EXP DATE"},
    {42, "ENT AMOUNT"},  {43, "EFT CANCEL"},   {44, "SLIP DISCONNECT?"}, {45, "WAITING"}, {47, "PR OPEN"},
    {48, "LC OPEN"},     {49, "OPEN"},         {50, "@/FOR"},      {51, "SI1/M"},      {52, "SI2/M"},
    {53, "FS/M"},        {54, "TX1/M"},        {55, "TX2/M"},      {56, "TX3/M"},      {57, "TX4/M"},
    {62, "BACK UP COPY"}};
// Numbers 3, 21, 47 and 64 are left out and get no default row.
constexpr Text kMsgErrorMessages[] = {
    {1, "OPERATION ERROR"},  {2, "MANAGER REQUIRED"}, {4, "CLOSE DRAWER"},     {5, "COMPULSORY"},
    {6, "COMP DEPOSIT"},     {7, "SCALE REQUIRED"},   {8, "SCALE OUT"},        {9, "MISC ERROR"},
    {10, "PC COMM ERROR"},   {11, "CODE ERROR"},      {12, "PROGRAM ERROR"},   {13, "FILE BUSY"},
    {14, "IRC CONNECT ERR"}, {15, "CALL MANAGER"},    {16, "DRAWER LIMIT"},    {17, "MASTER IS BUSY"},
    {18, "PLEASE BACK UP"},  {19, "TRANS BUFF FULL"}, {20, "LINK PLU ERROR"},  {22, "COMPULSORY SLIP"},
    {23, "CDV ERROR"},       {24, "COMP CHECK NO."},  {25, "X/Z IN PROGRESS"}, {26, "ALREADY RESERVED"},
    {27, "UNDER AGE"},       {28, "COMP QUANTITY"},   {29, "MAC ADRS ERROR"},  {30, "MAC ADRS FUL"},
    {31, "LAN BOARD ERROR"}, {32, "TCP/IP PRG ERR"},  {33, "PAPER END"},       {34, "CUTTER ERROR"},
    {35, "HEAD OPEN ERROR"}, {36, "HEAD TEMP ERROR"}, {37, "VOLTAGE ERROR"},   {38, "WAIT PR RECOVERY"},
    {39, "PRINTER ERROR"},   {40, "SLIP OFF LINE"},   {41, "SLIP PAPER OUT"},  {42, "PIN ERROR"},
    {43, "NO RESPONS"},      {44, "RECEIPT REQUIRED"}, {45, "RESPONS NG"},     {46, "PC DATA COMP"},
    {48, "TXBL TL COMP"},    {49, "SI/TL COMP"},      {50, "CHECK NO COMP"},   {51, "CARD COMP"},
    {52, "SALESPERSON COMP"}, {53, "SALES-P PROHIBIT"}, {54, "TOTAL ONLY"},    {55, "TENDER ONLY"},
    {56, "SH_TEND PROHIBIT"}, {57, "OV_TEND PROHIBIT"}, {58, "CASHING_PROHIBIT"}, {59, "FIN R/A PROHIBIT"},
    {60, "M_SCALE ERROR"},   {61, "NEGATIVE NUMBER"}, {62, "BIRTH DATE COMP"}, {63, "RESERVE PROHIBIT"},
    {65, "CONDITION ERROR"}, {66, "FS TL PROHIBIT"},  {67, "FS TL ONLY"},      {68, "RTR ON ERROR"}};

// --- financial report items ------------------------------------------------------------------

constexpr FieldSpec kMsgFinancialFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("DefDescription", FieldType::String, 12),
    field::Text("Description", 0, 12),
    field::PcOnly("Code", FieldType::Integer),
};
constexpr IndexSpec kMsgFinancialIndexes[] = {{"", "Number", IndexOption::Primary}};
// Only Description travels in the 12-byte record; the number, default name and code exist on the
// PC alone. Received blocks hold 39 records and sent ones 37.
const TecListFile kMsgFinancial{{.className = "tEcrPrgTEC1595FinancialMsg", .prgName = "Financial Report Item",
                                .layout = {kMsgFinancialFields, kMsgFinancialIndexes, 12}, .recordsPerBlock = 39,
                                .defaultsPerRecord = false},
                                "4PJ", 37, 37, 0, "Description", nullptr};

// IsUsed compares this pointer, not the text. An unused place in kMsgFinancialNames must therefore
// hold this constant; a separate literal with the same words could count as a used item.
const char* const kMsgNotUsed = "Not Used";
// Entry n is at index n - 1, so the order is fixed: inserting or removing a name shifts the number
// of every later one. Unused places stay in the list for the same reason.
const char* const kMsgFinancialNames[tEcrPrgTEC1595FinancialMsg::kNamedEntries] = {
    "GT",          "NET GT",      "GS",          "%1 (%+)",     "%2 (%+)",      "NS (w/o TAX)", kMsgNotUsed,
    "TAX 1",       "TAX 2",       "TAX 3",       "TAX 4",       "TAX 5",        "NS (w/ TAX)",  "HASH DP",
    "-HASH DP",    "%1 ST (%-)",  "%2 ST (%-)",  "V.CPN",       "DISC",         "BTR",          "TOTAL TL",
    "CASH TL",     "CHECK TL",    "Chg TL",      "MISC TL",     "CREDIT 1 TL",  "CREDIT 2 TL",  "DEBIT TL",
    "EBT CASH TL", "EBT F/S",     "FS TL",       "R/A",         "PO",           "LOAN",         "PICK UP",
    "CASH ID",     "CHECK ID",    "Chg ID",      "MISC ID",     "CTR ID1",      "CTR ID2",      "DEBIT ID",
    "EBT CASH ID", "EBT F/S ID",  "FS ID",       "FS CG",       "CORR",         "VOID",         "MISC VOID",
    "ALL VOID",    "%| ITM (%-)", "%|| ITM (%-)", "DISC ITM",   "S. CPN",       "-DP TL",       "RTN",
    "-TAX",        "-SALES",      "REG-",        "TRF TL",      "TRF (+) GT",   "TRF (-) GT",   "TRF (+)",
    "TRF (-)",     "PB TL",       "PB R/A",      "PB PO",       kMsgNotUsed,       "TXBL TL1",     "TXBL TL2",
    "TXBL TL3",    "TXBL TL4",    "SI1 TL",      "SI2 TL",      "TAX EX",       kMsgNotUsed,       "TAX 1 EX",
    "TAX 2 EX",    "TAX 3 EX",    "TAX 4 EX",    "FS EX1",      "FS EX2",       "FS EX3",       "FS EX4",
    "CUR1",        "CUR2",        "CUR3",        "CUR4",        "CUR5",         "CUR ROUND",    "ITEM/CUS",
    "NS /CUS",     "NO SALE",     kMsgNotUsed,      "HOLD COUNTER", kMsgNotUsed,      "OFFLINE AUH"};

// Appends a row for each number of `numbers` the table lacks, filled by `fill`; the table is
// left on its first row.
void msgInsertMissing(platform::Table& table, const QList<int>& numbers, const std::function<void(platform::Table&, int)>& fill)
{
    for (int number : numbers) {
        // A number already in the table is skipped with its texts untouched. As each new row is
        // posted before the next lookup, a number listed twice is also inserted only once.
        if (table.locate({QStringLiteral("Number")}, {number}))
            continue;
        table.append();
        table.setValue("Number", number);
        // Runs between append() and post(), so `fill` only sets columns of the new row and must
        // neither post nor move to another row.
        fill(table, number);
        table.post();
    }
    table.first();
}

}  // namespace

const TecListFile& tEcrPrgTEC1595CommentMsg::List() const { return kMsgComment; }
const TecListFile& tEcrPrgTEC1595CreditCardName::List() const { return kMsgCardName; }
const TecListFile& tEcrPrgTEC1595DisplayName::List() const { return kMsgDisplayName; }
const TecListFile& tEcrPrgTEC1595DisplayMsg::List() const { return kMsgDisplayMsg; }
const TecListFile& tEcrPrgTEC1595ErrorMsg::List() const { return kMsgErrorMsg; }
const TecListFile& tEcrPrgTEC1595FinancialMsg::List() const { return kMsgFinancial; }

std::span<const Text> tEcrPrgTEC1595CommentMsg::Defaults() const { return kMsgCommentTexts; }
std::span<const Text> tEcrPrgTEC1595CreditCardName::Defaults() const { return kMsgCardNames; }
std::span<const Text> tEcrPrgTEC1595DisplayName::Defaults() const { return kMsgDisplayNames; }
std::span<const Text> tEcrPrgTEC1595DisplayMsg::Defaults() const { return kMsgDisplayMessages; }
std::span<const Text> tEcrPrgTEC1595ErrorMsg::Defaults() const { return kMsgErrorMessages; }

void tEcrPrgTEC1595MessageList::FillDefaults(platform::Table& table)
{
    const std::span<const DefaultText> defaults = Defaults();
    QList<int> numbers;
    // The numbers are gathered first because msgInsertMissing works from numbers alone; the
    // callback then searches the same list again for the text. That search does not stop at the
    // first match, so if a number were listed twice its last text would be used.
    for (const DefaultText& d : defaults)
        numbers << d.number;
    msgInsertMissing(table, numbers, [&defaults](platform::Table& t, int number) {
        for (const DefaultText& d : defaults)
            if (d.number == number)
                t.setValue("Description", QString::fromLatin1(d.text));
    });
}

// --- financial report items ------------------------------------------------------------------

bool tEcrPrgTEC1595FinancialMsg::IsUsed(int number)
{
    // The range tests come first and guard the array access, so any number may be passed,
    // including the 0 of a row without one.
    return number >= 1 && number <= kNamedEntries && kMsgFinancialNames[number - 1] != kMsgNotUsed;
}

QString tEcrPrgTEC1595FinancialMsg::DefaultName(int number)
{
    // A number outside the list gets the same "Not Used" as an unused place, so the text cannot
    // tell the two apart.
    return QLatin1String(number >= 1 && number <= kNamedEntries ? kMsgFinancialNames[number - 1] : kMsgNotUsed);
}

int tEcrPrgTEC1595FinancialMsg::LineCode(int number)
{
    if (!IsUsed(number))
        return 0;
    int code = 0;
    // The code is the item's rank among the used ones, as unused places are not counted. Entry 6
    // has code 6, entry 7 is unused and has 0, and entry 8 therefore has code 7. Marking a place
    // used or unused shifts the code of every later item.
    for (int n = 1; n <= number; ++n)
        code += IsUsed(n) ? 1 : 0;
    return code;
}

void tEcrPrgTEC1595FinancialMsg::ReceivedRow(RecordRow& row)
{
    const int number = row.value(u"Number").toInt();
    row.setValue(u"DefDescription", DefaultName(number));
    // An unused item gets an empty value here rather than the 0 LineCode would return. The
    // Description received from the register is left as it came.
    row.setValue(u"Code", IsUsed(number) ? QVariant(LineCode(number)) : QVariant());
}

void tEcrPrgTEC1595FinancialMsg::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // The base call moves offset past the record, so its start has to be kept beforehand.
    const int at = offset;
    tEcrPrgTEC1595::EncodeRecord(buffer, row, offset, recIndex);
    // An unused item goes out as zero bytes whatever its row's text says. The replacement is as
    // long as what was written, so the records after it keep their places: if offset went from 72
    // to 84, bytes 72 to 83 become 0.
    if (!IsUsed(row.value(u"Number").toInt()))
        buffer.replace(at, offset - at, QByteArray(offset - at, '\0'));
}

void tEcrPrgTEC1595FinancialMsg::FillDefaults(platform::Table& table)
{
    QList<int> numbers;
    for (int n = 1; n <= kEntries; ++n)
        numbers << n;
    msgInsertMissing(table, numbers, [](platform::Table& t, int number) {
        QString text = DefaultName(number);
        // Four items start with a text that differs from their default name. Entries 6 and 13
        // share "~N~S", so only DefDescription tells the net sales without tax from those with it.
        if (number == 1)
            text = QStringLiteral("~G~T");
        else if (number == 3)
            text = QStringLiteral("~G~S");
        else if (number == 6 || number == 13)
            text = QStringLiteral("~N~S");
        t.setValue("DefDescription", DefaultName(number));
        t.setValue("Description", text);
    });
}
