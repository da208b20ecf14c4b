/*
 * Describes six of the register's files as constexpr tables of columns, indexes and sizes, which
 * the classes hand to their shared base through Spec(). The department group and link PLU layouts
 * are complete, so those classes add no decoding of their own, while the GLU and inline preset
 * tables have PC columns alone. Direct keys and the keyboard override DecodeRecord: the base call
 * comes first and takes the columns that have a place in the record, then the override fills in
 * what the layout cannot express. Direct keys also override EncodeRecord, whose slots must be
 * written in the form DecodeRecord uses to tell the key types apart. Both classes fill an empty
 * table themselves in FillDefaults.
 */
#include "registers/casio6500/programming/keyfiles.h"

#include "engine/keylookcolumns.h"
#include "platform/table/table.h"

#include <cmath>

namespace {

using casio::CasioRangeError;

// --- Department Group ------------------------------------------------------------------------

constexpr FieldSpec kDeptGroupFields[] = {
    field::Number("DeptNumber", 0, 2),
    field::Text("Description", 2, 16, 16),
};
constexpr IndexSpec kDeptGroupIndexes[] = {{"", "DeptNumber", IndexOption::Primary}};
// The number and the name take up the whole record, 2 + 16 = 18 characters, and a block of 9
// records is 162 characters.
constexpr FileSpec kDeptGroup{.className = "tEcrPrgCasio6500FixedTotalizer",
                              .prgName = "Department Group",
                              .layout = {kDeptGroupFields, kDeptGroupIndexes, 18},
                              .recordsPerBlock = 9,
                              .fileNumber = 163,
                              .prgNumber = 10,
                              .capabilities = 4};

// --- Direct Key: the key type decides the slots ----------------------------------------------

constexpr int kMarkerSet = 0xFC;    // a level of twelve digits follows
// DecodeRecord picks the key type from the marker in the first slot alone. A marker takes two hex
// characters of the slot's fourteen, which leaves twelve for the digits.
constexpr int kMarkerDept = 0xFE;   // a department of twelve digits follows
constexpr int kMarkerNone = 0xFF;   // an empty slot
// Up to this limit a plain level fills at most the last six of fourteen digits, so its slot starts
// with "00" and cannot be mistaken for a marker.
constexpr qint64 kLargestLevel = 999999;   // a wider fourteen-digit level reads back as 0
// TypedNumberRule and the refusal in EncodeRecord both quote this bound, but the switch there
// lists its cases itself, so a new key type needs both changed.
constexpr int kLastKeyType = 3;            // 0 empty, 1 a department, 2 levels, 3 marked levels

// KeyPos is the one column with a fixed place. The other 70 characters change meaning with the key
// type, so the slot columns are PcOnly here and DecodeRecord and EncodeRecord handle them by hand.
constexpr FieldSpec kDirectKeyFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Hex("KeyPos", 0, 2),
    field::PcOnly("KeyType", FieldType::Integer),
    field::PcOnly("DeptNumber", FieldType::Integer),
    field::PcOnly("Level1", FieldType::Float),
    field::PcOnly("Level2", FieldType::Float),
    field::PcOnly("Level3", FieldType::Float),
    field::PcOnly("Level4", FieldType::Float),
    field::PcOnly("Level5", FieldType::Float),
};
constexpr IndexSpec kDirectKeyIndexes[] = {{"", "Number", IndexOption::Primary}};
// 993 / 72 gives 13 records, 936 characters, to a block. defaultsPerRecord is off here and for the
// keyboard, the two files whose classes have their own FillDefaults.
constexpr FileSpec kDirectKey{.className = "tEcrPrgCasio6500FreeFunction",
                              .prgName = "Direct Key",
                              .layout = {kDirectKeyFields, kDirectKeyIndexes, tEcrPrgCasio6500FreeFunction::kRecordSize},
                              .recordsPerBlock = 993 / tEcrPrgCasio6500FreeFunction::kRecordSize,
                              .fileNumber = 179,
                              .prgNumber = 11,
                              .capabilities = 4,
                              .defaultsPerRecord = false};

// Slots count from 1 and follow the two characters of KeyPos: slot 1 starts at 2, slot 2 at 16 and
// slot 5 at 58, which ends at 72, the record size.
int slotAt(int n)
{
    return 2 + tEcrPrgCasio6500FreeFunction::kSlot * (n - 1);
}

// Nothing checks n: it has to be 1 to 5 to name a column in kDirectKeyFields.
QString levelName(int n)
{
    return QStringLiteral("Level%1").arg(n);
}

// A whole number a column holds (an empty one is 0).
qint64 wholeValue(const RecordRow& row, const QString& column)
{
    const double v = row.value(column).toDouble();
    // Fractions and negative values are refused rather than rounded, so 1.5 or -1 throws. The
    // position is -1 because this helper does not know where in the record the value would go.
    if (v < 0 || v != std::floor(v))
        throw CasioRangeError(
            QStringLiteral("%1 \"%2\" is not a whole number of 0 or more").arg(column, ShownValue(row.value(column))), -1);
    return qint64(v);
}

// Fills one 14-character slot: two hex digits of marker, then the value padded with zeros to
// twelve digits. Marker 0xFE with the value 12 gives "FE000000000012".
void writeMarked(QByteArray& buffer, int pos, int marker, qint64 value, const QString& column)
{
    casio::writeHex(buffer, pos, 2, marker);
    try {
        casio::writeNumber(buffer, pos + 2, 12, false, value);
    } catch (const CasioRangeError&) {
        // The error is thrown again so that it names the column and points at the start of the
        // slot; writeNumber is given neither. The first value refused is 1000000000000, thirteen
        // digits.
        throw CasioRangeError(
            QStringLiteral("%1 \"%2\" has more digits than the register keeps (at most 12)").arg(column).arg(value), pos);
    }
}

// The column name can be left empty because it appears only in the refusal of a value that is too
// long, and 0 fits.
void writeEmptySlot(QByteArray& buffer, int pos)
{
    writeMarked(buffer, pos, kMarkerNone, 0, {});
}

// --- GLU Table and Inline Preset: tables only ----------------------------------------------

constexpr FieldSpec kGluFields[] = {
    field::PcOnly("GluStartCode", FieldType::Integer), field::PcOnly("GluEndCode", FieldType::Integer),
    field::PcOnly("GluTime", FieldType::Time),          field::PcOnly("DriveCode", FieldType::Integer),
    field::PcOnly("DriveStartCode", FieldType::Integer), field::PcOnly("DriveEndCode", FieldType::Integer),
};
constexpr IndexSpec kGluIndexes[] = {{"", "", IndexOption::Primary}};
constexpr FileSpec kGlu{.className = "tEcrPrgCasio6500Group",
                        .prgName = "GLU Table",
                        .layout = {kGluFields, kGluIndexes, 20},
                        .fileNumber = 162,
                        .prgNumber = 13,
                        .capabilities = 4};

constexpr FieldSpec kInlineFields[] = {
    field::PcOnly("IpAddressHigh", FieldType::Float),    field::PcOnly("SelfTermNumber", FieldType::Integer),
    field::PcOnly("MasterTermNumber", FieldType::Integer), field::PcOnly("BackupTermNumber", FieldType::Integer),
    field::PcOnly("Retry", FieldType::Integer),           field::PcOnly("Lookup", FieldType::Integer),
    field::PcOnly("Positive", FieldType::Integer),        field::PcOnly("Negative", FieldType::Integer),
    field::PcOnly("ExecEndFlag", FieldType::Boolean),     field::PcOnly("IPMaskAddress", FieldType::Float),
};
constexpr IndexSpec kInlineIndexes[] = {{"", "IpAddressHigh", IndexOption::Primary}};
// recordsPerBlock is not given here: the class works it out in GetRecordsPerBlock, where 993 / 990
// gives 1.
constexpr FileSpec kInline{.className = "tEcrPrgCasio6500GT",
                           .prgName = "Inline Preset",
                           .layout = {kInlineFields, kInlineIndexes, 990},
                           .fileNumber = 240,
                           .prgNumber = 14,
                           .capabilities = 4};

// --- Keyboard --------------------------------------------------------------------------------

constexpr FieldSpec kKeyboardFields[] = {
    field::PcOnly("KeyNumber", FieldType::Integer),
    field::Hex("KeyCode1", 0, 4),
    NORVA_KEY_LOOK_FIELDS("FontStrikeout"),
};
constexpr IndexSpec kKeyboardIndexes[] = {{"", "KeyNumber", IndexOption::Primary}};
// A record is the four hex digits of KeyCode1 and nothing else, so 248 of them fill 992 characters
// of a block. The key's number and look stay on the PC.
constexpr FileSpec kKeyboard{.className = "tEcrPrgCasio6500HourlySales",
                             .prgName = "Keyboard",
                             .layout = {kKeyboardFields, kKeyboardIndexes, 4},
                             .recordsPerBlock = 993 / 4,
                             .fileNumber = 195,
                             .prgNumber = 15,
                             .capabilities = 4,
                             .defaultsPerRecord = false};

// The lists may be kept as initializer_list members because the arrays behind them live as long as
// the namespace-scope table they initialise. A KeyColours built as a temporary would not give
// that.
struct KeyColours {
    int colour;
    std::initializer_list<int> codes;
};

// Colours are written blue, green, red: 0x8080FF is blue 0x80, green 0x80 and red 0xFF, a light
// red. No code stands in two groups, so the order of the groups does not matter; keep it so when
// adding codes.
const KeyColours kKeyColours[] = {
    {0xCFCFCF, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10A, 0x10B, 0x500, 0x501,
                0xA01, 0xF00, 0x1100, 0x4500, 0x4600, 0x5E00}},
    {0xFFA7A7, {0x700, 0x701, 0x702, 0x703, 0x1500, 0x1C00, 0x3E00}},
    {0x8080FF, {0x800, 0x1700, 0x1800}},
    {0x66B3FF, {0x900, 0x3B00, 0x4400}},
    {0x008080, {0xB00, 0xB01, 0xE00, 0x1602}},
    {0x00A800, {0x1200, 0x1504, 0x3000, 0x3F00, 0x4700}},
};

// Keys in these colours take white letters.
constexpr int kDarkKeys[] = {0xE10000, 0x5151FF};

// --- Link PLU Table ----------------------------------------------------------------------------

constexpr FieldSpec kLinkFields[] = {
    field::Number("TableNumber", 0, 2),
    field::PcOnly("Description", FieldType::String, 12),
    field::Number("LinkPlu1", 2, 14).as(FieldType::LargeInt),
    field::Number("LinkPlu2", 16, 14).as(FieldType::LargeInt),
    field::Number("LinkPlu3", 30, 14).as(FieldType::LargeInt),
    field::Number("LinkPlu4", 44, 14).as(FieldType::LargeInt),
    field::Number("LinkPlu5", 58, 14).as(FieldType::LargeInt),
};
constexpr IndexSpec kLinkIndexes[] = {{"", "TableNumber", IndexOption::Primary}};
// Description has no place in the record, so LinkPlu1 follows the table number directly at 2, and
// five codes of 14 digits end at 72.
constexpr FileSpec kLink{.className = "tEcrPrgCasio6500KeyTable",
                         .prgName = "Link PLU Table",
                         .layout = {kLinkFields, kLinkIndexes, 72},
                         .recordsPerBlock = 13,
                         .fileNumber = 18,
                         .prgNumber = 17,
                         .capabilities = 4};

}  // namespace

// Several class names do not match the file they serve: HourlySales returns the keyboard and
// KeyTable the link PLU table. Go by the prgName of the spec.
const FileSpec* tEcrPrgCasio6500FixedTotalizer::Spec() const { return &kDeptGroup; }
const FileSpec* tEcrPrgCasio6500Group::Spec() const { return &kGlu; }
const FileSpec* tEcrPrgCasio6500GT::Spec() const { return &kInline; }
const FileSpec* tEcrPrgCasio6500KeyTable::Spec() const { return &kLink; }
const FileSpec* tEcrPrgCasio6500FreeFunction::Spec() const { return &kDirectKey; }
const FileSpec* tEcrPrgCasio6500HourlySales::Spec() const { return &kKeyboard; }

void tEcrPrgCasio6500FreeFunction::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The base call takes offset by reference and may move it, so the slots are counted from this
    // saved start.
    const int start = offset;
    tEcrPrgCasio6500::DecodeRecord(row, buffer, offset, recIndex);   // KeyPos, and the bounds
    row.setValue("Number", recIndex);
    // The first slot's marker sits at characters 2 and 3. Anything other than FC, FE or FF there,
    // such as the "00" of a plain level, falls through to key type 2.
    const int marker = int(casio::readHex(buffer, start + 2, 2));
    if (marker == kMarkerSet) {
        row.setValue("KeyType", 3);
        // Skipping the two marker characters lets this read both "FC000000000001" as 1 and an
        // empty slot "FF000000000000" as 0.
        for (int n = 1; n <= 5; ++n)
            row.setValue(levelName(n), double(casio::readNumber(buffer, start + slotAt(n) + 2, 12, false)));
    } else if (marker == kMarkerDept) {
        row.setValue("KeyType", 1);
        row.setValue("DeptNumber", casio::readNumber(buffer, start + 4, 12, false));
        // The first slot belongs to the department, so the levels set to 0 start at Level2.
        for (int n = 2; n <= 5; ++n)
            row.setValue(levelName(n), 0.0);
    } else if (marker == kMarkerNone) {
        row.setValue("KeyType", 0);
        for (int n = 1; n <= 5; ++n)
            row.setValue(levelName(n), 0.0);
    } else {
        row.setValue("KeyType", 2);
        for (int n = 1; n <= 5; ++n) {
            const qint64 level = casio::readNumber(buffer, start + slotAt(n), kSlot, false);
            row.setValue(levelName(n), double(level > kLargestLevel ? 0 : level));
        }
    }
}

// Writes the slots in the form that DecodeRecord reads for the row's KeyType. A refusal can come
// after KeyPos and earlier slots are already in the buffer, so the buffer must not be used once
// this throws.
void tEcrPrgCasio6500FreeFunction::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int start = offset;
    // This has to come before the slots, since it fills the rest of the record with "0" and would
    // wipe them out.
    tEcrPrgCasio6500::EncodeRecord(buffer, row, offset, recIndex);   // KeyPos, the rest "0"
    const int type = row.value("KeyType").toInt();
    switch (type) {
    case 0:
        // An empty KeyType also counts as 0 and lands here. Levels or a department still in the
        // row are not written.
        for (int n = 1; n <= 5; ++n)
            writeEmptySlot(buffer, start + slotAt(n));
        break;
    case 1:
        writeMarked(buffer, start + slotAt(1), kMarkerDept, wholeValue(row, QStringLiteral("DeptNumber")),
                    QStringLiteral("DeptNumber"));
        for (int n = 2; n <= 5; ++n)
            writeEmptySlot(buffer, start + slotAt(n));
        break;
    case 2: {
        // Level1 is read ahead of the loop because it decides how a 0 is written in the slots.
        const qint64 first = wholeValue(row, levelName(1));
        for (int n = 1; n <= 5; ++n) {
            const qint64 level = wholeValue(row, levelName(n));
            if (level > kLargestLevel)
                throw CasioRangeError(QStringLiteral("%1 \"%2\" would come back as 0: a KeyType of 2 reads at most %3")
                                          .arg(levelName(n)).arg(level).arg(kLargestLevel), start + slotAt(n));
            if (first == 0 && level != 0)   // a first level of 0 leaves every slot zeros
                throw CasioRangeError(
                    QStringLiteral("%1 \"%2\" is lost: a KeyType of 2 keeps levels only after a Level1 above 0")
                        .arg(levelName(n)).arg(level),
                    start + slotAt(n));
            // After a Level1 above 0, a level of 0 becomes an empty slot. With Level1 at 0 the
            // slots stay plain zeros instead, because an FF marker in the first slot would read
            // back as key type 0.
            if (first != 0 && level == 0)
                writeEmptySlot(buffer, start + slotAt(n));
            else
                casio::writeNumber(buffer, start + slotAt(n), kSlot, false, level);
        }
        break;
    }
    case 3:
        for (int n = 1; n <= 5; ++n) {
            const qint64 level = wholeValue(row, levelName(n));
            // A 0 is written with the empty marker rather than FC: levels 5 and 0 give
            // "FC000000000005" and "FF000000000000".
            if (level == 0)
                writeEmptySlot(buffer, start + slotAt(n));
            else
                writeMarked(buffer, start + slotAt(n), kMarkerSet, level, levelName(n));
        }
        break;
    default:
        throw CasioRangeError(QStringLiteral("KeyType \"%1\" is no key type: it takes 0 to %2").arg(type).arg(kLastKeyType),
                              start + 2);
    }
}

// KeyType has no place in the record for a range to come from, so its limits are given here and
// match the cases of EncodeRecord. Other columns go to the base.
std::optional<platform::NumberRule> tEcrPrgCasio6500FreeFunction::TypedNumberRule(const QString& column) const
{
    if (column.compare(QLatin1String("KeyType"), Qt::CaseInsensitive) == 0)
        return platform::numberRule(0, 0, kLastKeyType);
    return tEcrPrgCasio6500::TypedNumberRule(column);
}

void tEcrPrgCasio6500FreeFunction::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    // 47 to 69 is 23 positions, and the three gaps leave 20 keys. The numbers keep the gaps too:
    // position 52 would be 65, so 65 is missing. KeyPos 47 is written as hex "2F" in the record.
    for (int pos = 47; pos <= 69; ++pos) {
        if (pos == 52 || pos == 58 || pos == 64)   // no key there
            continue;
        RecordRow row = NewRow();
        row.setValue("Number", pos + 13);
        row.setValue("KeyPos", pos);
        row.setValue("KeyType", 0);
        AppendRow(table, row);
    }
}

int tEcrPrgCasio6500HourlySales::KeyColour(int code)
{
    for (const KeyColours& group : kKeyColours)
        for (int c : group.codes)
            if (c == code)
                return group.colour;
    // 0 would be a valid colour, black, so -1 stands for a code in no group.
    return -1;
}

void tEcrPrgCasio6500HourlySales::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgCasio6500::DecodeRecord(row, buffer, offset, recIndex);
    row.setValue("KeyNumber", recIndex);
    // The font name, size and flags are filled in only where the row has none, so a look already
    // in the row is kept.
    if (row.value("FontName").toString().isEmpty())
        row.setValue("FontName", QStringLiteral("Arial"));
    if (row.value("FontSize").toInt() == 0)
        row.setValue("FontSize", 8);
    for (const char* flag : {"FontBold", "FontItalic", "FontUnderline", "FontStrikeout"})
        if (row.value(QLatin1String(flag)).isNull())
            row.setValue(QLatin1String(flag), false);
    row.setValue("BtnType", 0);
    if (row.value("Color").isNull())
        row.setValue("Color", kWhite);
    // A colour that belongs to the code replaces the one in the row: 0x700 becomes 0xFFA7A7. Code
    // 1 is in no group and keeps the row's colour, or the white set just above.
    if (const int colour = KeyColour(row.value("KeyCode1").toInt()); colour >= 0)
        row.setValue("Color", colour);
    // Color is read again here so that the letters follow the final colour. On a dark key white
    // replaces a FontColor the row already has; on other keys black is set only where there is
    // none.
    const int colour = row.value("Color").toInt();
    if (std::find(std::begin(kDarkKeys), std::end(kDarkKeys), colour) != std::end(kDarkKeys))
        row.setValue("FontColor", kWhite);
    else if (row.value("FontColor").isNull())
        row.setValue("FontColor", 0);
}

void tEcrPrgCasio6500HourlySales::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    // These rows do not pass through DecodeRecord, so the look is set here with the same values it
    // would give an empty row. Code 0 is in no colour group, hence white.
    for (int n = 1; n <= kKeys; ++n) {
        RecordRow row = NewRow();
        row.setValue("KeyNumber", n);
        row.setValue("KeyCode1", 0);
        row.setValue("FontName", QStringLiteral("Arial"));
        row.setValue("FontSize", 8);
        row.setValue("FontColor", 0);
        for (const char* flag : {"FontBold", "FontItalic", "FontUnderline", "FontStrikeout"})
            row.setValue(QLatin1String(flag), false);
        row.setValue("BtnType", 0);
        row.setValue("Color", kWhite);
        AppendRow(table, row);
    }
}
