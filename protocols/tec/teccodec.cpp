/*
 * Converts record fields in a byte block to numbers and texts and back. The codec methods check
 * position and width before touching bytes, and the writers check the value before changing any,
 * so a refused value leaves the block as it was. The functions of namespace field adapt the static
 * methods to record layout hooks: they turn a column's QVariant into an integer, taking null as 0,
 * and pass the field's width on where it varies.
 */
#include "protocols/tec/teccodec.h"

#include "platform/legacy/bankersround.h"

namespace tec {

namespace {

constexpr int kBlockBytes = 4096;

// The field must end within both the 4096-byte limit and the block's real size; a width of 0
// passes.
void requireInside(const QByteArray& block, int pos, int width)
{
    if (pos < 0 || width < 0 || pos + width > kBlockBytes || pos + width > block.size())
        throw TecRangeError(QStringLiteral("bytes %1 to %2 lie outside the block").arg(pos).arg(pos + width - 1));
}

quint64 powerOfTen(int digits)
{
    quint64 p = 1;
    // The cap of 19 keeps p inside quint64: 10^19 still fits, 10^20 would wrap.
    for (int i = 0; i < digits && i < 19; ++i)
        p *= 10;
    return p;
}

int digitCount(quint64 value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

quint8 bcd(int two) { return quint8((two / 10) * 16 + two % 10); }

}  // namespace

bool TecCodec::fitsNumber(qint64 value, int width, bool isSigned)
{
    const int digits = isSigned ? 2 * width - 1 : 2 * width;
    if (digits <= 0 || (!isSigned && value < 0))
        return false;
    // Unsigned negation also handles the lowest qint64, whose positive counterpart qint64 cannot
    // hold.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    // From 19 digits on any qint64 fits. A signed two-byte field has 3 digits, so 999 passes and
    // 1000 does not.
    return digits >= 19 || magnitude < powerOfTen(digits);
}

qint64 TecCodec::readNumber(const QByteArray& block, int pos, int width, bool isSigned) const
{
    requireInside(block, pos, width);
    qint64 value = 0;
    bool negative = false;
    for (int i = 0; i < width; ++i) {
        const auto b = quint8(block[pos + i]);
        // The last byte of a signed field adds one digit, not two: 12 3D gives 12, then 123, then
        // -123. A low nibble other than D reads as positive.
        if (isSigned && i == width - 1) {
            value = value * 10 + (b >> 4);
            negative = (b & 0x0F) == 0x0D;
        } else {
            value = value * 100 + (b >> 4) * 10 + (b & 0x0F);
        }
    }
    return negative ? -value : value;
}

void TecCodec::writeNumber(QByteArray& block, int pos, int width, qint64 value, bool isSigned) const
{
    requireInside(block, pos, width);
    if (!fitsNumber(value, width, isSigned))
        throw TecRangeError(!isSigned && value < 0
                                ? QStringLiteral("below 0")
                                : QStringLiteral("more than %1 digits").arg(isSigned ? 2 * width - 1 : 2 * width));
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    int last = pos + width - 1;
    // Taking the lowest digit with the sign first leaves whole digit pairs for the loop: -123
    // writes 3D, then 12 before it.
    if (isSigned) {
        block[last] = char((magnitude % 10) * 16 + (value < 0 ? 0x0D : 0x0C));
        magnitude /= 10;
        --last;
    }
    for (int i = last; i >= pos; --i) {
        block[i] = char(bcd(int(magnitude % 100)));
        magnitude /= 100;
    }
}

qint64 TecCodec::readHex(const QByteArray& block, int pos, int width) const
{
    return readBinNumber(block, pos, width);
}

void TecCodec::writeHex(QByteArray& block, int pos, int width, qint64 value) const
{
    requireInside(block, pos, width);
    // The width test guards the shift, since shifting a 64-bit value by 64 is undefined.
    if (value < 0 || (width < 8 && quint64(value) >> (8 * width)))
        throw TecRangeError(QStringLiteral("not between 0 and %1").arg((quint64(1) << (8 * std::min(width, 7))) - 1));
    for (int i = pos + width - 1; i >= pos; --i) {
        block[i] = char(value & 0xFF);
        value >>= 8;
    }
}

void TecCodec::writeBits(QByteArray& block, int pos, int width, int bit, int bits, qint64 value) const
{
    if (value < 0 || (bits < 63 && value >> bits))
        throw TecRangeError(QStringLiteral("not between 0 and %1").arg((qint64(1) << bits) - 1));
    // The qualified name is needed: this method hides the base one, and a plain call would
    // recurse.
    FieldCodec<TecCodec>::writeBits(block, pos, width, bit, bits, value);
}

QString TecCodec::readText(const QByteArray& block, int pos, int width) const
{
    requireInside(block, pos, width);
    QByteArray bytes = block.mid(pos, width);
    if (const qsizetype end = bytes.indexOf('\0'); end >= 0)
        bytes.truncate(end);
    bytes.replace(kTildeByte, '~');
    return QString::fromLatin1(bytes);
}

void TecCodec::writeText(QByteArray& block, int pos, int width, const QString& text) const
{
    requireInside(block, pos, width);
    const QString cut = text.isEmpty() ? QStringLiteral(" ") : text.left(width);
    // Must come before toLatin1, which would replace such characters silently. A character beyond
    // the cut raises nothing.
    for (const QChar c : cut)
        if (c.unicode() > 0xFF)
            throw TecRangeError(QStringLiteral("the character \"%1\" is not one the register holds").arg(c));
    QByteArray bytes = cut.toLatin1();
    bytes.replace('~', kTildeByte);
    block.replace(pos, width, QByteArray(width, ' '));
    block.replace(pos, bytes.size(), bytes);
}

qint64 TecCodec::readBinNumber(const QByteArray& block, int pos, int count)
{
    requireInside(block, pos, count);
    quint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | quint8(block[pos + i]);
    // Eight bytes with the top bit set come out negative.
    return qint64(value);
}

void TecCodec::writeBinNumber(QByteArray& block, int pos, int width, qint64 value)
{
    requireInside(block, pos, std::max(width, 2));
    if (value < 0 || value > 0xFFFF)
        throw TecRangeError(QStringLiteral("not between 0 and 65535"));
    block.replace(pos, std::max(width, 2), QByteArray(std::max(width, 2), '\0'));
    block[pos] = char(value >> 8);
    block[pos + 1] = char(value & 0xFF);
}

qint64 TecCodec::readScaledCents(const QByteArray& block, int pos)
{
    requireInside(block, pos, 1);
    const auto b = quint8(block[pos]);
    if (b == 0)
        return 0;
    const int h = b >> 4, l = b & 0x0F;
    // 0x43 gives (4 + 1) * 10^2 = 500 cents. A low nibble of 0 reads like 1.
    return qint64(h + 1) * qint64(powerOfTen(std::max(l - 1, 0)));
}

void TecCodec::writeScaledCents(QByteArray& block, int pos, qint64 cents)
{
    requireInside(block, pos, 1);
    if (cents < 0)
        throw TecRangeError(QStringLiteral("below 0"));
    // Zero has no leading digit from 1 to 9, so the packing below cannot express it.
    if (cents == 0) {
        block[pos] = 0;
        return;
    }
    const int digits = digitCount(quint64(cents));
    if (digits > 9)
        throw TecRangeError(QStringLiteral("more than 9 digits in cents"));
    const int leading = int(quint64(cents) / powerOfTen(digits - 1));
    // Packed as two decimal digits, hence the limit of 9: a count of 10 would carry into the
    // leading digit. 25000 gives (2 - 1) * 10 + 5 = 15, stored as 0x15.
    block[pos] = char(bcd((leading - 1) * 10 + digits));
}

qint64 TecCodec::readScaledValue(const QByteArray& block, int pos)
{
    requireInside(block, pos, 1);
    const auto b = quint8(block[pos]);
    // Ten times the value, so a low nibble of 0 leaves tenths to round: 0x40 is 5 tenths and gives
    // 0, 0xE0 is 15 tenths and gives 2. 0x00 is 1 tenth and gives 0 without a branch.
    const qint64 tenfold = qint64((b >> 4) + 1) * qint64(powerOfTen(b & 0x0F));
    const qint64 whole = tenfold / 10, rest = tenfold % 10;   // halves to even, as Round does
    return whole + (rest > 5 || (rest == 5 && whole % 2) ? 1 : 0);
}

void TecCodec::writeScaledValue(QByteArray& block, int pos, qint64 value)
{
    requireInside(block, pos, 1);
    if (value < 0 || value >= 1'000'000'000)
        throw TecRangeError(QStringLiteral("not between 0 and 999999999"));
    if (value == 0) {
        block[pos] = 0;
        return;
    }
    const int digits = digitCount(quint64(value));
    const int leading = int(quint64(value) / powerOfTen(digits - 1));
    block[pos] = char((leading - 1) * 16 + digits);
}

qint64 TecCodec::readHexPairs(const QByteArray& block, int pos, int count)
{
    requireInside(block, pos, count);
    qint64 value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = block[pos + i];
        // Lower-case letters count 0 too. A to F exceed nine and carry in the decimal sum.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
        value = value * 10 + digit;
    }
    return value;
}

void TecCodec::writeDecimalText(QByteArray& block, int pos, int width, qint64 value)
{
    requireInside(block, pos, width);
    const QByteArray text = QByteArray::number(value);
    // rightJustified leaves a longer text whole, and replacing with it would make the block grow.
    if (value < 0 || text.size() > width)
        throw TecRangeError(QStringLiteral("more than %1 digits").arg(width));
    block.replace(pos, width, text.rightJustified(width, '0'));
}

namespace field {

namespace {
qint64 wholeValue(const QVariant& value)
{
    return value.isNull() ? 0 : platform::legacy::bankersRound(value.toDouble());
}
}  // namespace

QVariant readScaledAmount(const QByteArray& block, int pos, const FieldSpec&)
{
    return QVariant(double(TecCodec::readScaledCents(block, pos)) / 100);
}

void writeScaledAmount(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    // Scaled to cents before rounding, so the cents survive: 12.34 becomes 1234.
    TecCodec::writeScaledCents(block, pos, value.isNull() ? 0 : platform::legacy::bankersRound(value.toDouble() * 100));
}

QVariant readBinary(const QByteArray& block, int pos, const FieldSpec& f)
{
    return QVariant(TecCodec::readBinNumber(block, pos, f.width));
}

void writeBinary(QByteArray& block, int pos, const FieldSpec& f, const QVariant& value)
{
    TecCodec::writeBinNumber(block, pos, f.width, wholeValue(value));
}

QVariant readScaledWhole(const QByteArray& block, int pos, const FieldSpec&)
{
    return QVariant(TecCodec::readScaledValue(block, pos));
}

void writeScaledWhole(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    TecCodec::writeScaledValue(block, pos, wholeValue(value));
}

QVariant readHexPairs(const QByteArray& block, int pos, const FieldSpec& f)
{
    return QVariant(TecCodec::readHexPairs(block, pos, f.width));
}

void writeDecimalText(QByteArray& block, int pos, const FieldSpec& f, const QVariant& value)
{
    // readHexPairs is the reader for this form; it takes 00042 back as 42.
    TecCodec::writeDecimalText(block, pos, f.width, wholeValue(value));
}

}  // namespace field

}  // namespace tec
