/*
 * Gives the message, currency and slip logo files their record layouts, factory rows and text
 * conversions. Each Spec() hands a constant layout to the base classes, which drive the transfer
 * and call back here for what is special to a file. Messages have their own encode and decode
 * hooks, because the register sees one run of characters and not rows. Slip lines need a hook only
 * after decoding, and currency symbols travel by their field list alone. The 410 and 420 classes
 * share all code and differ in the spec they return.
 */
#include "registers/sharp410/programming/texts.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpcodec.h"
#include "registers/sharp/sharprowcheck.h"
#include "registers/sharp410/programming/sharp410fields.h"
#include "registers/sharp410/tecrsharp410.h"

namespace {

// Only EncodeItem writes through this codec; DecodeItem reads through sharp410::readBlankText.
const sharp::SharpCodec kMessageCodec;

// --- Message Text -------------------------------------------------------------------------------

// The stream's records are its characters; a message's place is its number.
constexpr FieldSpec kMessageFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Message", FieldType::String, 12),
};
// Number is the key, so a message number can stand in the table once.
constexpr IndexSpec kMessageIndexes[] = {{"", "Number", IndexOption::Primary}};
// How a message travels: 12 characters as 24 hex digits.
constexpr FieldSpec kMessageText = field::Text("Message", 0, 24, 12);

// Builds the one layout both models use, so a change here reaches the 410 and the 420 alike.
constexpr FileSpec messageSpec(const char* className)
{
    // The record size is 1 because a record is one character of the stream, not one message. Both
    // Message and Number are PC-only columns, so the field list sends nothing by itself and
    // EncodeItem and DecodeItem must carry the text.
    return {.className = className,
            .prgName = "Message Text",
            .layout = {kMessageFields, kMessageIndexes, 1},
            .fileNumber = 220,
            .prgNumber = 28,
            .defaultsPerRecord = false};
}

constexpr FileSpec kMessage410 = messageSpec("tEcrPrgSharp410MessageText");
constexpr FileSpec kMessage420 = messageSpec("tEcrPrgSharp420MessageText");

// An entry without the third value counts for both ROMs.
struct DefaultMessage {
    int number;
    const char* text;
    bool secondRomOnly = false;
};

// The register's own messages; those not listed are empty. Two are longer than the field
// and keep their first 12 characters.
constexpr DefaultMessage kDefaultMessages[] = {
    {1, "ENTRY ERROR"},    {2, "MISOPERATION"},         {3, "NO RECORD"},           {5, "SECRET CODE"},
    {6, "NOT FREE"},       {7, "MEMORY FULL"},          {8, "INSERT SLIP"},         {9, "NO AUNTHORITY"},
    {10, "OUT OF STOCK"},  {11, "SBTL COMPUL."},        {12, "TEND COMPUL."},       {13, "PC COMPUL."},
    {20, "OFF LINE", true}, {23, "ENTRY ERR CA"},       {27, "POWER OFF"},          {31, "# COMPULSOR"},
    {32, "NOT ASSIGNED"},  {34, "OVER LIMIT."},         {35, "INH. OPEN PR"},       {36, "INH. UNIT PR"},
    {37, "NOT NON-TEND"},  {38, "SCALE ERROR"},         {51, "WEIGHT"},             {54, "ENTR TARE WT"},
    {61, "NO RECORD", true}, {62, "PRICE -> DEPT", true}, {63, "PRICE & DEPT", true}, {64, "ENTER DEPT #", true},
    {67, "BUFFER FULL"},   {70, "ENTER PRICE", true},   {74, "D_E_L_E_T_E", true},  {76, "CLOSE DRAWER"},
    {81, "ENTR SECRET#"},  {84, "SEND OK"},             {85, "RECEIVE OK"},         {86, "COM. ERROR"},
    {87, "DATA ERROR"},    {88, "TIME OUT"},            {94, "AGE ERROR"},
};

// What an empty message travels as: one blank, then NULs.
QByteArray emptyMessage()
{
    // 2 + 22 digits make the 24 of one message. EncodeItem, EmptyItem and DecodeItem all use this
    // one value, so an empty message is recognised when it comes back.
    return "20" + QByteArray(22, '0');
}

// --- Currency Descriptor Text -------------------------------------------------------------------

constexpr FieldSpec kCurrencyFields[] = {
    sharp410::PaddedText("DomesticCurr", 0, 8),
    sharp410::PaddedText("EX1Curr", 8, 8),
    sharp410::PaddedText("EX2Curr", 16, 8),
    sharp410::PaddedText("EX3Curr", 24, 8),
    sharp410::PaddedText("EX4Curr", 32, 8),
    field::PcOnly("EX5Curr", FieldType::String, 4),
};
// The table holds one row, so this key never has to tell two rows apart.
constexpr IndexSpec kCurrencyIndexes[] = {{"", "DomesticCurr", IndexOption::Primary}};

constexpr FileSpec currencySpec(const char* className)
{
    // The record's 40 digits are five symbols of 8; EX5Curr has no place in it.
    return {.className = className,
            .prgName = "Currency Descriptor Text",
            .layout = {kCurrencyFields, kCurrencyIndexes, 40},
            .fileNumber = 203,
            .prgNumber = 27,
            .defaultsPerRecord = false};
}

constexpr FileSpec kCurrency410 = currencySpec("tEcrPrgSharp410CurrencyText");
constexpr FileSpec kCurrency420 = currencySpec("tEcrPrgSharp420CurrencyText");

// --- Slip Logo Text -----------------------------------------------------------------------------

// One line's place in the record; the number says which place.
constexpr FieldSpec kSlipFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Text", 0, 48, 24),
};
constexpr IndexSpec kSlipIndexes[] = {{"", "Number", IndexOption::Primary}};
// 24 characters at two hex digits each.
constexpr int kLinePlace = 48;

constexpr FileSpec slipSpec(const char* className)
{
    // The layout describes one line's place. The record on the register is six of them, 6 x 48 =
    // 288 digits.
    return {.className = className,
            .prgName = "Slip Logo Text",
            .layout = {kSlipFields, kSlipIndexes, kLinePlace},
            .fileNumber = 210,
            .prgNumber = 21,
            .defaultsPerRecord = false};
}

constexpr FileSpec kSlip410 = slipSpec("tEcrPrgSharp410SlipLogoText");
constexpr FileSpec kSlip420 = slipSpec("tEcrPrgSharp420SlipLogoText");

} // namespace

// --- Message Text -------------------------------------------------------------------------------

const FileSpec* tEcrPrgSharp410MessageText::Spec() const { return &kMessage410; }
const FileSpec* tEcrPrgSharp420MessageText::Spec() const { return &kMessage420; }

// Writes a row for each number from 1 to 99, also where the list has no text. On the first ROM,
// message 20 gets its row but no "OFF LINE".
void tEcrPrgSharp410MessageText::FillDefaults(platform::Table& table)
{
    const bool secondRom = Machine().RomVersion == tEcrSharp410::kSecondRom;
    // The cut to 12 turns "NO AUNTHORITY" (13 characters) into "NO AUNTHORIT"; at full length
    // CheckItem would refuse the register's own default.
    InsertDefaultTable(table, kMessages, [secondRom](RecordRow& row, int number) {
        row.setValue("Number", number);
        for (const DefaultMessage& m : kDefaultMessages)
            if (m.number == number && (secondRom || !m.secondRomOnly))
                row.setValue("Message", QString::fromLatin1(m.text).left(12));
    });
}

// Fills the place of a number no row holds, so the messages after a gap keep their positions in
// the stream.
QByteArray tEcrPrgSharp410MessageText::EmptyItem() const
{
    return emptyMessage();
}

QString tEcrPrgSharp410MessageText::CheckItem(const RecordRow& row) const
{
    // The check uses kMessageText and not the table's column, because only kMessageText describes
    // the register's field. An empty answer means the text is accepted.
    return sharp::TextFault(kMessageText, row.value("Message").toString(), 12);
}

void tEcrPrgSharp410MessageText::EncodeItem(QByteArray& image, int at, const RecordRow& row) const
{
    // `at` is where this message's 24 digits start in the stream. The replacement for an empty
    // text is exactly ItemChars() long, so the messages behind it do not shift.
    const QString message = row.value("Message").toString();
    if (message.isEmpty())
        image.replace(at, ItemChars(), emptyMessage());
    else
        kMessageCodec.writeText(image, at, ItemChars(), message);
}

// Returns why the item can't be read, or an empty string once the row is filled.
QString tEcrPrgSharp410MessageText::DecodeItem(RecordRow& row, const QByteArray& image, int at) const
{
    // Checked before any conversion, so damaged characters are reported and not stored as text.
    if (!sharp410::IsHexDigits(image, at, ItemChars()))
        return QStringLiteral("its characters are not hex digits");
    // Compares all 24 digits: a text that merely starts with a blank, "2041...", goes on to the
    // normal reading.
    if (image.mid(at, ItemChars()) == emptyMessage()) {
        row.setValue("Message", QString());
        return {};
    }
    row.setValue("Message", sharp410::readBlankText(image, at, kMessageText));
    return {};
}

// --- Currency Descriptor Text -------------------------------------------------------------------

const FileSpec* tEcrPrgSharp410CurrencyText::Spec() const { return &kCurrency410; }
const FileSpec* tEcrPrgSharp420CurrencyText::Spec() const { return &kCurrency420; }

void tEcrPrgSharp410CurrencyText::FillDefaults(platform::Table& table)
{
    // EX5Curr gets its "$" too, although it is never sent.
    InsertDefaultTable(table, 1, [](RecordRow& row, int) {
        for (const char* column : {"DomesticCurr", "EX1Curr", "EX2Curr", "EX3Curr", "EX4Curr", "EX5Curr"})
            row.setValue(column, QStringLiteral("$"));
    });
}

// --- Slip Logo Text -----------------------------------------------------------------------------

const FileSpec* tEcrPrgSharp410SlipLogoText::Spec() const { return &kSlip410; }
const FileSpec* tEcrPrgSharp420SlipLogoText::Spec() const { return &kSlip420; }

void tEcrPrgSharp410SlipLogoText::FillDefaults(platform::Table& table)
{
    // the model line follows this file's own model, whatever screen or job asks
    const QString model = ClassName().contains(QLatin1String("420")) ? QStringLiteral("    ~E~R~-~A~4~2~0")
                                                                     : QStringLiteral("    ~E~R~-~A~4~1~0");
    const QString lines[kLines] = {QStringLiteral("     ~S~H~A~R~P"), QStringLiteral("    PRESENTS THE"), model,
                                   QStringLiteral("      ~S~H~A~R~P"), QStringLiteral("        ~I~S"),
                                   QStringLiteral("      ~T~H~E ~B~E~S~T")};
    InsertDefaultTable(table, kLines, [&lines](RecordRow& row, int number) {
        row.setValue("Number", number);
        row.setValue("Text", lines[number - 1]);
    });
}

// Runs on each decoded line: "TEN CHARS!" followed by 14 NULs becomes "TEN CHARS!", while blanks
// at either end stay.
void tEcrPrgSharp410SlipLogoText::AfterDecodePlace(RecordRow& row) const
{
    const QString text = row.value("Text").toString().section(QChar(0), 0, 0);   // the NULs fill the line
    // An all-NUL line is stored as null, not as an empty string, the same as a line that never had
    // a text.
    row.setValue("Text", text.isEmpty() ? QVariant() : QVariant(text));
}

// A class for a further model has to be added here as well, or the registry does not know it.
void RegisterSharp410TextClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp410MessageText>();
    EcrPrgClasses().add<tEcrPrgSharp420MessageText>();
    EcrPrgClasses().add<tEcrPrgSharp410CurrencyText>();
    EcrPrgClasses().add<tEcrPrgSharp420CurrencyText>();
    EcrPrgClasses().add<tEcrPrgSharp410SlipLogoText>();
    EcrPrgClasses().add<tEcrPrgSharp420SlipLogoText>();
}
