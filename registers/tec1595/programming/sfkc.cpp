/*
 * Converts a keyboard of one-byte key codes to rows with a legend, colours and font, and back to
 * codes. DecodeBlock opens the department table and the previously saved copy, then hands the
 * block to the base class; ReceivedRow completes each row from those two members. Either may be
 * absent, and the row then falls back on "Dept n" or on the look worked out from its code. Both
 * are released when the base decode ends, by return or by exception. A new table is filled from a
 * shipped template instead.
 */
#include "registers/tec1595/programming/sfkc.h"

#include "engine/shippeddefaults.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"

#include <iterator>

namespace {

// A received code of 240 or more is the numeric pad, kept as 255; a code is one binary byte.
QVariant readKeyCode(const QByteArray& block, int pos, const FieldSpec&)
{
    const qint64 code = tec::TecCodec::readBinNumber(block, pos, 1);
    // The change is one-way: 240 and 254 both become 255, and a later send writes 255. A code of
    // 239 passes through as it is.
    return code >= 240 ? qint64(tEcrPrgTEC1595SFKC::kNumPad) : code;
}

void writeKeyCode(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    // An empty KeyCode converts to 0, the code for no key.
    tec::TecCodec{}.writeHex(block, pos, 1, value.toLongLong());
}

// KeyCode is the whole record, one byte at offset 0. The other columns exist only on the PC and
// would be lost at each save if ReceivedRow did not restore them.
constexpr FieldSpec kSfkcFields[] = {
    field::PcOnly("KeyNumber", FieldType::Integer),
    field::Hook("KeyCode", FieldType::Integer, 0, 1, readKeyCode, writeKeyCode),
    field::PcOnly("Title", FieldType::String, 16),
    field::PcOnly("BtnType", FieldType::Integer),
    field::PcOnly("Color", FieldType::Integer),
    field::PcOnly("FontName", FieldType::String, 50),
    field::PcOnly("FontColor", FieldType::Integer),
    field::PcOnly("FontSize", FieldType::Integer),
    field::PcOnly("FontBold", FieldType::Boolean),
    field::PcOnly("FontItalic", FieldType::Boolean),
    field::PcOnly("FontUnderline", FieldType::Boolean),
    field::PcOnly("FontStrikeOut", FieldType::Boolean),
    field::PcOnly("Picture", FieldType::Blob),
};
constexpr IndexSpec kSfkcIndexes[] = {{"", "KeyNumber", IndexOption::Primary}};
// ReceivedRow takes the columns to restore from mergeColumns. KeyCode is left out of that list on
// purpose: adding it would let the old code overwrite the one just received.
constexpr FileSpec kSfkc{.className = "tEcrPrgTEC1595SFKC",
                         .prgName = "SFKC Table",
                         .layout = {kSfkcFields, kSfkcIndexes, 1},
                         .recordsPerBlock = tEcrPrgTEC1595SFKC::kPositions,
                         .keepSavedCopy = true,
                         .defaultsPerRecord = false,
                         .mergeColumns = "FontName;FontSize;FontColor;FontBold;FontItalic;FontUnderline;FontStrikeOut;"
                                         "BtnType;Color;Picture;Title"};

constexpr int kFirstFunction = 61;
// Codes 61 to 205, in order.
const char* const kSfkcKeyNames[] = {
    "RF", "JF", "00", "000", "DEC", "VND CPN", "STR CPN", "BTL RTN",
    "DOLL DISC", "%*", "%-", "RTN MDSE", "ITEM CORR", "VOID", "ALL VOID", "AT/TL",
    "CHK TEND", "CHG", "MISC TEND", "CREDIT 1", "CREDIT 2", "ST", "R/A", "PO",
    "NS", "PR OPEN", "LC OPEN", "OPEN (PR/LC)", "vacant", "# Non Add", "vacant", "PLU",
    "@/FOR", "RCPT ISSUE", "CLEAR", "PLU Preset", "TX1/M", "TX2/M", "TXBL TTL", "TAX",
    "EX", "PB/PICK UP", "PB/CODE OPEN", "TRF", "SI1/M", "SI1/TL", "SI2/TL", "AMT",
    "RPT", "SCALE", "TARE", "vacant", "SI2/M", "CARD NO", "FS/M", "TX3/M",
    "vacant", "vacant", "vacant", "FSTL/TEND", "CUR 1", "CUR 2", "CUR 3", "CUR 4",
    "CUR 5", "DEBIT", "vacant", "vacant", "vacant", "LOG/RCPT", "LOG", "SLS PERSON",
    "CHK NO", "TX/4", "DP#", "CARD CHK", "PLU ADD", "RTR", "RCPT", "vacant",
    "COMMENT", "vacant", "CLK 1", "CLK 2", "CLK 3", "CLK 4", "CLK 5", "CLK 6",
    "CLK 7", "CLK 8", "FUNCT 1", "FUNCT 2", "FUNCT 3", "FUNCT 4", "FUNCT 5", "FUNCT 6",
    "FUNCT 7", "FUNCT 8", "FUNCT 9", "FUNCT 10", "HOLD/RECALL", "vacant", "vacant", "vacant",
    "vacant", "vacant", "vacant", "vacant", "vacant", "3rd PRICE", "vacant", "vacant",
    "vacant", "vacant", "vacant", "vacant", "vacant", "vacant", "vacant", "vacant",
    "vacant", "vacant", "vacant", "vacant", "READ", "TARE 2", "PRINT", "TARE 3",
    "DISP 1", "DISP 2", "DISP 3", "DISP 4", "DISP 5", "DISP 6", "PACK", "ID",
    "MAN CARD#", "OFFLINE AUTH", "STORE RCPT", "POST AUTH", "vacant", "vacant", "vacant", "vacant",
    "vacant",
};
// A name's place is its code, so "vacant" entries cannot be dropped. Codes 61 to 205 make 145
// entries.
static_assert(std::size(kSfkcKeyNames) == 205 - kFirstFunction + 1);

constexpr int kWhite = 16777215, kBlack = 0;

bool inRange(int code, int first, int last) { return code >= first && code <= last; }

}  // namespace

tEcrPrgTEC1595SFKC::tEcrPrgTEC1595SFKC() = default;
tEcrPrgTEC1595SFKC::~tEcrPrgTEC1595SFKC() = default;

const FileSpec* tEcrPrgTEC1595SFKC::Spec() const { return &kSfkc; }

QString tEcrPrgTEC1595SFKC::KeyName(int code)
{
    // Code 70 gives index 9, "%*". Codes below 61 give a negative index and those above 205 run
    // past the end; both return an empty string, which ReceivedRow takes as "no name".
    const int at = code - kFirstFunction;
    return at >= 0 && at < int(std::size(kSfkcKeyNames)) ? QString::fromLatin1(kSfkcKeyNames[at]) : QString();
}

tEcrPrgTEC1595SFKC::Look tEcrPrgTEC1595SFKC::LookOf(int code)
{
    // Colours are packed with red lowest: 43008 is 168 x 256, so green 168 with no red or blue. In
    // the same way 14745600 is 225 x 65536, pure blue.
    if (inRange(code, 61, 62) || inRange(code, 66, 75) || inRange(code, 97, 125))
        return {43008, kBlack};      // green
    if (inRange(code, 63, 65) || code == kNumPad)
        return {13619151, kBlack};   // grey
    if (inRange(code, 76, 85) || code == 126)
        return {6730751, kBlack};    // orange
    if (inRange(code, 86, 95))
        return {5329407, kWhite};    // red
    if (inRange(code, 130, 205))
        return {14745600, kWhite};   // blue
    // What is left is white with black text: no key (0), the departments 1 to 60, code 96, codes
    // 127 to 129, and 206 to 254.
    return {kWhite, kBlack};
}

// Opening it once for the whole keyboard (not once a key) reads the same department rows.
void tEcrPrgTEC1595SFKC::OpenLookupTable()
{
    // A second call keeps the table that is already open, so callers need not check first.
    if (m_departments)
        return;
    try {
        m_departments = Machine().OpenExistingPrgTable(QStringLiteral("Department"), QStringLiteral("tEcrPrgTEC1595Dept"));
    } catch (const std::exception&) {
        m_departments.reset();   // no department table to read: the keys are named "Dept n"
    }
}

void tEcrPrgTEC1595SFKC::CloseLookupTable() { m_departments.reset(); }

void tEcrPrgTEC1595SFKC::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    OpenLookupTable();
    const QString saved = dataSet.name() + QStringLiteral("_Sav");
    // The first save of a keyboard has no earlier copy. m_saved then stays null and each row keeps
    // the look worked out from its code.
    if (platform::tablefiles::exists(dataSet.folder(), saved)) {
        m_saved = std::make_unique<platform::Table>(dataSet.folder(), saved);
        m_saved->open();
    }
    // A destructor does the clean-up because the base decode may throw. Without it both tables
    // would stay open, and the next save could read an outdated copy.
    struct Closer {
        tEcrPrgTEC1595SFKC& file;
        ~Closer()
        {
            file.CloseLookupTable();
            file.m_saved.reset();
        }
    } closer{*this};
    tEcrPrgTEC1595::DecodeBlock(dataSet, block);
}

QString tEcrPrgTEC1595SFKC::departmentName(int code) const
{
    // The key code doubles as the department number in the lookup. A row that is found wins even
    // if its description is empty; "Dept n" is only for a department without a row or a table that
    // is not open.
    if (m_departments && m_departments->isOpen() && m_departments->findKey({code}))
        return m_departments->value(QStringLiteral("Description")).toString();
    return QStringLiteral("Dept %1").arg(code);
}

void tEcrPrgTEC1595SFKC::ReceivedRow(RecordRow& row)
{
    const int code = row.value(u"KeyCode").toInt();
    // Codes 0, 206 to 239 and 255 match neither branch, so no Title is set for them here.
    if (inRange(code, 1, 60))
        row.setValue(u"Title", departmentName(code));
    else if (const QString name = KeyName(code); !name.isEmpty())
        row.setValue(u"Title", name);
    // The standard look goes in first and the kept columns overwrite it below. Reversing the two
    // steps would wipe out what the user had set.
    const Look look = LookOf(code);
    row.setValue(u"BtnType", 0);
    row.setValue(u"Color", look.color);
    row.setValue(u"FontColor", look.fontColor);
    row.setValue(u"FontName", QStringLiteral("Verdana"));
    row.setValue(u"FontSize", 8);
    for (const char16_t* flag : {u"FontBold", u"FontItalic", u"FontUnderline", u"FontStrikeOut"})
        row.setValue(QStringView(flag), false);
    // a position the PC had keeps its legend and look, whatever its code now
    static const QStringList kept = ColumnList(kSfkc.mergeColumns);
    // The match is by position, not by code. If position 12 held code 61 titled "RF" and now
    // arrives with 70, KeyCode becomes 70 and the title stays "RF". Empty saved values are copied
    // too, so a legend that was cleared stays cleared.
    if (m_saved && m_saved->findKey({row.value(u"KeyNumber")}))
        for (const QString& column : kept)
            row.setValue(column, m_saved->value(column));
}

QString tEcrPrgTEC1595SFKC::DefaultKeyboardFile(bool raised)
{
    return raised ? QStringLiteral("TEC1595RaisedDefaultKeyboard.txt") : QStringLiteral("TEC1595FlatDefaultKeyboard.txt");
}

QString tEcrPrgTEC1595SFKC::DefaultKeyboardError()
{
    return QStringLiteral("There was an error accessing the TEC 1595 Default \nKeyboard Template. "
                          "Please save the keyboard from the register.");
}

void tEcrPrgTEC1595SFKC::FillDefaults(platform::Table& table)
{
    // A new table gets the raised layout; the flat one is reached only by asking
    // DefaultKeyboardFile for it with false. The error text goes along for the import to use if
    // the template cannot be read.
    ImportShippedDefaults(*this, table, DefaultKeyboardFile(true), DefaultKeyboardError());
}
