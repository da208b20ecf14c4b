/*
 * Reads and writes register fields held as characters: decimal digits, hex digits, and bits or
 * texts spelled as two hex digits a byte. Reads and writes are checked against the block and the
 * buffer before a character is touched, and a refusal is thrown as a SharpRangeError with the
 * position. Bit access is built on the hex functions: it reads two digits, changes the byte and
 * writes it back. Numbers and texts convert digits by the register's own rule, which differs from
 * the hex reader for lower-case letters and other characters. The codec keeps no state between
 * calls apart from the setting for FF in texts.
 */
#include "protocols/sharp/sharpcodec.h"

namespace sharp {

namespace {

// Every position a codec touches lies inside the block and the buffer it has.
void requireInside(const QByteArray& block, int pos, int width)
{
    // A buffer shorter than the block limits the range too: two characters at 19 fail in a buffer
    // of 20. Width 0 passes.
    if (pos < 0 || width < 0 || pos + width > kBlockChars || pos + width > block.size())
        throw SharpRangeError(QStringLiteral("Characters %1 to %2 lie outside the block").arg(pos).arg(pos + width - 1),
                              pos);
}

void requireBits(int pos, int bit, int bits)
{
    // The last bit may be 7 at most, because these fields work on a single byte.
    if (bit < 0 || bits < 1 || bit + bits - 1 > 7)
        throw SharpRangeError(QStringLiteral("Bits %1 to %2 lie outside the byte at %3").arg(bit).arg(bit + bits - 1).arg(pos),
                              pos);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

quint64 powerOfTen(int digits)
{
    // Stops at ten to the 19th, the largest power of ten that a quint64 can hold.
    quint64 p = 1;
    for (int i = 0; i < digits && i < 19; ++i)
        p *= 10;
    return p;
}

} // namespace

quint8 PrgHexDigitValue(char c)
{
    // Unsigned, so that bytes above 7F count as large codes and do not fall into the branch below
    // '0'.
    const auto code = quint8(c);
    if (code < '0')
        return code;
    return code <= 64 ? quint8(code - 48) : quint8(code - 55);
}

qint64 SharpCodec::readNumber(const QByteArray& block, int pos, int width, bool isSigned) const
{
    requireInside(block, pos, width);
    quint64 value = 0;
    bool negative = false;
    for (int i = 0; i < width; ++i) {
        const char c = block[pos + i];
        // The sign character adds no digit. Signed "012D" is -12, while unsigned the D counts 13
        // and gives 120 + 13 = 133. A sign other than B or D reads as positive.
        if (isSigned && i == width - 1)
            negative = c == 'B' || c == 'D';
        else
            value = value * 10 + PrgHexDigitValue(c);
    }
    return negative ? -qint64(value) : qint64(value);
}

void SharpCodec::writeNumber(QByteArray& block, int pos, int width, qint64 value, bool isSigned) const
{
    // The range check accepts width 0, which would leave the sign to be written in front of the
    // field.
    if (isSigned && width < 1)
        throw SharpRangeError(QStringLiteral("A signed number needs a sign character (position %1)").arg(pos), pos);
    requireInside(block, pos, width);
    const int digits = isSigned ? width - 1 : width;
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    // Runs from the right over the whole field, so a spent magnitude yields leading zeros: 1234 in
    // six places is "001234". With 123 in two places the 1 is never reached.
    for (int i = digits - 1; i >= 0; --i) {
        block[pos + i] = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (isSigned)
        block[pos + digits] = value < 0 ? 'D' : '0';
}

qint64 SharpCodec::readHex(const QByteArray& block, int pos, int width) const
{
    requireInside(block, pos, width);
    quint64 value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = block[pos + i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        // An unknown character still takes up a place with digit 0, so "G1" reads 1.
        value = value * 16 + quint64(digit);
    }
    return qint64(value);
}

void SharpCodec::writeHex(QByteArray& block, int pos, int width, qint64 value) const
{
    requireInside(block, pos, width);
    // A single digit accepts a whole byte value but keeps its low four bits: 31 is 1F and writes
    // "F".
    if (width == 1) {
        if (value < 0 || value > 255)
            throw SharpRangeError(QStringLiteral("%1 does not fit one hex digit at %2").arg(value).arg(pos), pos);
        block[pos] = kHexDigits[value & 0xF];
        return;
    }
    // Wider fields hold whole bytes, hence the even width. A value too long is not refused but
    // loses its high digits: 65536 in four places writes "0000".
    if (value < 0 || width % 2 != 0)
        throw SharpRangeError(QStringLiteral("%1 cannot be written as %2 hex digits at %3").arg(value).arg(width).arg(pos),
                              pos);
    auto v = quint64(value);
    for (int i = width - 1; i >= 0; --i) {
        block[pos + i] = kHexDigits[v & 0xF];
        v >>= 4;
    }
}

qint64 SharpCodec::readBits(const QByteArray& block, int pos, int, int bit, int bits) const
{
    requireBits(pos, bit, bits);
    // Takes two characters whatever the declared width. From 8C, bits 2 and 3 give 3.
    return (readHex(block, pos, 2) >> bit) & ((1 << bits) - 1);
}

void SharpCodec::writeBits(QByteArray& block, int pos, int, int bit, int bits, qint64 value) const
{
    // Comes before the checks, so a negative value is ignored even with a bit range that would
    // otherwise be refused.
    if (value < 0)
        return;
    requireBits(pos, bit, bits);
    qint64 byte = readHex(block, pos, 2);
    const qint64 shifted = value << bit;
    // The limit is the byte, not the group: 4 at bit 6 becomes 256 and is refused, while 5 at bit
    // 0 in two bits passes and the mask reduces it to 1.
    if (value > 255 || shifted > 255)
        throw SharpRangeError(QStringLiteral("%1 does not fit bits %2 to %3 at %4").arg(value).arg(bit).arg(bit + bits - 1).arg(pos),
                              pos);
    const qint64 mask = ((1 << bits) - 1) << bit;
    byte = (byte & ~mask) | (shifted & mask);
    // Rewrites both digits in upper case, even if the byte was stored in lower case.
    writeHex(block, pos, 2, byte);
}

bool SharpCodec::getBit(const QByteArray& block, int pos, int width, int bit) const
{
    return readBits(block, pos, width, bit, 1) != 0;
}

void SharpCodec::setBit(QByteArray& block, int pos, int, int bit, bool value) const
{
    // Must precede the shifts below, since bit 8 would push the byte past two hex digits.
    requireBits(pos, bit, 1);
    qint64 byte = readHex(block, pos, 2);
    // Clearing bit 7 of 8C gives 0C. The result stays within 0 to 255, as writeHex needs.
    byte = value ? byte | (1 << bit) : byte & ~(1 << bit);
    writeHex(block, pos, 2, byte);
}

QString SharpCodec::readText(const QByteArray& block, int pos, int width) const
{
    requireInside(block, pos, width);
    QString text;
    // Goes pair by pair, and an odd last character is ignored.
    for (int i = 0; i + 1 < width; i += 2) {
        // Lower-case letters are not folded, so a pair can exceed a byte and is cut to eight bits:
        // "ff" is 47 * 16 + 47 = 799, which becomes 1F.
        const int code = (PrgHexDigitValue(block[pos + i]) * 16 + PrgHexDigitValue(block[pos + i + 1])) & 0xFF;
        if (code == 0xFD)
            text += QLatin1Char('~');
        else if (code == 0xFF && mapFF)
            text += QLatin1Char('`');
        else
            text += QChar(code);
    }
    return text;
}

void SharpCodec::writeText(QByteArray& block, int pos, int width, const QString& text) const
{
    requireInside(block, pos, width);
    // Unused places become "00" pairs, which read back as zero characters and so mark the text's
    // end. "A~" in eight places is 41FD0000.
    for (int i = 0; i < width; ++i)
        block[pos + i] = '0';
    const qsizetype n = std::min<qsizetype>(text.size(), width / 2);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Replacing characters above FF with "?" also keeps both indexes into the digit table
        // below 16.
        const int code = c == QLatin1Char('~') ? 0xFD : c == QLatin1Char('`') ? 0xFF : c.unicode() > 0xFF ? '?' : c.unicode();
        block[pos + 2 * int(i)] = kHexDigits[code >> 4];
        block[pos + 2 * int(i) + 1] = kHexDigits[code & 0xF];
    }
}

qint64 SharpCodec::readPackedNumber(const QByteArray& bytes, int pos, int width, bool isSigned)
{
    requireInside(bytes, pos, width);
    quint64 value = 0;
    bool negative = false;
    for (int i = 0; i < width; ++i) {
        const auto byte = quint8(bytes[pos + i]);
        // The last byte adds one decimal digit and the sign: 01 2D is 1 * 10 + 2, negative for the
        // D. The bytes before it weigh 256 each, not 100 as in packed BCD.
        if (isSigned && i == width - 1) {
            value = value * 10 + (byte >> 4);
            negative = (byte & 0xF) == 13;
        } else {
            value = value * 256 + byte;
        }
    }
    return negative ? -qint64(value) : qint64(value);
}

bool SharpCodec::fitsNumber(qint64 value, int width, bool isSigned)
{
    const int digits = isSigned ? width - 1 : width;
    if (digits < 0 || (!isSigned && value < 0))
        return false;
    // A qint64 has at most 19 decimal digits, so no comparison is needed.
    if (digits >= 19)
        return true;
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    // Signed width 4 leaves three digits: 999 is below 1000 and fits, 1000 does not. Signed width
    // 1 leaves none, so 0 alone fits.
    return magnitude < powerOfTen(digits);
}

} // namespace sharp
