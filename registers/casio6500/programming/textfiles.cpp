/*
 * Describes seven small Casio 6500 programming files as constant tables and hands each to its
 * class through Spec(). A field list gives the place and width of the columns, an index list names
 * the key, and a FileSpec joins them with the record length, block size and file numbers. Five
 * classes need no more than that. The function texts also fill two columns from the record's place
 * after the base class has decoded it, and the PLU menu checks entry types against PLUs before the
 * base class encodes. Field offsets, record length and records per block depend on each other and
 * must change together.
 */
#include "registers/casio6500/programming/textfiles.h"

#include <array>

namespace {

using casio::CasioRangeError;

// --- Function Text -----------------------------------------------------------------------------

constexpr FieldSpec kFunctionFields[] = {
    field::PcOnly("FunctionNumber", FieldType::Integer),
    field::Hex("Label", 0, 4),
    field::Text("Description", 4, 16, 16),
    field::PcOnly("Default", FieldType::String, 8),
};
// FunctionNumber is the key although the register's record does not carry it: DecodeRecord fills
// it from the record's place. A record decoded under another place is therefore another function.
constexpr IndexSpec kFunctionIndexes[] = {{"", "FunctionNumber", IndexOption::Primary}};
// Label's 4 characters and Description's 16 make up the 20 of a record; the two PcOnly columns
// take no room in it. The division drops its remainder: 993 / 20 gives 49 records, which fill 980
// characters.
constexpr FileSpec kFunctionText{.className = "tEcrPrgCasio6500GeneralPGM",
                                 .prgName = "Function Text",
                                 .layout = {kFunctionFields, kFunctionIndexes, 20},
                                 .recordsPerBlock = 993 / 20,
                                 .fileNumber = 162,
                                 .prgNumber = 12,
                                 .capabilities = 4};

// The register's texts of functions 1 to 264; null where the text is written with accents
// (accentedText).
constexpr const char* kFunctionTexts[tEcrPrgCasio6500GeneralPGM::kDefaultTexts] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 1-10
    "CP PLU", "V.CP UPC", "GDISC%1", "GDISC%2", "GDISC%3", "GAS(-)1", "GAS(-)2", "GAS(-)3", "GAS(-)4", "GAS(-)5",
    "GAS(-)6", "GAS(-)7", "GAS(-)8", "GAS(-)9", "GAS(-)10", "GAS(-)11", "GAS(-)12", "GAS(-)13", "GAS(-)14",
    "GAS(-)15",   // 21-30
    "GAS(-)16", "GAS(-)17", "GAS(-)18", "GAS(-)19", "TAX1 ST", "TAX2 ST", "TAX3 ST", "TAX4 ST", "TAX1", "TAX2",
    "TAX3", "TAX4", "GRS TAX1", "GRS TAX2", "GRS TAX3", "GRS TAX4", "RFD TAX1", "RFD TAX2", "RFD TAX3",
    "RFD TAX4",   // 41-50
    "M-TAX", "GRS MTAX", "RFD MTAX", "TTL TAX", "FS TX1", "FS TX2", "FS TX3", "GST EXPT", "PST TTL", "GST TTL",
    "TX1 EXPT", "TX2 EXPT", "TX3 EXPT", "TX4 EXPT", nullptr, nullptr, nullptr, nullptr, "HASH TTL", "GROUP1",
    "GROUP2", "GROUP3", "GROUP4", "GROUP5", "GROUP6", "GROUP7", "GROUP8", "GROUP9", "REFUND", "RETURN",   // 71-80
    "DIR VD", nullptr, "MGR VD", "SBTL VD", "HASH RF", "HASH RT", "HASH VD", "PAST VD", "HA P.VD", "TRANS CT",
    "NO SALE", "VP CNT", "DRW CNT", "COVER CT", "BILL CNT", "TRAY CNT", "***PBAL", "SERVICE", "TRAN.OUT",
    "TRAN.IN",   // 91-100
    "DEPOSIT", "DPST RF", "CH TIP", "CA TIP", "TIP PAID", nullptr, nullptr, nullptr, nullptr, nullptr,
    "****CID", "CA+CH ID", "CHECK1", "CHECK2", "CHECK3", "CHECK4", "CHECK5", "CHK/CG", "CA/CHK1", "CA/CHK2",
    "CA/CHK3", "CA/CHK4", "CA/CHK5", "CHARGE1", "CHARGE2", "CHARGE3", "CHARGE4", "CHARGE5", "CHARGE6",
    "CHARGE7",   // 121-130
    "CHARGE8", "CHARGE9", "CHARGE1-", "CHARGE2-", "CHARGE3-", "CHARGE4-", "CHARGE5-", "CHARGE6-", "CHARGE7-",
    "CHARGE8-", "CHARGE9-", "COMBO1", "COMBO2", "COMBO3", "COMBO4", "COMBO5", "COMBO6", "COMBO7", "COMBO8",
    "COMBO9",   // 141-150
    "COMBO10", "COMBO11", "COMBO12", "COMBO13", "COMBO14", "COMBO15", "COMBO16", "COMBO17", "COMBO18", "COMBO19",
    "COMBO20", "EAT IN 1", "EAT IN 2", "EAT IN 3", "CONV 1", "CONV 2", "CONV 3", "CONV 4", "FS SALE",
    "FS ID",   // 161-170
    "FS/CG", "***RA", "***RA2", "***PO", "***PO2", "GRATUITY", "GD1 ST", "GD2 ST", "GD3 ST", "GAS1 ST",
    "GAS2 ST", "GAS3 ST", "GAS4 ST", "GAS5 ST", "GAS6 ST", "GAS7 ST", "GAS8 ST", "GAS9 ST", "GAS10 ST",
    "GAS11 ST",   // 181-190
    "GAS12 ST", "GAS13 ST", "GAS14 ST", "GAS15 ST", "GAS16 ST", "GAS17 ST", "GAS18 ST", "GAS19 ST", "*DEPT TL",
    "DEPT(-)", "*HASH TL", "HASH(-)", "*BTTL TL", "BTTL(-)", "*GAS TL", "GAS(-)", "SUBTOTAL", "MDSE ST",
    "***TOTAL", "CHANGE",   // 201-210
    "DUE", "TIP DUE", "TRAY TL", "FS ST", "FS TEND", "FS CG", "ITEMS", "CHARGE", "BALANCE", nullptr,
    nullptr, nullptr, "SLIP PR.", "FIN.BAL", "BAL FWD", "CLOSE CK", "OPEN CK", "(%)SALES", "SEAT#",
    "VAT EXPT",   // 221-230
    "IND.PAY", "TARE WT.", "RCP S.W.", "FREE GLU", "WASTE", "AVE SALE", "ST(-) TL", "ST % TL", "(-) TL", "% TL",
    "GDISC%TL", "GASDISTL", "CASH TL", "RA TL", "PO TL", "CA/CK TL", "CONV TL", "CHR TL", "CHECK TL",
    "COMBO",   // 241-250
    "WASTE", "RF", "CP", "NET SLS", "COMBO TL", "WASTE TL", "RF TL", "NET TL", nullptr, "SIGN-ON",
    "SIGN-OFF", "TAX DEL.", "PR.CHNG", "NEW CODE",   // 261-264
};

// Texts printed with a grave accent before each character (a double-width character on the
// register), or one accent before the word; by function number.
struct AccentedText {
    // Counted from 1, so entry 65 stands for the null at index 64 of kFunctionTexts.
    int number;
    const char* text;
    bool everyCharacter;
};

// Each null in kFunctionTexts needs its entry here, or that function's default text comes out
// empty. An accent before every character doubles the length, and the Default column is 8 wide, so
// such a text can have four characters at most: "(-)1" becomes "`(`-`)`1".
constexpr AccentedText kAccented[] = {
    {1, "%1", true},     {2, "%2", true},     {3, "%3", true},     {4, "%4", true},     {5, "%5", true},
    {6, "(-)1", true},   {7, "(-)2", true},   {8, "(-)3", true},   {9, "(-)4", true},   {10, "(-)5", true},
    {65, "NET", true},   {66, "NET1", true},  {67, "NET2", true},  {68, "NET3", true},  {82, "VOID", true},
    {106, "CASH", false}, {107, "CASH2", false}, {108, "CASH3", false}, {109, "CASH4", false}, {110, "CASH5", false},
    {220, "COPY", true}, {221, "B.T.", true}, {222, "B.S.", true}, {259, "TBL#", true},
};

// Searches kAccented from the front and builds the text of the first entry with this number; a
// number without an entry gives a null string. DefaultText calls it for the functions whose place
// in kFunctionTexts is null.
QString accentedText(int number)
{
    for (const AccentedText& a : kAccented) {
        if (a.number != number)
            continue;
        const QString text = QLatin1String(a.text);
        // One accent covers the whole word here: function 107 gives "`CASH2", not an accent before
        // each letter.
        if (!a.everyCharacter)
            return QLatin1Char('`') + text;
        QString out;
        // The accent must come before the character it belongs to: "NET1" becomes "`N`E`T`1".
        for (QChar c : text)
            out += QLatin1Char('`') + c;
        return out;
    }
    return {};
}

// --- Logo, KP message, PLU group text, VP text -------------------------------------------------

constexpr FieldSpec kLogoFields[] = {
    field::Number("Number", 0, 2),
    field::Text("Text", 2, 60, 60),
};
constexpr IndexSpec kLogoIndexes[] = {{"", "Number", IndexOption::Primary}};
// The number's 2 characters and the text's 60 make 62, and sixteen such records fill the 992
// characters exactly.
constexpr FileSpec kLogo{.className = "tEcrPrgCasio6500OnlinePassword",
                         .prgName = "Logo Text",
                         .layout = {kLogoFields, kLogoIndexes, 62},
                         .recordsPerBlock = 992 / 62,
                         .fileNumber = 161,
                         .prgNumber = 19,
                         .capabilities = 4};

// Three numbers of two digits come first, so the text starts at 6 and ends at 38, the record
// length given below.
constexpr FieldSpec kKpFields[] = {
    field::Number("MessageNumber", 0, 2),
    field::Number("KPNumber", 2, 2),
    field::Number("Location", 4, 2),
    field::Text("MessageText", 6, 32, 32),
};
// MessageNumber alone is the key: rows that differ only in KPNumber or Location still share one
// key.
constexpr IndexSpec kKpIndexes[] = {{"", "MessageNumber", IndexOption::Primary}};
// The register software packs none a block; as many as a block holds is the one count that
// could ever be sent.
constexpr FileSpec kKp{.className = "tEcrPrgCasio6500IOPrinter",
                       .prgName = "KP Message",
                       .layout = {kKpFields, kKpIndexes, 38},
                       .recordsPerBlock = 993 / 38,
                       .fileNumber = 186,
                       .prgNumber = 16,
                       .capabilities = 4};

constexpr FieldSpec kGroupTextFields[] = {
    field::Number("PluCode", 0, 2),
    field::Text("Description", 2, 16, 16),
};
constexpr IndexSpec kGroupTextIndexes[] = {{"", "PluCode", IndexOption::Primary}};
// The 4 records a block are a fixed count, 72 characters in all, and are not worked out from the
// record length. A change to the fields would not adjust it.
constexpr FileSpec kGroupText{.className = "tEcrPrgCasio6500PrinterDef",
                              .prgName = "PLU Group Text",
                              .layout = {kGroupTextFields, kGroupTextIndexes, 18},
                              .recordsPerBlock = 4,
                              .fileNumber = 164,
                              .prgNumber = 26,
                              .capabilities = 4};

// The key() mark is set on the field itself, apart from the index below that names the same
// column; VPNumber is expected to be a required column in the field definitions.
constexpr FieldSpec kVpFields[] = {
    field::Number("VPNumber", 0, 2).key(),
    field::Text("VPText", 2, 60, 60),
};
constexpr IndexSpec kVpIndexes[] = {{"", "VPNumber", IndexOption::Primary}};
// 993 / 62 gives 16 records, with one character of the block left over.
constexpr FileSpec kVp{.className = "tEcrPrgCasio6500TermConnectTbl",
                       .prgName = "VP Text",
                       .layout = {kVpFields, kVpIndexes, 62},
                       .recordsPerBlock = 993 / 62,
                       .fileNumber = 170,
                       .prgNumber = 7,
                       .capabilities = 4};

// --- PLU Menu: an entry is a type code and a PLU --------------------------------------------

constexpr qint64 kFixedCode = 162;   // "FC" read as two digits (F is 15)
// The upper bound shared by writeEntryType and TypedNumberRule, so that a typed value and an
// encoded one meet the same limit.
constexpr qint64 kLastEntryType = 2;   // 0 an empty entry, 1 "FC", 2 a PLU

// 1 ("FC"), 2 (a PLU) or 0 (an empty entry); the PLU's twelve digits follow the code.
QVariant readEntryType(const QByteArray& buffer, int pos, const FieldSpec&)
{
    // The two characters are read as digits worth up to 15 each, so "FC" gives 15 * 10 + 12 = 162.
    // No other pair of such digits reaches that number, so a PLU entry's "00" cannot be mistaken
    // for it.
    if (casio::readNumber(buffer, pos, 2, false) == kFixedCode)
        return 1;
    // Every code other than "FC" ends here, and the PLU's digits decide: "00" followed by
    // 000000001234 is type 2, fourteen zeros are type 0. The type of such an entry is thus never
    // stored, only inferred.
    return casio::readNumber(buffer, pos + 2, 12, false) != 0 ? 2 : 0;
}

// Writes the two code characters only; the PLU column beside it writes the twelve digits. Types 0
// and 2 both go out as "00", so they survive the trip only when the PLU agrees with them, which
// EncodeRecord checks first.
void writeEntryType(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    // A column left empty converts to 0 and is written as an empty entry's code.
    const qint64 type = value.toLongLong();
    if (type < 0 || type > kLastEntryType)   // any other would come back as 1
        throw CasioRangeError(QStringLiteral("%1 \"%2\" is no entry type: it takes 0 to %3 (0 an empty entry, 1 FC, 2 a PLU)")
                                  .arg(f.name(), ShownValue(value))
                                  .arg(kLastEntryType),
                              pos);
    // "FC" is no decimal number, so it goes out through writeHex as 0xFC, while readEntryType
    // meets the same two characters as 162.
    if (type == 1)
        casio::writeHex(buffer, pos, 2, 0xFC);
    else
        casio::writeNumber(buffer, pos, 2, false, 0);
}

// Entries are 14 characters apart, after the 2 of the menu number: entry 1 has its code at 2,
// entry 15 at 2 + 14 * 14 = 198. Here n counts from 1.
constexpr FieldSpec entryType(const char* column, int n)
{
    return field::Hook(column, FieldType::Integer, 2 + 14 * (n - 1), 2, readEntryType, writeEntryType);
}

// The PLU follows its entry's two code characters: entry 1 has it at 4, entry 15 at 200, ending at
// 212 where the menu's text begins.
constexpr FieldSpec entryPlu(const char* column, int n)
{
    // Twelve digits go up to 999999999999, more than a 32-bit integer holds, hence the Float
    // column.
    return field::Number(column, 4 + 14 * (n - 1), 12).as(FieldType::Float);
}

// The list's order is that of the columns, not of the record: Text stands second here but lies
// last, at 2 + 15 * 14 = 212. The calls' n must match the number in the column name, since
// EncodeRecord finds the columns by name.
constexpr FieldSpec kMenuFields[] = {
    field::Number("Number", 0, 2),
    field::Text("Text", 212, 32, 32),
    entryType("MenuType1", 1),   entryPlu("PLU1", 1),   entryType("MenuType2", 2),   entryPlu("PLU2", 2),
    entryType("MenuType3", 3),   entryPlu("PLU3", 3),   entryType("MenuType4", 4),   entryPlu("PLU4", 4),
    entryType("MenuType5", 5),   entryPlu("PLU5", 5),   entryType("MenuType6", 6),   entryPlu("PLU6", 6),
    entryType("MenuType7", 7),   entryPlu("PLU7", 7),   entryType("MenuType8", 8),   entryPlu("PLU8", 8),
    entryType("MenuType9", 9),   entryPlu("PLU9", 9),   entryType("MenuType10", 10), entryPlu("PLU10", 10),
    entryType("MenuType11", 11), entryPlu("PLU11", 11), entryType("MenuType12", 12), entryPlu("PLU12", 12),
    entryType("MenuType13", 13), entryPlu("PLU13", 13), entryType("MenuType14", 14), entryPlu("PLU14", 14),
    entryType("MenuType15", 15), entryPlu("PLU15", 15),
};
constexpr IndexSpec kMenuIndexes[] = {{"", "Number", IndexOption::Primary}};
// The text's 32 characters from 212 on make the 244 of a record; four records fill 976 characters.
constexpr FileSpec kMenu{.className = "tEcrPrgCasio6500ReceiptMessage",
                         .prgName = "PLU Menu",
                         .layout = {kMenuFields, kMenuIndexes, 244},
                         .recordsPerBlock = 4,
                         .fileNumber = 171,
                         .prgNumber = 27,
                         .capabilities = 4};

// --- Scale Table ---------------------------------------------------------------------------------

constexpr FieldSpec kTareFields[] = {
    field::Number("TareNumber", 0, 2),
    field::PcOnly("Description", FieldType::String, 15),
    field::Number("Tare", 2, 4).scaled(2),
};
constexpr IndexSpec kTareIndexes[] = {{"", "TareNumber", IndexOption::Primary}};
// Number and tare make the 6 characters of a record, as Description stays on the PC. The tare is
// scaled by two decimals: 0.25 is written as "0025", and 99.99 as "9999" is the largest that fits.
constexpr FileSpec kTare{.className = "tEcrPrgCasio6500ReportHeader",
                         .prgName = "Scale Table",
                         .layout = {kTareFields, kTareIndexes, 6},
                         .recordsPerBlock = 9,
                         .fileNumber = 180,
                         .prgNumber = 28,
                         .capabilities = 4};

}  // namespace

// Each Spec() returns the address of a constant that lives as long as the program, so callers do
// not own it. The class names tell little about the contents: PrinterDef serves the PLU group
// texts, ReceiptMessage the PLU menus and ReportHeader the scale table.
const FileSpec* tEcrPrgCasio6500GeneralPGM::Spec() const { return &kFunctionText; }
const FileSpec* tEcrPrgCasio6500OnlinePassword::Spec() const { return &kLogo; }
const FileSpec* tEcrPrgCasio6500IOPrinter::Spec() const { return &kKp; }
const FileSpec* tEcrPrgCasio6500PrinterDef::Spec() const { return &kGroupText; }
const FileSpec* tEcrPrgCasio6500ReceiptMessage::Spec() const { return &kMenu; }
const FileSpec* tEcrPrgCasio6500TermConnectTbl::Spec() const { return &kVp; }
const FileSpec* tEcrPrgCasio6500ReportHeader::Spec() const { return &kTare; }

QString tEcrPrgCasio6500GeneralPGM::DefaultText(int number)
{
    // This check must come before the lookup, which uses number - 1 as an index: 0 and 265 both
    // return empty instead of reading outside the array.
    if (number < 1 || number > kDefaultTexts)
        return {};
    // A null is no missing text but the sign that the function's text is built with accents: 64
    // returns "TX4 EXPT" from here, 65 goes on to accentedText.
    if (const char* text = kFunctionTexts[number - 1])
        return QLatin1String(text);
    return accentedText(number);
}

void tEcrPrgCasio6500GeneralPGM::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The base class decodes what the record holds; this method leaves buffer and offset to it and
    // adds the two columns the record has no characters for.
    tEcrPrgCasio6500::DecodeRecord(row, buffer, offset, recIndex);
    // The place is taken as the function number without adding one, so recIndex has to count from
    // 1 for the numbers to match the texts: place 27 is function 27, "GAS(-)12".
    row.setValue("FunctionNumber", recIndex);
    row.setValue("Default", DefaultText(recIndex));
}

std::optional<platform::NumberRule> tEcrPrgCasio6500ReceiptMessage::TypedNumberRule(const QString& column) const
{
    const int index = kMenu.layout.columnIndex(column);
    // The type columns are recognised by their reader function instead of by name, so all fifteen
    // are covered and one added through entryType would be too. An unknown column has a negative
    // index, which must be ruled out before it is used on the fields.
    if (index >= 0 && kMenu.layout.fields[size_t(index)].read == readEntryType)
        return platform::numberRule(0, 0, kLastEntryType);
    // The remaining columns, the PLUs among them, keep the base class's rule.
    return tEcrPrgCasio6500::TypedNumberRule(column);
}

// Checks all fifteen entries before the base class writes the record, because the register's form
// cannot show a type and a PLU that disagree. Type 0 with PLU 5 would read back as type 2, and
// type 2 with PLU 0 as type 0. Both are refused with a CasioRangeError naming the columns.
void tEcrPrgCasio6500ReceiptMessage::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    for (int n = 1; n <= kEntries; ++n) {
        const QVariant& menuType = row.value(QStringLiteral("MenuType%1").arg(n));
        // An empty column counts as 0 here, as it does in writeEntryType. A type outside 0 to 2
        // passes both checks below and is refused by writeEntryType, which knows the allowed
        // range.
        const int type = menuType.toInt();
        const QVariant& plu = row.value(QStringLiteral("PLU%1").arg(n));
        // the register tells an empty entry from a PLU by its digits alone
        if (type == 0 && plu.toDouble() != 0)
            throw CasioRangeError(QStringLiteral("PLU%1 \"%2\" is kept only with a MenuType%1 of 1 (FC) or 2 (PLU): ")
                                          .arg(n)
                                          .arg(ShownValue(plu))
                                      + (menuType.isNull() ? QStringLiteral("MenuType%1 left empty").arg(n)
                                                           : QStringLiteral("MenuType%1 \"0\"").arg(n))
                                      + QStringLiteral(" is an empty entry"),
                                  offset);
        // Type 1 needs no such check: its "FC" identifies the entry whether the PLU is 0 or not.
        if (type == 2 && plu.toDouble() == 0)
            throw CasioRangeError(QStringLiteral("MenuType%1 \"2\" (a PLU entry) needs a PLU above 0: ").arg(n)
                                      + (plu.isNull() ? QStringLiteral("PLU%1 left empty").arg(n)
                                                      : QStringLiteral("PLU%1 \"0\"").arg(n))
                                      + QStringLiteral(" makes it come back as an empty entry"),
                                  offset);
    }
    // Reached only when every entry agrees with its PLU, so a refusal above happens before any
    // character of this record is written.
    tEcrPrgCasio6500::EncodeRecord(buffer, row, offset, recIndex);
}
