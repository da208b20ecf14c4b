/*
 * Reads and writes the fields of a register record in a byte buffer: decimal and hexadecimal
 * characters, bits, text, packed digits and binary numbers; it also expands records whose zero
 * bytes are run-length coded. Functions that take a buffer position go through requireInside
 * before touching the bytes, and the packed-digit ones through requireDigitRun as well. Failures
 * are thrown as CasioRangeError with the byte position. The field writers check the value before
 * they change anything, so a refused write leaves the buffer as it was.
 */
#include "protocols/casio/casiocodec.h"

namespace casio {

namespace {

void requireInside(const QByteArray& buffer, int pos, int width)
{
    // Added as 64-bit numbers, so a large position and width cannot wrap round to a small sum. A
    // field may end exactly at the buffer's end.
    if (pos < 0 || width < 0 || qint64(pos) + width > buffer.size())
        throw CasioRangeError(QStringLiteral("Field at byte %1, %2 bytes wide, lies outside the %3-byte buffer")
                                  .arg(pos)
                                  .arg(width)
                                  .arg(buffer.size()),
                              pos);
}

[[noreturn]] void doesNotFit(qint64 value, int pos, const char* what)
{
    throw CasioRangeError(QStringLiteral("%1 does not fit the %2 at byte %3").arg(value).arg(QLatin1String(what)).arg(pos),
                          pos);
}

// A space counts as 0. Codes 48 to 64 give 0 to 16 and 'A' gives 10, so a digit can be worth more
// than 9 and carries when summed: "1A" reads as 1 x 10 + 10 = 20.
int digitValue(char c, int pos)
{
    const auto code = quint8(c);
    if (code == ' ')
        return 0;
    if (code < '0')
        throw CasioRangeError(QStringLiteral("Byte %1 holds %2, no digit").arg(pos).arg(code), pos);
    return code <= 64 ? code - '0' : code - 55;
}

int hexDigit(char c, int pos)
{
    const int v = QByteArray(1, c).toInt(nullptr, 16);
    // toInt gives 0 for a failed conversion as well, so only the character '0' proves a real zero.
    if (v == 0 && c != '0')
        throw CasioRangeError(QStringLiteral("Byte %1 holds %2, no hexadecimal digit").arg(pos).arg(quint8(c)), pos);
    return v;
}

qint64 pow10(int digits)
{
    qint64 p = 1;
    while (digits-- > 0)
        p *= 10;
    return p;
}

}  // namespace

// In a signed field the last byte is the sign, not a digit: 'B' or 'D' means negative, anything
// else positive. "0012D" reads as -12.
qint64 readNumber(const QByteArray& buffer, int pos, int width, bool isSigned)
{
    requireInside(buffer, pos, width);
    qint64 value = 0;
    bool negative = false;
    for (int i = 0; i < width; ++i) {
        const char c = buffer[pos + i];
        if (isSigned && i == width - 1)
            negative = c == 'B' || c == 'D';
        else
            value = value * 10 + digitValue(c, pos + i);
    }
    return negative ? -value : value;
}

void writeNumber(QByteArray& buffer, int pos, int width, bool isSigned, qint64 value)
{
    requireInside(buffer, pos, width);
    const int digits = isSigned ? width - 1 : width;
    const qint64 magnitude = value < 0 ? -value : value;
    // `digits` leaves out the sign byte, so a signed field of 5 bytes takes -9999 to 9999.
    if ((value < 0 && !isSigned) || magnitude >= pow10(digits))
        doesNotFit(value, pos, "decimal field");
    const QByteArray text = QByteArray::number(magnitude).rightJustified(digits, '0');
    buffer.replace(pos, digits, text);
    // -12 in 5 bytes becomes "0012D" and 12 becomes "00120". 'B' is accepted on reading but never
    // written.
    if (isSigned)
        buffer[pos + digits] = value < 0 ? 'D' : '0';
}

NumberRange numberRange(int width, bool isSigned)
{
    // Held to 18 digits because 10^19 no longer fits a qint64.
    const qint64 most = pow10(std::min(18, isSigned ? width - 1 : width)) - 1;
    return {isSigned ? -most : 0, most};
}

// Each digit is one character of the buffer, highest first: the two bytes "1F" read as 31.
qint64 readHex(const QByteArray& buffer, int pos, int digits)
{
    requireInside(buffer, pos, digits);
    qint64 value = 0;
    for (int i = 0; i < digits; ++i)
        value = value * 16 + hexDigit(buffer[pos + i], pos + i);
    return value;
}

void writeHex(QByteArray& buffer, int pos, int digits, qint64 value)
{
    requireInside(buffer, pos, digits);
    // Fields have one digit or an even number of them. The shift is skipped from 16 digits on, as
    // shifting a 64-bit value by 64 is undefined, and a qint64 that is not negative fits there
    // anyway.
    if (value < 0 || (digits == 1 ? value > 15 : digits % 2 != 0 || (digits < 16 && value >> (4 * digits))))
        doesNotFit(value, pos, "hexadecimal field");
    buffer.replace(pos, digits, QByteArray::number(value, 16).toUpper().rightJustified(digits, '0'));
}

// The byte is stored as two hex characters and bit 0 is its lowest: "3C" from bit 2, 4 bits wide,
// gives 15.
int readBits(const QByteArray& buffer, int pos, int startBit, int bitCount)
{
    return readByteBits(quint8(readHex(buffer, pos, 2)), startBit, bitCount);
}

void writeBits(QByteArray& buffer, int pos, int startBit, int bitCount, int value)
{
    // A negative value means leave the field alone; the position is not even checked then.
    if (value < 0)
        return;
    if (startBit + bitCount > 8 || value >= (1 << bitCount))
        doesNotFit(value, pos, "bit field");
    // Keeps the neighbouring bits: writing 5 to the 3 bits from bit 2 of "FF" uses mask 1C, leaves
    // E3 and stores E3 | 14 = "F7".
    const int mask = ((1 << bitCount) - 1) << startBit;
    const int old = int(readHex(buffer, pos, 2));
    writeHex(buffer, pos, 2, (old & ~mask) | (value << startBit));
}

bool getBit(const QByteArray& buffer, int pos, int bit)
{
    return readBits(buffer, pos, bit, 1) != 0;
}

void setBit(QByteArray& buffer, int pos, int bit, bool value)
{
    writeBits(buffer, pos, bit, 1, value ? 1 : 0);
}

// Padding is kept: the result has `width` characters, trailing spaces included.
QString readText(const QByteArray& buffer, int pos, int width)
{
    requireInside(buffer, pos, width);
    return QString::fromLatin1(buffer.constData() + pos, width);
}

void writeText(QByteArray& buffer, int pos, int width, const QString& text)
{
    requireInside(buffer, pos, width);
    // Only the part that fits is checked, so a character beyond the width cannot fail the write.
    const QString cut = text.left(width);
    for (QChar c : cut)
        if (c.unicode() > 0xFF)
            throw CasioRangeError(QStringLiteral("The character %1 of \"%2\" is not one the register knows").arg(c, text),
                                  pos);
    // Blanked first, so that a shorter text leaves nothing of the old one behind it.
    buffer.replace(pos, width, QByteArray(width, ' '));
    buffer.replace(pos, int(cut.size()), cut.toLatin1());
}

qint64 readBcd(const QByteArray& buffer, int pos, int width)
{
    return readBcdDigits(buffer, pos, width, 0, 2 * width);
}

NumberRange bcdRange(int width)
{
    return {0, pow10(std::min(18, 2 * width)) - 1};
}

void writeBcd(QByteArray& buffer, int pos, int width, qint64 value)
{
    writeBcdDigits(buffer, pos, width, 0, 2 * width, value);
}

// The last byte's low nibble is the sign, D or B for negative; the other 2 x width - 1 nibbles are
// digits. The bytes 01 2D read as -12.
qint64 readSignedBcd(const QByteArray& buffer, int pos, int width)
{
    requireInside(buffer, pos, width);
    if (width < 1)
        throw CasioRangeError(QStringLiteral("A signed number at byte %1 needs a byte for its sign").arg(pos), pos);
    // the sign nibble is no digit: it must not carry into the digit beside it
    QByteArray digits = buffer.mid(pos, width);
    const int sign = quint8(digits[width - 1]) & 0x0F;
    // Left in place, the D of 2D would make the byte 2 x 10 + 13 = 33 and its digit 3 instead of
    // 2.
    digits[width - 1] = char(quint8(digits[width - 1]) & 0xF0);
    const qint64 magnitude = readBcdDigits(digits, 0, width, 4, 2 * width - 1);
    return sign == 0xD || sign == 0xB ? -magnitude : magnitude;
}

namespace {

// A digit run is `digits` nibbles ending `lowBit` bits above the end of `width` bytes. The
// bytes are read as one 64-bit number, so a run is refused before any shift when it does not
// lie inside them or they are more than that number holds.
void requireDigitRun(int pos, int width, int lowBit, int digits)
{
    // Two bytes from bit 4 hold three digits (4 + 12 = 16 bits); a fourth would need 20 and is
    // refused.
    if (width < 0 || width > 8 || lowBit < 0 || lowBit % 4 != 0 || digits < 0 || lowBit + 4 * digits > 8 * width)
        throw CasioRangeError(QStringLiteral("%1 digits from bit %2 of the %3 bytes at byte %4 are no packed number the "
                                             "register keeps (at most 8 bytes, 16 digits)")
                                  .arg(digits)
                                  .arg(lowBit)
                                  .arg(width)
                                  .arg(pos),
                              pos);
}

// Nibble `n` (0 = the last byte's low nibble) of the `width` bytes at `pos` as a digit: the
// register reads each byte as high nibble x 10 + low nibble and takes that number's tens and
// units, so a low nibble above 9 carries into the high digit (1C reads 2, 2). A byte whose
// number passes 99 keeps its two places, the tens then above 9.
int bcdDigit(const QByteArray& buffer, int pos, int width, int n)
{
    // Nibbles are counted from the field's end, two to a byte: in a 2-byte field 0 and 1 lie in
    // the second byte, 2 and 3 in the first.
    const auto b = quint8(buffer[pos + width - 1 - n / 2]);
    const int value = (b >> 4) * 10 + (b & 0x0F);
    return n % 2 == 0 ? value % 10 : value / 10;
}

}  // namespace

qint64 readBcdDigits(const QByteArray& buffer, int pos, int width, int lowBit, int digits)
{
    requireDigitRun(pos, width, lowBit, digits);
    requireInside(buffer, pos, width);
    qint64 value = 0;
    // Goes from the highest nibble down: of 12 34 56, three digits from bit 4 are nibbles 3, 2 and
    // 1, giving 345. No digits give 0.
    for (int n = lowBit / 4 + digits - 1; n >= lowBit / 4; --n)
        value = value * 10 + bcdDigit(buffer, pos, width, n);
    return value;
}

// Finds the first byte with a nibble above 9, which the digit readers would accept and carry.
// Returns its index in the buffer, not in the field, or -1 if there is none.
int nonBcdByte(const QByteArray& buffer, int pos, int width)
{
    requireInside(buffer, pos, width);
    for (int i = 0; i < width; ++i) {
        const auto b = quint8(buffer[pos + i]);
        if ((b >> 4) > 9 || (b & 0x0F) > 9)
            return pos + i;
    }
    return -1;
}

void writeBcdDigits(QByteArray& buffer, int pos, int width, int lowBit, int digits, qint64 value)
{
    requireDigitRun(pos, width, lowBit, digits);
    if (value < 0 || value >= pow10(digits))
        doesNotFit(value, pos, digits == 1 ? "digit" : "BCD field");
    // With no digits lowBit may be as high as 64, a shift that is undefined for the mask below.
    if (digits == 0)
        return;
    quint64 nibbles = 0;
    for (int d = 0; d < digits; ++d, value /= 10)
        nibbles |= quint64(value % 10) << (4 * d);
    // Only the run's own nibbles are replaced: 789 written from bit 4 into 12 34 56 has mask FFF0
    // and gives 12 78 96. Sixteen digits get their mask directly, since a shift by 64 is
    // undefined.
    const quint64 mask = (digits >= 16 ? ~quint64(0) : (quint64(1) << (4 * digits)) - 1) << lowBit;
    const quint64 old = readBigEndian(buffer, pos, width);
    writeBigEndian(buffer, pos, width, (old & ~mask) | (nibbles << lowBit));
}

quint64 readBigEndian(const QByteArray& buffer, int pos, int width)
{
    requireInside(buffer, pos, width);
    if (width > 8)
        throw CasioRangeError(QStringLiteral("A number of %1 bytes at byte %2 is too long").arg(width).arg(pos), pos);
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | quint8(buffer[pos + i]);
    return value;
}

void writeBigEndian(QByteArray& buffer, int pos, int width, quint64 value)
{
    requireInside(buffer, pos, width);
    // Eight bytes hold any quint64, and the shift by 64 would be undefined.
    if (width < 8 && (value >> (8 * width)) != 0)
        doesNotFit(qint64(value), pos, "binary field");
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        buffer[pos + i] = char(value & 0xFF);
}

int readByteBits(quint8 b, int startBit, int count)
{
    return (b >> startBit) & ((1 << count) - 1);
}

// The other bits of the result are 0, so several fields can be joined with OR. There is no buffer
// here, so a failure reports byte 0.
quint8 writeByteBits(int startBit, int count, int value)
{
    if (value < 0 || startBit + count > 8 || value >= (1 << count))
        doesNotFit(value, 0, "bit field");
    return quint8(value << startBit);
}

// FE n stands for n zero bytes, any other byte for itself: 41 FE 03 42 expands to 41 00 00 00 42.
// Returns the bytes produced, which may be fewer than `count` when the source or `dest` ends, or
// more when the last run goes past it.
int expandRunLength(const QByteArray& source, int sourceEnd, QByteArray& dest, int& pos, int count, int longestRun)
{
    const int end = std::min<int>(sourceEnd, int(source.size()));
    int i = 0;
    int p = pos;
    while (i < count && p < end) {
        const auto b = quint8(source[p]);
        if (b == 0xFE) {
            // An FE without its count byte ends the expansion, and `pos` then stays on the FE.
            if (p + 1 >= end)
                break;
            const int n = quint8(source[p + 1]);
            if (n > longestRun)
                throw CasioRangeError(QStringLiteral("A run of %1 zero bytes at byte %2 is longer than the register writes (at most %3)")
                                          .arg(n).arg(p).arg(longestRun),
                                      p);
            if (i + n > dest.size())
                throw CasioRangeError(QStringLiteral("A run of %1 zero bytes at byte %2 overflows the record buffer").arg(n).arg(p), p);
            std::fill(dest.begin() + i, dest.begin() + i + n, '\0');
            i += n;
            p += 2;
        } else {
            // A full `dest` ends the expansion with a short count here, whereas a run that does
            // not fit throws.
            if (i >= dest.size())
                break;
            dest[i++] = char(b);
            ++p;
        }
    }
    // Moved only on a normal return; after a throw `pos` is unchanged, but `dest` may already be
    // partly overwritten.
    pos = p;
    return i;
}

// The strict form: a record shorter than `count` is an error. It works on a copy of the position,
// so `pos` still marks the record's start when it throws.
void decodeRunLength(const QByteArray& source, int sourceEnd, QByteArray& dest, int& pos, int count, int longestRun)
{
    const int start = pos;
    int p = pos;
    if (expandRunLength(source, sourceEnd, dest, p, count, longestRun) < count)
        throw CasioRangeError(QStringLiteral("A record starting at byte %1 runs past the end of its block (%2 bytes)")
                                  .arg(start)
                                  .arg(std::min<int>(sourceEnd, int(source.size()))),
                              start);
    pos = p;
}

}  // namespace casio
