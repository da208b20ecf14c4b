/*
 * Converts a logo's dot lines between table rows and the hex characters of the register's stream.
 * The stream base class works on one item at a time: CheckItem judges a row, EncodeItem writes it
 * into the image at its offset, and DecodeItem reads it back or returns the reason it cannot. Both
 * logos on both models share this code and differ in their FileSpec alone.
 */
#include "registers/sharp410/programming/graphiclogo.h"

#include "engine/ecrregistry.h"
#include "protocols/sharp/sharpcodec.h"

namespace {

const sharp::SharpCodec kLogoCodec;

constexpr FieldSpec kLogoFields[] = {
    field::PcOnly("Line", FieldType::Integer),
    field::PcOnly("Data", FieldType::Bytes, tEcrPrgSharp410GraphicLogo1::kLineBytes),
};
constexpr IndexSpec kLogoIndexes[] = {{"", "Line", IndexOption::Primary}};
// The 36 bytes take 72 digits, characters 22 to 93 of the line, which leaves 94 and 95 as the
// closing zeros.
constexpr int kDotsAt = 22;   // the first hex digit of a line's bytes

// The record size is 1 because the stream is counted in characters; a dot line is 96 of these
// records, and blocks may cut through it.
constexpr FileSpec logoSpec(const char* className, const char* prgName, int fileNumber, int prgNumber)
{
    return {.className = className,
            .prgName = prgName,
            .layout = {kLogoFields, kLogoIndexes, 1},
            .fileNumber = quint8(fileNumber),
            .prgNumber = prgNumber};
}

constexpr FileSpec kLogo1_410 = logoSpec("tEcrPrgSharp410GraphicLogo1", "Graphic Logo 1", 224, 9);
constexpr FileSpec kLogo2_410 = logoSpec("tEcrPrgSharp410GraphicLogo2", "Graphic Logo 2", 239, 10);
constexpr FileSpec kLogo1_420 = logoSpec("tEcrPrgSharp420GraphicLogo1", "Graphic Logo 1", 224, 9);
constexpr FileSpec kLogo2_420 = logoSpec("tEcrPrgSharp420GraphicLogo2", "Graphic Logo 2", 239, 10);

} // namespace

const FileSpec* tEcrPrgSharp410GraphicLogo1::Spec() const { return &kLogo1_410; }
const FileSpec* tEcrPrgSharp410GraphicLogo2::Spec() const { return &kLogo2_410; }
const FileSpec* tEcrPrgSharp420GraphicLogo1::Spec() const { return &kLogo1_420; }
const FileSpec* tEcrPrgSharp420GraphicLogo2::Spec() const { return &kLogo2_420; }

QByteArray tEcrPrgSharp410GraphicLogo1::EmptyItem() const
{
    return QByteArray(ItemChars(), '0');
}

QString tEcrPrgSharp410GraphicLogo1::CheckItem(const RecordRow& row) const
{
    // EncodeItem stops after 36 bytes, so without this check a longer row would lose its tail
    // unnoticed.
    const QByteArray data = row.value("Data").toByteArray();
    if (data.size() > kLineBytes)
        return QStringLiteral("Data holds %1 bytes; a dot line is %2").arg(data.size()).arg(kLineBytes);
    return {};
}

void tEcrPrgSharp410GraphicLogo1::EncodeItem(QByteArray& image, int at, const RecordRow& row) const
{
    const QByteArray data = row.value("Data").toByteArray();
    // Resets the whole line first, which also sets the zeros before and after the dots that the
    // loop does not touch.
    image.replace(at, ItemChars(), EmptyItem());
    // Byte 0 goes to at + 22 and byte 35 to at + 92. The quint8 cast keeps a byte such as 0x80
    // from becoming negative where char is signed.
    for (int j = 0; j < kLineBytes; ++j)   // bytes the row lacks are white dots
        kLogoCodec.writeHex(image, at + kDotsAt + 2 * j, 2, j < data.size() ? quint8(data[j]) : 0);
}

QString tEcrPrgSharp410GraphicLogo1::DecodeItem(RecordRow& row, const QByteArray& image, int at) const
{
    // Tested before readHex and before the row is changed, so a bad line leaves no half-filled
    // Data.
    if (!sharp410::IsHexDigits(image, at + kDotsAt, 2 * kLineBytes))
        return QStringLiteral("its dots are not hex digits");
    QByteArray data(kLineBytes, '\0');
    for (int j = 0; j < kLineBytes; ++j)
        data[j] = char(kLogoCodec.readHex(image, at + kDotsAt + 2 * j, 2));
    row.setValue("Data", data);
    return {};
}

void RegisterSharp410GraphicLogoClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp410GraphicLogo1>();
    EcrPrgClasses().add<tEcrPrgSharp410GraphicLogo2>();
    EcrPrgClasses().add<tEcrPrgSharp420GraphicLogo1>();
    EcrPrgClasses().add<tEcrPrgSharp420GraphicLogo2>();
}
