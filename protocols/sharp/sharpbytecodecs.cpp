/*
 * Moves numbers, texts and bit groups between Qt values and the raw bytes of a register record.
 * The static functions take absolute positions in the block, and the member functions add the
 * record's origin before calling them. The writers check the range before they touch a byte, so a
 * refused call leaves the block as it was. Throwing a SharpRangeError is the usual answer to a bad
 * position, but the packed BCD reader returns 0 instead.
 */
#include "protocols/sharp/sharpbytecodecs.h"

namespace sharp {

namespace {

// Checks against both the format's block size and the buffer's real length, since a buffer may be
// shorter. Width 0 passes, so callers must cope with an empty field.
void requireBytes(const QByteArray& block, int pos, int width)
{
    if (pos < 0 || width < 0 || pos + width > kBlockChars || pos + width > block.size())
        throw SharpRangeError(QStringLiteral("Bytes %1 to %2 lie outside the block").arg(pos).arg(pos + width - 1), pos);
}

// A group must end at or below bit 7: start 6 with count 2 passes, start 6 with count 3 does not.
// The byte position serves the error message alone.
void requireBitGroup(int pos, int startBit, int count)
{
    if (startBit < 0 || count < 1 || startBit + count > 8)
        throw SharpRangeError(
            QStringLiteral("Bits %1 to %2 lie outside the byte at %3").arg(startBit).arg(startBit + count - 1).arg(pos), pos);
}

quint64 magnitudeOf(qint64 value)
{
    // Negating in unsigned arithmetic keeps the smallest qint64 defined, where a signed negation
    // would overflow.
    return value < 0 ? quint64(0) - quint64(value) : quint64(value);
}

} // namespace

qint64 SharpBinaryCodec::readBcd(const QByteArray& block, int pos, int width, bool isSigned)
{
    // Refusing width 0 here also guarantees that a signed field has a last byte to take the sign
    // from.
    if (pos < 0 || width < 1 || pos + width > kBlockChars || pos + width > block.size())
        return 0;
    quint64 value = 0;
    // A signed field's last byte holds one digit and the sign, so it is left out of the loop. 12
    // 34 5D gives 1234 here, then 12345 with the 5, then -12345 for the D.
    const int whole = isSigned ? width - 1 : width;
    for (int i = 0; i < whole; ++i) {
        const auto b = quint8(block[pos + i]);
        value = value * 100 + (b >> 4) * 10 + (b & 0xF);
    }
    if (!isSigned)
        return qint64(value);
    const auto last = quint8(block[pos + width - 1]);
    // Discards the digits gathered so far as well: 12 34 A0 reads 0, not 1234.
    if ((last >> 4) > 9)
        return 0;
    value = value * 10 + (last >> 4);
    const bool negative = (last & 0xF) == 0xD || (last & 0xF) == 0x1;
    return negative ? -qint64(value) : qint64(value);
}

void SharpBinaryCodec::writeBcd(QByteArray& block, int pos, int width, qint64 value, bool isSigned)
{
    requireBytes(block, pos, width);
    // the digits, then the sign nibble (1 for a negative value), filled from the field's end
    QByteArray nibbles = QByteArray::number(magnitudeOf(value));
    // Turns ASCII digits into values 0 to 9, so that two can be shifted into one byte. The sign is
    // appended afterwards because it is already a plain value.
    for (char& c : nibbles)
        c = char(c - '0');
    if (isSigned)
        nibbles.append(char(value < 0 ? 1 : 0));
    int at = pos + width - 1;
    // i counts the nibbles still to place, two a byte from the right. The loop ends when the
    // digits run out or when the field is full, which drops the high digits.
    for (qsizetype i = nibbles.size(); i > 0 && at >= pos; i -= 2, --at) {
        const int low = nibbles[i - 1];
        // An odd count leaves the topmost byte without a high digit, so 5 becomes 05.
        const int high = i >= 2 ? nibbles[i - 2] : 0;
        block[at] = char(high << 4 | low);
    }
}

void SharpBinaryCodec::writeBinary(QByteArray& block, int pos, int width, qint64 value, bool isSigned)
{
    requireBytes(block, pos, width);
    quint64 m = magnitudeOf(value);
    // Keeps the first byte for the sign, so -5 in three bytes is 44 00 05.
    const int first = isSigned ? pos + 1 : pos;
    for (int at = pos + width - 1; at >= first; --at) {
        block[at] = char(m & 0xFF);
        m >>= 8;
    }
    // Width 0 passes the range check but has no byte for a sign.
    if (isSigned && width > 0)
        block[pos] = value < 0 ? char(0x44) : char(0);
}

void SharpBinaryCodec::writeHex(QByteArray& b, int pos, int width, qint64 value) const
{
    // The unsigned form has no sign byte, and writeBinary would store just the magnitude.
    if (value < 0)
        throw SharpRangeError(QStringLiteral("%1 cannot be written as an unsigned number at %2").arg(value).arg(pos), pos);
    writeBinary(b, origin + pos, width, value, false);
}

quint64 SharpBinaryCodec::readBinary(const QByteArray& block, int pos, int width)
{
    requireBytes(block, pos, width);
    quint64 value = 0;
    // No sign byte is interpreted here: 44 00 05 reads as 4456453. Beyond eight bytes, the leading
    // ones are shifted out.
    for (int i = 0; i < width; ++i)
        value = value << 8 | quint8(block[pos + i]);
    return value;
}

QString SharpBinaryCodec::readBinaryText(const QByteArray& block, int pos, int width)
{
    requireBytes(block, pos, width);
    QString text;
    text.reserve(width);
    for (int i = 0; i < width; ++i) {
        const auto code = quint8(block[pos + i]);
        // The unsigned code matters: as a signed char, FD and FF would be negative and match
        // neither test.
        text += code == 0xFD ? QLatin1Char('~') : code == 0xFF ? QLatin1Char('`') : QChar(code);
    }
    return text;
}

void SharpBinaryCodec::writeBinaryText(QByteArray& block, int pos, int width, const QString& text)
{
    requireBytes(block, pos, width);
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A character above FF has no single-byte form and becomes "?".
        const int code = c == QLatin1Char('~') ? 0xFD : c == QLatin1Char('`') ? 0xFF : c.unicode() > 0xFF ? '?' : c.unicode();
        block[pos + int(i)] = char(code);
    }
}

int SharpBinaryCodec::readBinaryBits(const QByteArray& block, int pos, int startBit, int count)
{
    requireBitGroup(pos, startBit, count);
    requireBytes(block, pos, 1);
    return (quint8(block[pos]) >> startBit) & ((1 << count) - 1);
}

void SharpBinaryCodec::writeBinaryBits(QByteArray& block, int pos, int startBit, int count, qint64 value)
{
    requireBitGroup(pos, startBit, count);
    requireBytes(block, pos, 1);
    // Testing the value before shifting it keeps a huge value from overflowing in the shift.
    if (value < 0 || value > 255 || (value << startBit) > 255)
        throw SharpRangeError(
            QStringLiteral("%1 does not fit bits %2 to %3 at %4").arg(value).arg(startBit).arg(startBit + count - 1).arg(pos),
            pos);
    const int mask = ((1 << count) - 1) << startBit;
    // The mask spares the neighbouring bits, and also cuts a value wider than its group: 5 in two
    // bits at bit 0 stores 1.
    block[pos] = char((quint8(block[pos]) & ~mask) | (int(value << startBit) & mask));
}

} // namespace sharp
