/*
 * Describes three programming files through constant field, index and file specs, and supplies the
 * rows of a new table. The two text files share one layout and differ in their texts. The report
 * item file exchanges only a print flag with the register, so its names come from an array here,
 * both for new tables and, through ReceivedRow, for rows that arrive from the register. The arrays
 * are looked up by position, so the order of their entries is part of the data.
 */
#include "registers/tec1595/programming/reporttext.h"

#include "registers/tec1595/programming/numberedrows.h"

#include <iterator>

namespace {

// The first option is turned into IndexOptions before the |, so the two join as a flag set that a
// constexpr spec can hold.
constexpr IndexOptions kTextIndexOptions = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

// Number takes no bytes in the record: the 12 bytes of Description are all of it, which is why the
// layouts below give 12 as the record length. A row's number can therefore come only from its
// place in the list.
constexpr FieldSpec kTextFields[] = {field::PcOnly("Number", FieldType::Integer), field::Text("Description", 0, 12)};
constexpr IndexSpec kTextIndexes[] = {{"", "Number", IndexOption::Primary},
                                      {"Description", "Description", kTextIndexOptions}};

// The 39 here and the 37 returned by RecordsInSentBlock are separate figures and must not be
// merged. A send of 100 lines goes out as 37, 37 and 26 records.
constexpr FileSpec kLineItems{.className = "tEcrPrgTEC1595PrintLineItem",
                              .prgName = "Print Line Item Name",
                              .layout = {kTextFields, kTextIndexes, 12},
                              .recordsPerBlock = 39,
                              .defaultsPerRecord = false};
constexpr FileSpec kReportNames{.className = "tEcrPrgTEC1595ReadResetReport",
                                .prgName = "Read/Reset Report Name",
                                .layout = {kTextFields, kTextIndexes, 12},
                                .recordsPerBlock = 39,
                                .defaultsPerRecord = false};

// The print flag: 1 is "not printed", any other value "printed"; written as 0 or 1.
QVariant readPrinted(const QByteArray& block, int pos, const FieldSpec&)
{
    // The sense turns round between register and column. A byte of 2 reads as true and goes back
    // as 0, so a save followed by a send can change the byte without changing its meaning.
    return tec1595::kCodec.readNumber(block, pos, 1, false) != 1;
}

void writePrinted(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    tec1595::kCodec.writeNumber(block, pos, 1, value.toBool() ? 0 : 1, false);
}

// Unlike in the text files, Description is PC-only here. The record is the single byte at offset 0
// that the two hooks convert, hence the record length of 1 below.
constexpr FieldSpec kItemFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 12),
    field::Hook("Print", FieldType::Boolean, 0, 1, readPrinted, writePrinted),
};
constexpr IndexSpec kItemIndexes[] = {{"", "Number", IndexOption::Primary}};
// With one byte a record, 120 records a block take in the whole list of kItems.
constexpr FileSpec kReportItems{.className = "tEcrPrgTEC1595ReportItemPrint",
                                .prgName = "Report Item Print/Non-Print",
                                .layout = {kItemFields, kItemIndexes, 1},
                                .recordsPerBlock = 120,
                                .defaultsPerRecord = false};

// Entry n names line item n; entries 10 and 14 hold the register's own characters.
const char* const kPrintLineItemTexts[] = {
    "SUBTL", "CATEND", "TOTAL", "CHANGE", "CASH", "-TOTAL", "@ ITEM", " #CLTM", "CU", "\x6C\x62\xF9\x67\x20\xF8\x24",
    "~P~B~+", "~P~B~-", "NEW BAL", "\x43\x4F\x52\x52\x20\xF3", " ON  OFF", " ", "CHECK No", "MAN WT", "COPY", "PLU",
    "TXBL TL", "FS/TL", "F-STMP", "FS CHG", "Gal", "HOLD", "RECALL", " SUN MON", " TUE WED", " THU FRI", " SAT",
    "TRAINING", "SIGN ON", "SIGN OFF", "SIGN IN", "SIGN OUT", "UPC CPN", "GRP.ST", " ", " ", " ", " ", " ", " ",
    "MANUAL CARD#", " ", " ", " ", " ", " ", " ", " ", " ", " ", "EXP DATE", "CARD:", "VOID:", "REFUND:",
    "POST AUTH:", "APP#", "REF#", "RES DATA ERR", "RESERVED", "ID CHECK", " ", "TAX"};
// A forgotten comma would join two neighbouring literals into one and shift every later name by a
// line; the count catches that. It does not catch two entries that changed places. The " " entries
// hold their line's place and must stay.
static_assert(std::size(kPrintLineItemTexts) == 66);

// Each title carries its number because the numbers have gaps (14 to 17, 20 to 23, 46 to 50, 59 to
// 62). The order matters as well: "X_CREDIT" is number 17 here but the 15th entry, so a save from
// the register numbers it 15.
const struct {
    int number;
    const char* text;
} kReportNameDefaults[] = {
    {1, "X_FINANCIAL"},   {2, "Z_FINANCIAL"},   {3, "GTXFINANCIAL"},  {4, "GTZFINANCIAL"},  {5, "X_CLERK"},
    {6, "Z_CLERK"},       {7, "GTX_CLERK"},     {8, "GTZ_CLERK"},     {9, "X_CLERK"},       {10, "Z_CLERK"},
    {11, "GTX_CLERK"},    {12, "GTZ_CLERK"},    {13, "X_SLSPERSON"},  {14, "Z_SLSPERSON"},  {17, "X_CREDIT"},
    {18, "Z_CREDIT"},     {19, "GTX_CREDIT"},   {20, "GTZ_CREDIT"},   {23, "X_GROUP"},      {24, "GTX_GROUP"},
    {25, "X_MEDIA_ALL"},  {26, "X_HOURLY"},     {27, "Z_HOURLY"},     {28, "X_DP_ALL"},     {29, "Z_DP_ALL"},
    {30, "GTX_DP_ALL"},   {31, "GTZ_DP_ALL"},   {32, "X_DP_INDIV"},   {33, "GTX_DP_INDIV"}, {34, "X_MEDIA"},
    {35, "X_PLU_ALL"},    {36, "Z_PLU_ALL"},    {37, "GTX_PLU_ALL"},  {38, "GTZ_PLU_ALL"},  {39, "X_PLU_ZONE"},
    {40, "Z_PLU_ZONE"},   {41, "GTX_PLU_ZONE"}, {42, "GTZ_PLU_ZONE"}, {43, "X_PLU_INDIV"},  {44, "GTX_PLU_INDI"},
    {45, "X_PLU_ZERO"},   {46, "GTX_PLU_ZERO"}, {50, "X_CUST_ALL"},   {51, "X_CUST_INDIV"}, {52, "X_CUST_ZERO"},
    {53, "X_CUST_CRED"},  {54, "X_CUST_DEBIT"}, {55, "X_CUST_ZONE"},  {56, "X_PLU_GROUP"},  {57, "Z_PLU_GROUP"},
    {58, "GTX_PLUGROUP"}, {59, "GTZ_PLUGROUP"}, {62, "PLU_MERGE"},    {63, "X_MEDIA_LOG"},  {64, "Z_MEDIA_LOG"},
    {65, "NOT_CONNECT"},  {66, "T/M_CHECK"},    {67, "HOLD_CANCEL"},  {68, "BACK_UP_COPY"}, {69, "RESERVE_BUFF"},
    {70, "RESERVE_CLR"},  {71, "Z_CUST_ALL"},   {72, "Z_CUST_ZONE"},
};
static_assert(std::size(kReportNameDefaults) == 63);

// Entry n names report item n.
const char* const kReportItemNames[] = {
    "GT", "NET GT", "GS", "%1 (%+)", "%2 (%+)", "NS (w/o TAX)", "Not Used", "TAX 1", "TAX 2", "TAX 3", "TAX 4",
    "TAX 5", "NS (w/ TAX)", "HASH DP", "-HASH DP", "%1 ST (%-)", "%2 ST (%-)", "V.CPN", "DISC", "BTR", "TOTAL TL",
    "CASH TL", "CHECK TL", "Chg TL", "MISC TL", "CREDIT 1 TL", "CREDIT 2 TL", "DEBIT TL", "EBT CASH TL", "EBT F/S",
    "FS TL", "R/A", "PO", "LOAN", "PICK UP", "CASH ID", "CHECK ID", "Chg ID", "MISC ID", "CTR ID1", "CTR ID2",
    "DEBIT ID", "EBT CASH ID", "EBT F/S ID", "FS ID", "FS CG", "CORR", "VOID", "MISC VOID", "ALL VOID",
    "%| ITM (%-)", "%|| ITM (%-)", "DISC ITM", "S. CPN", "-DP TL", "RTN", "-TAX", "-SALES", "REG-", "TRF TL",
    "TRF (+) GT", "TRF (-) GT", "TRF (+)", "TRF (-)", "PB TL", "PB R/A", "PB PO", "Not Used", "TXBL TL1", "TXBL TL2",
    "TXBL TL3", "TXBL TL4", "SI1 TL", "SI2 TL", "TAX EX", "Not Used", "TAX 1 EX", "TAX 2 EX", "TAX 3 EX", "TAX 4 EX",
    "FS EX1", "FS EX2", "FS EX3", "FS EX4", "CUR1", "CUR2", "CUR3", "CUR4", "CUR5", "CUR ROUND", "ITEM/CUS",
    "NS /CUS", "NO SALE", "Not Used", "HOLD COUNTER", "Not Used", "OFFLINE AUH"};
static_assert(std::size(kReportItemNames) == 97);

// Three default names differ from what a save gives.
QString defaultItemName(int number)
{
    // The cases are item numbers, not array indexes. Item 24 is "CHG TL" in a new table and
    // becomes "Chg TL", entry 23 counted from zero, once a received row takes its name from
    // ItemName.
    switch (number) {
    case 6: return QStringLiteral("NS (W/0 TAX)");
    case 24: return QStringLiteral("CHG TL");
    case 76: return QStringLiteral("Not used");
    default: return tEcrPrgTEC1595ReportItemPrint::ItemName(number);
    }
}

}  // namespace

const FileSpec* tEcrPrgTEC1595PrintLineItem::Spec() const { return &kLineItems; }
const FileSpec* tEcrPrgTEC1595ReadResetReport::Spec() const { return &kReportNames; }
const FileSpec* tEcrPrgTEC1595ReportItemPrint::Spec() const { return &kReportItems; }

void tEcrPrgTEC1595PrintLineItem::FillDefaults(platform::Table& table)
{
    tec1595::InsertNumberedRows(table, "Number", kItems, [](platform::Table& t, int number) {
        t.setValue("Description", number <= int(std::size(kPrintLineItemTexts))
                                      ? QString::fromLatin1(kPrintLineItemTexts[number - 1])
                                      : QStringLiteral(" "));
    });
}

void tEcrPrgTEC1595ReadResetReport::FillDefaults(platform::Table& table)
{
    // The gaps rule out the numbered-row helper, so each row is appended and posted here. Existing
    // rows are not looked for, and Number is the primary key, so the table must not already hold
    // these numbers.
    for (const auto& entry : kReportNameDefaults) {
        table.append();
        table.setValue("Number", entry.number);
        table.setValue("Description", QString::fromLatin1(entry.text));
        table.post();
    }
    // Leaves the table on its first row instead of on the last one posted.
    table.first();
}

QString tEcrPrgTEC1595ReportItemPrint::ItemName(int number)
{
    // Both ends are checked before the array is indexed. Items 98 to 120 have no entry and become
    // "Not Used", as does 0, which is what an unset Number turns into.
    return number >= 1 && number <= int(std::size(kReportItemNames)) ? QString::fromLatin1(kReportItemNames[number - 1])
                                                                      : QStringLiteral("Not Used");
}

void tEcrPrgTEC1595ReportItemPrint::ReceivedRow(RecordRow& row)
{
    // Number has to be in the row by now, since the flag byte says nothing about which item it
    // belongs to.
    row.setValue(u"Description", ItemName(row.value(u"Number").toInt()));
}

void tEcrPrgTEC1595ReportItemPrint::FillDefaults(platform::Table& table)
{
    // Every item starts as printed, which writePrinted sends as 0.
    tec1595::InsertNumberedRows(table, "Number", kItems, [](platform::Table& t, int number) {
        t.setValue("Description", defaultItemName(number));
        t.setValue("Print", true);
    });
}
