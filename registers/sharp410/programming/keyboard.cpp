/*
 * Converts the keyboard between table rows and four hex digits a position, and offers the function
 * list and key colours that go with the codes. CheckItem guards the range that EncodeItem can
 * write; DecodeItem turns a code back into a row and adds a default look from SharpKeyColour and
 * SharpKeyCaptionColour. On a save the merge columns in the FileSpec let rows already in the table
 * keep their own look. Missing positions are filled from a default file, whose name and error text
 * the model supplies through virtual methods.
 */
#include "registers/sharp410/programming/keyboard.h"

#include "engine/shippeddefaults.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "protocols/sharp/sharpcodec.h"
#include "registers/sharp/sharpkeylooks.h"

#include <algorithm>

namespace {

const sharp::SharpCodec kKeyCodec;

// The position itself is not in the characters: it follows from the place in the stream, so
// KeyNumber is a PC column and the code is the whole item.
constexpr FieldSpec kKeyboardFields[] = {
    field::PcOnly("KeyNumber", FieldType::Integer),
    field::Custom("KeyCode", FieldType::Integer, 0, 4),
    SHARP_KEY_LOOK_FIELDS("FontStrikeOut"),
};
constexpr IndexSpec kKeyboardIndexes[] = {{"", "KeyNumber", IndexOption::Primary}};

// The merge columns are the look that survives a save for a position already in the table. KeyCode
// is left out, so the register's code replaces the old one. A look column added to the table has
// to be named here as well, or a save will not keep it.
constexpr FileSpec keyboardSpec(const char* className)
{
    return {.className = className,
            .prgName = "Free Key (Keyboard)",
            .layout = {kKeyboardFields, kKeyboardIndexes, 4},
            .fileNumber = 195,
            .prgNumber = 8,
            .keepSavedCopy = true,
            .defaultsPerRecord = false,
            .mergeColumns = "FontName;FontSize;FontColor;FontBold;FontItalic;FontUnderline;FontStrikeOut;BtnType;"
                            "Color;Picture;Title"};
}

constexpr FileSpec kKeyboard410 = keyboardSpec("tEcrPrgSharp410Keyboard");
constexpr FileSpec kKeyboard410_2A = keyboardSpec("tEcrPrgSharp410Keyboard2A");
constexpr FileSpec kKeyboard420 = keyboardSpec("tEcrPrgSharp420Keyboard");
constexpr FileSpec kKeyboard420_2A = keyboardSpec("tEcrPrgSharp420Keyboard2A");

struct NamedKey {
    const char* title;
    int code;
};

// The functions both ROMs offer, in list order ("RCPT" is the model's own, last).
constexpr NamedKey kNamedKeys[] = {
    {"0 Key", 0x0001},   {"1 Key", 0x0101},   {"2 Key", 0x0201},   {"3 Key", 0x0301},   {"4 Key", 0x0401},
    {"5 Key", 0x0501},   {"6 Key", 0x0601},   {"7 Key", 0x0701},   {"8 Key", 0x0801},   {"9 Key", 0x0901},
    {"00 Key", 0x0A01},  {"000 Key", 0x0B01}, {". KEY", 0x0002},   {"CLEAR", 0x0003},   {"@/FOR", 0x0004},
    {"SBTL", 0x0005},    {"CA/AT", 0x0106},   {"MDS ST", 0x0105},  {"TRY ST", 0x0205},  {"#/TM", 0x0007},
    {"NS", 0x0008},      {"PLU/SB", 0x000A},  {"RF SAL", 0x0011},  {"L1", 0x000C},      {"L2", 0x010C},
    {"L3", 0x020C},      {"P. SFT", 0x001F},  {"TAX1SF", 0x000D},  {"TAX2SF", 0x010D},  {"TAX3SF", 0x020D},
    {"TAX4SF", 0x030D},  {"FS SFT", 0x040D},  {"PRINT", 0x000E},   {"SLIP", 0x010E},    {"VOID", 0x000F},
    {"RFND", 0x0010},    {"%1", 0x0112},      {"%2", 0x0212},      {"%3", 0x0312},      {"%4", 0x0412},
    {"(-)1", 0x0113},    {"(-)2", 0x0213},    {"(-)3", 0x0313},    {"(-)4", 0x0413},    {"TAX", 0x0014},
    {"AUTO", 0x011B},    {"AUTO2", 0x021B},   {"AUTO3", 0x031B},   {"AUTO4", 0x041B},   {"AUTO5", 0x051B},
    {"CA2", 0x0206},     {"CHECK", 0x0115},   {"CHECK2", 0x0215},  {"CH1", 0x0116},     {"CH2", 0x0216},
    {"CH3", 0x0316},     {"CH4", 0x0416},     {"CH5", 0x0516},     {"CONV1", 0x0117},   {"CONV2", 0x0217},
    {"CONV3", 0x0317},   {"CONV4", 0x0417},   {"PBLU", 0x001C},    {"N.C.", 0x011C},    {"SRVC", 0x001D},
    {"FINAL", 0x011D},   {"DEPO", 0x0022},    {"DEP.RF", 0x0122},  {"FSTEND", 0x0018},  {"RA", 0x0119},
    {"RA 2", 0x0219},    {"RCPT/PO", 0x011A}, {"PO 2", 0x021A},    {"CASH#", 0x0028},   {"BIRTH", 0x0020},
    {"DEPT#", 0x002A},   {"SCALE", 0x0009},   {"OPN TR", 0x002F},
};
// Offered on the second ROM alone; SharpKeyboardFunctions puts them after RCPT and before the
// direct keys.
constexpr NamedKey kSecondRomKeys[] = {
    {"AMT", 0x000B},       {"REPEAT", 0x0029},       {"INQUIRE", 0x002E},
    {"NO DELETE", 0x012D}, {"PRICE CHANGE", 0x002C}, {"RP SEND", 0x002B},
};

// The order of entries matters: a negative entry takes the one just before it as its lower end, so
// {268, -270} covers 268 to 270. Sorting the list or inserting a code between the two would change
// the range.
struct ColourCodes {
    quint32 colour;
    std::initializer_list<int> codes;   // single codes and (first, -last) ranges
};

// Key colours by code; a negative entry closes a range begun by the entry before it.
const ColourCodes kColours[] = {
    {0xCFCFCF, {1, -11, 257, 261, 262, 513, 517, 769, 1025, 1281, 1537, 1793, 2049, 2305, 2561, 2817}},
    {0xE10000, {12, -16, 31, 268, -270, 275, 524, 525, 781, 1037}},
    {0x5151FF, {20, 28, 29, 283, -285, 539, 795, 1051, 1307}},
    {0x00A800, {24, 32, 34, 40, -44, 46, 47, 281, 282, 290, 301, 526, 537, 538}},
    {0x66B3FF, {218, 274, 530, 531, 786, 787, 1042, 1043}},
    {0x8080FF, {277, -279, 533, -535, 790, 791, 1046, 1047, 1302}},
};

} // namespace

QList<SharpKeyFunction> SharpKeyboardFunctions(bool sharp420, bool secondRom)
{
    QList<SharpKeyFunction> list;
    for (const NamedKey& k : kNamedKeys)
        list.append({QLatin1String(k.title), k.code});
    // The one named function whose code depends on the model, which is why it is not in the shared
    // table.
    list.append({QStringLiteral("RCPT"), sharp420 ? 0x020E : 0x0E02});
    if (secondRom)
        for (const NamedKey& k : kSecondRomKeys)
            list.append({QLatin1String(k.title), k.code});
    // the numbers line up: "Direct Key  1" .. "Direct Key 82" ("Direct Key   1" on the 420)
    const int directKeys = sharp420 ? 114 : 82;
    // Padding to the widest number the model has keeps the titles aligned; 82 needs two places,
    // 114 needs three.
    const int width = sharp420 ? 3 : 2;
    for (int n = 1; n <= directKeys; ++n)
        list.append({QStringLiteral("Direct Key ") + QString::number(n).rightJustified(width, QLatin1Char(' ')), n * 256});
    list.append({QStringLiteral("INHIBIT"), tEcrPrgSharp410Keyboard::kInhibit});
    return list;
}

quint32 SharpKeyColour(int code)
{
    for (const ColourCodes& c : kColours) {
        int from = -1;
        for (const int entry : c.codes) {
            // The start of a range is matched as a single code on its own turn, the rest when the
            // negative entry is reached. Code 270 fails against 268, then passes 268 <= 270 <=
            // 270. The first group that matches wins.
            if (entry < 0 ? (code >= from && code <= -entry) : code == entry)
                return c.colour;
            from = entry;
        }
    }
    // Codes in no group are white. That includes the direct keys, whose multiples of 256 appear in
    // no list, and the inhibited code 65535.
    return 0xFFFFFF;
}

quint32 SharpKeyCaptionColour(quint32 keyColour)
{
    // White captions on the two colours named here, black on the others, including a colour the
    // user chose that is not in the table.
    return keyColour == 0xE10000 || keyColour == 0x5151FF ? 0xFFFFFF : 0;
}

const FileSpec* tEcrPrgSharp410Keyboard::Spec() const { return &kKeyboard410; }
const FileSpec* tEcrPrgSharp410Keyboard2A::Spec() const { return &kKeyboard410_2A; }
const FileSpec* tEcrPrgSharp420Keyboard::Spec() const { return &kKeyboard420; }
const FileSpec* tEcrPrgSharp420Keyboard2A::Spec() const { return &kKeyboard420_2A; }

QString tEcrPrgSharp410Keyboard::DefaultKeyboardFile() const { return QStringLiteral("Sharp410DefaultKeyboard.txt"); }
QString tEcrPrgSharp420Keyboard::DefaultKeyboardFile() const { return QStringLiteral("Sharp420DefaultKeyboard.txt"); }

QString tEcrPrgSharp410Keyboard::DefaultKeyboardError() const
{
    return QStringLiteral("There was an error accessing the Sharp 410 Default \nKeyboard Template. Please save the "
                          "keyboard from the register.");
}

QString tEcrPrgSharp420Keyboard::DefaultKeyboardError() const
{
    return QStringLiteral("There was an error accessing the Sharp 420 Default \nKeyboard Template. Please save the "
                          "keyboard from the register.");
}

void tEcrPrgSharp410Keyboard::FillDefaults(platform::Table& table)
{
    // File and message come from virtual methods, so the 420 classes inherit this body and still
    // load their own keyboard.
    ImportShippedDefaults(*this, table, DefaultKeyboardFile(), DefaultKeyboardError());
}

QString tEcrPrgSharp410Keyboard::CheckItem(const RecordRow& row) const
{
    const QVariant code = row.value("KeyCode");
    bool ok = false;
    const qint64 value = code.toLongLong(&ok);
    // A missing code is refused and not taken as 0, which is a valid value. Reading 64 bits keeps
    // an oversized number from wrapping into range before the comparison.
    if (code.isNull() || !ok || value < 0 || value > kInhibit)
        return QStringLiteral("KeyCode %1 is no key code (0 to 65535)").arg(code.toString());
    return {};
}

void tEcrPrgSharp410Keyboard::EncodeItem(QByteArray& image, int at, const RecordRow& row) const
{
    // Four hex digits hold exactly the range CheckItem admits, 0 to 65535; 257 becomes "0101".
    kKeyCodec.writeHex(image, at, 4, row.value("KeyCode").toLongLong());
}

QString tEcrPrgSharp410Keyboard::DecodeItem(RecordRow& row, const QByteArray& image, int at) const
{
    // Checked first, so that a bad code is quoted in the message and the row stays untouched.
    if (!sharp410::IsHexDigits(image, at, 4))
        return QStringLiteral("\"%1\" is no key code").arg(QString::fromLatin1(image.mid(at, 4)));
    const int code = int(kKeyCodec.readHex(image, at, 4));
    // The colour is needed twice, for the key and to choose a readable caption. These look values
    // reach the table for positions it did not have; existing rows keep theirs through the merge
    // columns.
    const quint32 colour = SharpKeyColour(code);
    row.setValue("KeyCode", code);
    row.setValue("BtnType", 0);
    row.setValue("Color", colour);
    row.setValue("FontName", QStringLiteral("Arial"));
    row.setValue("FontColor", SharpKeyCaptionColour(colour));
    row.setValue("FontSize", 8);
    for (const char* flag : {"FontBold", "FontItalic", "FontUnderline", "FontStrikeOut"})
        row.setValue(flag, false);
    return {};
}
