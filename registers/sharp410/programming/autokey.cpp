/*
 * Describes the auto key table as fifty stroke columns and turns each row into four hex digits a
 * stroke and back. The field list gives the strokes no offsets; EncodeItem and DecodeItem place
 * them by counting columns from kFirstStroke, so the order of that list matters. An empty stroke
 * is 0 in the table and FFFF in the image, and the two methods convert between them. The 410 and
 * 420 classes share everything but the spec, which differs in its class name.
 */
#include "registers/sharp410/programming/autokey.h"

#include "protocols/sharp/sharpcodec.h"

namespace {

const sharp::SharpCodec kAutoCodec;

constexpr FieldSpec stroke(const char* column)
{
    return field::PcOnly(column, FieldType::Integer);
}

constexpr FieldSpec kAutoKeyFields[] = {
    field::PcOnly("AutoKeyNumber", FieldType::Integer).key(),
    field::PcOnly("Description", FieldType::String, 15),
    stroke("Key1"), stroke("Key2"), stroke("Key3"), stroke("Key4"), stroke("Key5"),
    stroke("Key6"), stroke("Key7"), stroke("Key8"), stroke("Key9"), stroke("Key10"),
    stroke("Key11"), stroke("Key12"), stroke("Key13"), stroke("Key14"), stroke("Key15"),
    stroke("Key16"), stroke("Key17"), stroke("Key18"), stroke("Key19"), stroke("Key20"),
    stroke("Key21"), stroke("Key22"), stroke("Key23"), stroke("Key24"), stroke("Key25"),
    stroke("Key26"), stroke("Key27"), stroke("Key28"), stroke("Key29"), stroke("Key30"),
    stroke("Key31"), stroke("Key32"), stroke("Key33"), stroke("Key34"), stroke("Key35"),
    stroke("Key36"), stroke("Key37"), stroke("Key38"), stroke("Key39"), stroke("Key40"),
    stroke("Key41"), stroke("Key42"), stroke("Key43"), stroke("Key44"), stroke("Key45"),
    stroke("Key46"), stroke("Key47"), stroke("Key48"), stroke("Key49"), stroke("Key50"),
};
constexpr IndexSpec kAutoKeyIndexes[] = {{"", "AutoKeyNumber", IndexOption::Primary}};
// Equals the number of columns before Key1. A column added ahead of the strokes must raise it, or
// strokes are read from and written to the wrong columns.
constexpr int kFirstStroke = 2;   // Key1's column

constexpr FileSpec autoKeySpec(const char* className)
{
    return {.className = className,
            .prgName = "Auto Key",
            .layout = {kAutoKeyFields, kAutoKeyIndexes, 1},
            .fileNumber = 212,
            .prgNumber = 0,
            .keepSavedCopy = true,
            .defaultsPerRecord = false,
            .mergeColumns = "Description"};
}

constexpr FileSpec kAutoKey410 = autoKeySpec("tEcrPrgSharp410AutoKey");
constexpr FileSpec kAutoKey420 = autoKeySpec("tEcrPrgSharp420AutoKey");

// `n` counts from 1 to kStrokes: stroke 1 is column 2, stroke 50 is column 51.
const QVariant& strokeOf(const RecordRow& row, int n)
{
    return row.at(kFirstStroke + n - 1);
}

} // namespace

const FileSpec* tEcrPrgSharp410AutoKey::Spec() const { return &kAutoKey410; }
const FileSpec* tEcrPrgSharp420AutoKey::Spec() const { return &kAutoKey420; }

void tEcrPrgSharp410AutoKey::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, kKeys, [](RecordRow& row, int n) { row.setValue("AutoKeyNumber", n); });
}

// Must be as long as ItemChars: 50 strokes of 4 characters make 200.
QByteArray tEcrPrgSharp410AutoKey::EmptyItem() const
{
    return QByteArray("FFFF").repeated(kStrokes);
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp410AutoKey::ColumnRange(QLatin1String column) const
{
    for (int n = kFirstStroke; n < kFirstStroke + kStrokes; ++n)
        if (column == kAutoKeyFields[n].name())
            return std::pair<qint64, qint64>{0, 0xFFFF};
    return SharpStreamFile::ColumnRange(column);
}

QString tEcrPrgSharp410AutoKey::CheckItem(const RecordRow&) const
{
    return {};   // each stroke's code lies in its range (ColumnRange)
}

void tEcrPrgSharp410AutoKey::EncodeItem(QByteArray& image, int at, const RecordRow& row) const
{
    bool ended = false;   // the register replays up to the first empty stroke
    for (int n = 1; n <= kStrokes; ++n) {
        const qint64 code = strokeOf(row, n).toLongLong();
        // Once set, it stays set: strokes 5, 0, 7 become 0005 FFFF FFFF, so a stroke behind a gap
        // is not sent.
        ended = ended || code == 0;
        if (ended)
            image.replace(at + 4 * (n - 1), 4, "FFFF");
        else
            kAutoCodec.writeHex(image, at + 4 * (n - 1), 4, code);
    }
}

QString tEcrPrgSharp410AutoKey::DecodeItem(RecordRow& row, const QByteArray& image, int at) const
{
    // The whole item is checked before the first column is written, so a refused item leaves the
    // row as it was. An empty result means success.
    if (!sharp410::IsHexDigits(image, at, ItemChars()))
        return QStringLiteral("its strokes are not all key codes of four hex digits");
    for (int n = 1; n <= kStrokes; ++n) {
        const qint64 code = kAutoCodec.readHex(image, at + 4 * (n - 1), 4);
        // FFFF does not end the loop, so codes behind it still reach their columns.
        row[kFirstStroke + n - 1] = code == 0xFFFF ? 0 : code;
    }
    return {};
}
