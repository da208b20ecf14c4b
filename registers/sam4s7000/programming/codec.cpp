/*
 * Turns the bytes of a register block into numbers, text, bits and times, and back. The readers
 * and writers check that the field lies within the buffer before they index it, and throw where it
 * does not. A writer also checks the value before it changes a byte, so a refused value leaves the
 * buffer as it was. Times and single bits go through the number and bit functions and take over
 * their checks. Nothing is kept between calls, so the functions can be called in any order.
 */
#include "registers/sam4s7000/programming/codec.h"

#include "engine/ecrerrors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sam4s {

namespace {

// What a two-byte decimal field of FF FF stands for, in both directions. It has five digits, so it
// cannot be mistaken for a number of the four digits such a field holds.
constexpr qint64 kFFFF = 65535;

void requireField(const QByteArray& buffer, int pos, int width)
{
    // The sum is made in 64 bits, so a large position cannot wrap round and pass the check.
    if (pos < 0 || width < 0 || qint64(pos) + width > buffer.size())
        throw RangeError(QStringLiteral("Bytes %1 to %2 lie outside the %3-byte block")
                             .arg(pos)
                             .arg(qint64(pos) + width - 1)
                             .arg(buffer.size()));
}

void requireBits(int startBit, int bitCount)
{
    // Bit 0 is the lowest. The last test catches a start at bit 8 with a count of 0, which the sum
    // alone would let through.
    if (startBit < 0 || bitCount < 0 || startBit + bitCount > 8 || startBit > 7)
        throw RangeError(QStringLiteral("Bits %1 to %2 are not bits of one byte").arg(startBit).arg(startBit + bitCount - 1));
}

quint8 byteAt(const QByteArray& b, int pos)
{
    // A plain char may be signed. Without the cast a byte such as 0xFD would become negative and
    // spoil the shifts and comparisons.
    return quint8(b[pos]);
}

// 10^n for n up to 18.
qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

}  // namespace

qint64 readBcd(const QByteArray& buffer, int pos, int width, bool isSigned)
{
    requireField(buffer, pos, width);
    // Must come before the digits are read, as the loop would make 16665 of FF FF.
    if (width == 2 && byteAt(buffer, pos) == 0xFF && byteAt(buffer, pos + 1) == 0xFF)
        return kFFFF;
    // a nibble of A to F adds 10 to 15: the sum may exceed the digits' range, not 64 bits
    // unless the field is wider than 18 digits
    constexpr quint64 kLimit = quint64(std::numeric_limits<qint64>::max()) / 10 - 15;
    quint64 value = 0;
    bool negative = false;
    for (int i = 0; i < width; ++i) {
        const quint8 b = byteAt(buffer, pos + i);
        // Checked before each digit: up to the limit, ten times the value plus 15 still fits a
        // signed 64-bit number, so the casts at the end cannot change its sign.
        const auto add = [&](int digit) {
            if (value > kLimit)
                throw RangeError(QStringLiteral("The number at byte %1 has more digits than a 64-bit number holds").arg(pos));
            value = value * 10 + quint64(digit);
        };
        add(b >> 4);
        // The last half byte of a signed field is the sign: D is minus and anything else plus. The
        // bytes 12 5D read as -125.
        if (isSigned && i == width - 1)
            negative = (b & 0x0F) == 0x0D;
        else
            add(b & 0x0F);
    }
    return negative ? -qint64(value) : qint64(value);
}

bool fitsBcd(qint64 value, int width, bool isSigned)
{
    if (width == 2 && value == kFFFF)
        return true;
    // The lowest 64-bit number has no positive counterpart, so taking its absolute value below
    // would be undefined.
    if (value == std::numeric_limits<qint64>::min())
        return false;
    // The sign takes the place of one digit: two bytes hold up to 9999 unsigned but only 999
    // signed.
    const int digits = isSigned ? 2 * width - 1 : 2 * width;
    // Nineteen digits hold every 64-bit number, and 10^19 would overflow, so the power is worked
    // out only for fewer digits.
    return digits >= 19 || std::llabs(value) < power10(digits);
}

void writeBcd(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned)
{
    requireField(buffer, pos, width);
    if (width == 2 && value == kFFFF) {
        buffer[pos] = char(0xFF);
        buffer[pos + 1] = char(0xFF);
        return;
    }
    if (!fitsBcd(value, width, isSigned))
        throw RangeError(QStringLiteral("%1 has more digits than the field's %2")
                             .arg(value)
                             .arg(isSigned ? 2 * width - 1 : 2 * width));
    const bool negative = value < 0;
    quint64 rest = quint64(std::llabs(value));   // unsigned: the sign is dropped
    // Filled from the last byte backwards, lowest digits first. For -125 in two signed bytes, the
    // 5 and the sign give 5D and the remaining 12 gives 12. Leading bytes become 0 once the digits
    // run out.
    for (int i = width - 1; i >= 0; --i) {
        quint8 b;
        if (isSigned && i == width - 1) {
            b = quint8((rest % 10) << 4 | (negative ? 0x0D : 0x0C));
            rest /= 10;
        } else {
            b = quint8(rest % 10);
            rest /= 10;
            b |= quint8((rest % 10) << 4);
            rest /= 10;
        }
        buffer[pos + i] = char(b);
    }
}

QString readText(const QByteArray& buffer, int pos, int width)
{
    requireField(buffer, pos, width);
    QString text;
    text.reserve(width);
    for (int i = 0; i < width; ++i) {
        const quint8 b = byteAt(buffer, pos + i);
        // The first zero byte ends the text. A text that fills the field has none, so the width
        // ends it.
        if (b == 0)
            break;
        text += b == 0xFD ? QChar(u'~') : QChar(b);
    }
    return text;
}

void writeText(QByteArray& buffer, int pos, int width, const QString& text)
{
    requireField(buffer, pos, width);
    // An empty text is stored as one space, so the field never starts with the zero byte that ends
    // a text. It reads back as a space.
    const QString s = text.isEmpty() ? QStringLiteral(" ") : text;
    const int n = std::min<int>(int(s.size()), width);
    // Only the characters that fit are checked, since the rest is cut off. This runs before the
    // first byte is written.
    for (int i = 0; i < n; ++i)
        if (s[i].unicode() > 0xFF)
            throw RangeError(QStringLiteral("The character \"%1\" is not one the register can show").arg(s[i]));
    for (int i = 0; i < width; ++i)
        buffer[pos + i] = i < n ? char(s[i] == u'~' ? 0xFD : s[i].unicode()) : '\0';
}

qint64 readBinary(const QByteArray& buffer, int pos, int width)
{
    requireField(buffer, pos, width);
    if (width > 8)
        throw RangeError(QStringLiteral("A binary number of %1 bytes is wider than 64 bits").arg(width));
    quint64 value = 0;
    // The highest byte comes first: 01 02 is 258.
    for (int i = 0; i < width; ++i)
        value = value << 8 | byteAt(buffer, pos + i);
    return qint64(value);
}

void writeBinary(QByteArray& buffer, int pos, int width, qint64 value)
{
    requireField(buffer, pos, width);
    // The width is tested before the shift because shifting 64 bits by 64 or more is undefined.
    // One byte takes 0 to 255: 256 shifted by 8 leaves 1 and is refused.
    if (value < 0 || (width < 8 && quint64(value) >> (8 * width)) || width > 8)
        throw RangeError(QStringLiteral("%1 does not fit a binary number of %2 bytes").arg(value).arg(width));
    for (int i = width - 1; i >= 0; --i) {
        buffer[pos + i] = char(value & 0xFF);
        value >>= 8;
    }
}

bool getBit(const QByteArray& buffer, int pos, int bit)
{
    return readBits(buffer, pos, bit, 1) != 0;
}

void setBit(QByteArray& buffer, int pos, int bit, bool value)
{
    writeBits(buffer, pos, bit, 1, value ? 1 : 0);
}

qint64 readBits(const QByteArray& buffer, int pos, int startBit, int bitCount)
{
    requireField(buffer, pos, 1);
    requireBits(startBit, bitCount);
    // Moves the field down to bit 0 and masks off what lies above: three bits from bit 4 of 0x50
    // give 5.
    return (byteAt(buffer, pos) >> startBit) & ((1 << bitCount) - 1);
}

void writeBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value)
{
    requireField(buffer, pos, 1);
    requireBits(startBit, bitCount);
    if (value < 0 || value >= (qint64(1) << bitCount))
        throw RangeError(QStringLiteral("%1 does not fit %2 bit%3").arg(value).arg(bitCount).arg(bitCount == 1 ? "" : "s"));
    // Only the bits under the mask change, so fields that share the byte keep theirs. Writing 2
    // into two bits from bit 4 of 0x81 gives mask 0x30 and the byte 0xA1.
    const quint8 mask = quint8(((1 << bitCount) - 1) << startBit);
    buffer[pos] = char((byteAt(buffer, pos) & ~mask) | (quint8(value << startBit) & mask));
}

QTime readTime(const QByteArray& buffer, int pos, int width)
{
    return recordcodec::hhmm(readBcd(buffer, pos, width, false));
}

void writeTime(QByteArray& buffer, int pos, int width, const QTime& time)
{
    // The time is stored as one number, 14:30 as 1430. An invalid time is stored as 0, the same as
    // midnight.
    writeBcd(buffer, pos, width, time.isValid() ? time.hour() * 100 + time.minute() : 0, false);
}

}  // namespace sam4s

namespace sam4s {

// Scales by 10^places and cuts the rest off without rounding: 1.999 with two places is 199.
qint64 cutScaled(double value, int places)
{
    // Infinity and not-a-number are refused here too, before the logarithm is taken.
    if (!std::isfinite(value) || value < 0)
        throw RangeError(QStringLiteral("%1 is below 0").arg(value));
    if (value >= 1e15)
        throw RangeError(QStringLiteral("%1 has more digits than a number can hold").arg(value));
    // the decimal text of its 15 significant digits, then the digits up to `places` after the point
    const int whole = value < 1 ? 1 : int(std::floor(std::log10(value))) + 1;
    // Working on the text avoids the error of a multiplication: 0.29 * 100 comes to just under 29
    // and would be cut to 28, while "0.29000000000000" gives the digits 029, which is 29.
    const QString text = QString::number(value, 'f', std::max(0, 15 - whole));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // From 10^14 up the text has no decimals and no point, so the zeros are simply appended.
    // Otherwise the decimals are filled up or cut to exactly `places` digits.
    const QString digits = point < 0 ? text + QString(places, QLatin1Char('0'))
                                     : text.left(point) + text.mid(point + 1).leftJustified(places, QLatin1Char('0'), true);
    return digits.toLongLong();
}

}  // namespace sam4s

namespace sam4s {

namespace {

// A byte of two decimal digits (12 is 0x12); a digit above 9 is no number of the register's.
int readTwoDigits(const QByteArray& buffer, int pos)
{
    if (pos < 0 || pos >= buffer.size())
        throw RangeError(QStringLiteral("byte %1 lies outside the %2 bytes").arg(pos).arg(buffer.size()));
    const auto b = byteAt(buffer, pos);
    // Stricter than readBcd, which lets the half bytes A to F count as 10 to 15.
    if ((b >> 4) > 9 || (b & 0x0F) > 9)
        throw EConvertError(QStringLiteral("%1 is no two-digit number").arg(QString::number(b, 16).rightJustified(2, QLatin1Char('0')).toUpper()));
    return (b >> 4) * 10 + (b & 0x0F);
}

}  // namespace

bool readHourMinute(const QByteArray& buffer, int pos, QTime& time)
{
    const int hour = readTwoDigits(buffer, pos);
    const int minute = readTwoDigits(buffer, pos + 1);
    // Hour 99 means that no time is set: the result is false and `time` becomes 00:00. The minute
    // has been read by then, so it must be two decimal digits even here.
    if (hour == 99) {
        time = QTime(0, 0);
        return false;
    }
    time = QTime(hour, minute);
    // Two proper digits can still be no time, such as 24:00 or 12:75.
    if (!time.isValid())
        throw EConvertError(QStringLiteral("%1:%2 is no time of day")
                                .arg(hour, 2, 10, QLatin1Char('0'))
                                .arg(minute, 2, 10, QLatin1Char('0')));
    return true;
}

void writeHourMinute(QByteArray& buffer, int pos, const QTime& time)
{
    // Hour and minute take a byte each, 14:30 as 14 30. An invalid time is written as 00 00, not
    // as hour 99, and so reads back as midnight.
    writeBcd(buffer, pos, 1, time.isValid() ? time.hour() : 0, false);
    writeBcd(buffer, pos + 1, 1, time.isValid() ? time.minute() : 0, false);
}

}  // namespace sam4s
