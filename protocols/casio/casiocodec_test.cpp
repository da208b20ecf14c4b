#include "protocols/casio/casiocodec.h"

#include <gtest/gtest.h>

using namespace casio;

namespace {

QByteArray buffer(const QByteArray& start = {})
{
    QByteArray b(kBufferSize, '\0');
    b.replace(0, int(start.size()), start);
    return b;
}

QByteArray bytes(const char* hex) { return QByteArray::fromHex(hex); }

qint64 allNines(int digits)
{
    qint64 value = 0;
    while (digits-- > 0)
        value = value * 10 + 9;
    return value;
}

}  // namespace

TEST(CasioAsciiCodec, NumbersReadAsTheRegisterWritesThem)
{
    struct Case { const char* text; int width; bool isSigned; qint64 value; };
    const Case cases[] = {
        {"0123", 4, false, 123}, {"0123D", 5, true, -123}, {"0123B", 5, true, -123},
        {"01230", 5, false, 1230}, {"01230", 5, true, 123}, {"FC", 2, false, 162}, {" 12", 3, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readNumber(buffer(c.text), 0, c.width, c.isSigned), c.value);
    }
    EXPECT_THROW(readNumber(buffer("0*1"), 0, 3, false), CasioRangeError);   // no digit, no blank
}

TEST(CasioAsciiCodec, WritesNumbersHexAndBits)
{
    QByteArray b = buffer();
    writeNumber(b, 0, 4, true, -45);
    EXPECT_EQ(b.left(4), "045D");
    writeNumber(b, 0, 4, true, 7);
    EXPECT_EQ(b.left(4), "0070");
    // A value wider than its field is refused rather than cut to its last digits.
    EXPECT_THROW(writeNumber(b, 0, 4, false, 123456), CasioRangeError);
    writeHex(b, 10, 4, 0x1F4);
    EXPECT_EQ(b.mid(10, 4), "01F4");
    writeHex(b, 20, 1, 0x1F & 0xF);
    EXPECT_EQ(b.mid(20, 1), "F");
    EXPECT_THROW(writeHex(b, 20, 1, 0x1F), CasioRangeError);

    const QByteArray a5 = buffer("A5");
    EXPECT_EQ(readBits(a5, 0, 4, 4), 10);
    EXPECT_EQ(readBits(a5, 0, 0, 2), 1);
    QByteArray c = a5;
    writeBits(c, 0, 4, 4, 3);
    EXPECT_EQ(c.left(2), "35");
    writeBits(c, 0, 0, 4, -1);   // negative: left as it is
    EXPECT_EQ(c.left(2), "35");
    setBit(c, 0, 7, true);
    EXPECT_EQ(c.left(2), "B5");
    EXPECT_TRUE(getBit(c, 0, 0));
}

TEST(CasioCodec, TextIsCutAndBlankFilledAndReadUntrimmed)
{
    QByteArray b = buffer();
    writeText(b, 0, 4, QStringLiteral("ABCDEF"));
    EXPECT_EQ(b.left(5), QByteArray("ABCD\0", 5));
    writeText(b, 0, 4, QString());
    EXPECT_EQ(b.left(4), "    ");
    EXPECT_EQ(readText(buffer(QByteArray("A\0B ", 4)), 0, 4), QString::fromLatin1("A\0B ", 4));
    EXPECT_THROW(writeText(b, 0, 4, QStringLiteral("\u20AC1")), CasioRangeError);   // beyond one byte
}

TEST(CasioCodec, AccessOutsideTheBufferIsARangeError)
{
    QByteArray b = buffer();
    EXPECT_THROW(readBcd(b, 4096, 1), CasioRangeError);
    EXPECT_THROW(writeText(b, 4094, 3, QStringLiteral("x")), CasioRangeError);
    EXPECT_THROW(readNumber(b, -1, 2, false), CasioRangeError);
    EXPECT_NO_THROW(readBcd(b, 4095, 1));
}

TEST(CasioBcdCodec, PackedDigitsBothWays)
{
    EXPECT_EQ(readBcd(buffer(bytes("012345")), 0, 3), 12345);
    QByteArray b = buffer(bytes("999999"));
    writeBcd(b, 0, 3, 12345);
    EXPECT_EQ(b.left(3), bytes("012345"));
    writeBcd(b, 0, 3, 7);
    EXPECT_EQ(b.left(3), bytes("000007"));   // the whole field, not only the last byte

    // More digits than the field holds would run into the field before: refused, nothing written.
    QByteArray c = buffer(bytes("aabb000000"));
    EXPECT_THROW(writeBcd(c, 2, 3, 1000000), CasioRangeError);
    EXPECT_THROW(writeBcd(c, 2, 3, -150), CasioRangeError);
    EXPECT_EQ(c.left(5), bytes("aabb000000"));

    EXPECT_EQ(readSignedBcd(buffer(bytes("01234D")), 0, 3), -1234);
    EXPECT_EQ(readSignedBcd(buffer(bytes("012340")), 0, 3), 1234);
}

TEST(CasioBcdCodec, DigitRunsInsideBytes)
{
    // Two digits spanning bytes 0 and 1 (low nibble of 0, high nibble of 1), as a tax status.
    QByteArray b = buffer(bytes("0003"));
    writeBcdDigits(b, 0, 2, 4, 2, 12);
    EXPECT_EQ(b.left(2), bytes("0123"));
    EXPECT_EQ(readBcdDigits(b, 0, 2, 4, 2), 12);
    EXPECT_THROW(writeBcdDigits(b, 0, 2, 4, 2, 100), CasioRangeError);
    EXPECT_THROW(writeBcdDigits(b, 0, 1, 0, 1, 10), CasioRangeError);
}

// A byte that is no packed decimal is read as the register reads it: high nibble x 10 + low
// nibble in the byte's place; its two digits are that value's tens and units.
TEST(CasioBcdCodec, NibblesAboveNineReadAsTheRegisterReadsThem)
{
    struct Case { const char* bytes; int lowBit, digits; qint64 value; };
    const Case cases[] = {
        {"1a", 0, 2, 20},            // 1 x 10 + 10
        {"ab", 0, 2, 111},           // 10 x 10 + 11
        {"ab0150", 0, 6, 1110150},   // 111 in the place of the first byte: 111 x 10000 + 150
        {"1c", 4, 1, 2},             // 22: the low nibble carries into the high digit
        {"1c", 0, 1, 2},
        {"ab", 4, 1, 11},            // past 99 the byte keeps its two places: 11 and 1
        {"ab", 0, 1, 1},
        {"0ab0", 4, 2, 11},          // low digit of byte 0 (10 % 10), high digit of byte 1 (110 / 10)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QByteArray b = buffer(bytes(c.bytes));
        const int width = int(bytes(c.bytes).size());
        EXPECT_EQ(readBcdDigits(b, 0, width, c.lowBit, c.digits), c.value);
    }
    EXPECT_EQ(readBcd(buffer(bytes("ab0150")), 0, 3), 1110150);
    EXPECT_EQ(readSignedBcd(buffer(bytes("9a0d")), 0, 2), -1000);   // 9A is 100 in its place

    EXPECT_EQ(nonBcdByte(buffer(bytes("0012a0")), 0, 3), 2);
    EXPECT_EQ(nonBcdByte(buffer(bytes("00120a")), 1, 2), 2);
    EXPECT_EQ(nonBcdByte(buffer(bytes("001299")), 0, 3), -1);
}

// The codec keeps a packed number in 64 bits: 8 bytes, 16 digits. A wider field or run is
// refused before any byte is read or written (and before any shift would pass 63 bits).
TEST(CasioBcdCodec, WidthsPastEightBytesAreRefusedFirst)
{
    struct Case { int width, lowBit, digits; bool fits; };
    const Case cases[] = {
        {8, 0, 16, true},  {8, 4, 15, true},  {1, 4, 1, true},   {0, 0, 0, true},
        {9, 0, 18, false}, {8, 0, 17, false}, {8, 4, 16, false}, {8, 64, 1, false},
        {16, 0, 32, false}, {2, 2, 1, false}, {-1, 0, 0, false}, {2, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 bytes, bit %2, %3 digits").arg(c.width).arg(c.lowBit).arg(c.digits).toStdString());
        const QByteArray nines = buffer(QByteArray(16, '\x99'));
        QByteArray b = nines;
        if (c.fits) {
            EXPECT_EQ(readBcdDigits(b, 0, c.width, c.lowBit, c.digits), allNines(c.digits));
            EXPECT_NO_THROW(writeBcdDigits(b, 0, c.width, c.lowBit, c.digits, 0));
        } else {
            EXPECT_THROW(readBcdDigits(b, 0, c.width, c.lowBit, c.digits), CasioRangeError);
            EXPECT_THROW(writeBcdDigits(b, 0, c.width, c.lowBit, c.digits, 0), CasioRangeError);
            EXPECT_EQ(b, nines) << "nothing written";
        }
    }
    for (int width : {9, 10, 16}) {
        SCOPED_TRACE(width);
        QByteArray b = buffer();
        EXPECT_THROW(readBcd(b, 0, width), CasioRangeError);
        EXPECT_THROW(writeBcd(b, 0, width, 1), CasioRangeError);
        EXPECT_THROW(readSignedBcd(b, 0, width), CasioRangeError);
        EXPECT_EQ(b, buffer());
    }
    QByteArray b = buffer();
    writeBcd(b, 0, 8, 9999999999999999);
    EXPECT_EQ(b.left(8), QByteArray(8, '\x99'));
    EXPECT_EQ(readBcd(b, 0, 8), 9999999999999999);
    EXPECT_THROW(writeBcd(b, 0, 8, 10000000000000000), CasioRangeError);
}

TEST(CasioBinaryCodec, BigEndianAndByteBits)
{
    QByteArray b = buffer();
    writeBigEndian(b, 0, 2, 300);
    EXPECT_EQ(b.left(2), bytes("012c"));
    EXPECT_EQ(readBigEndian(b, 0, 2), 300u);
    EXPECT_THROW(writeBigEndian(b, 0, 1, 256), CasioRangeError);
    EXPECT_EQ(writeByteBits(4, 2, 3), 0x30);
    EXPECT_EQ(readByteBits(0x30, 4, 2), 3);
    EXPECT_THROW(writeByteBits(4, 2, 4), CasioRangeError);
}

TEST(CasioRunLength, ExpandsRunsAndChecksItsSource)
{
    struct Case { const char* source; int count; const char* expanded; int used; };
    const Case cases[] = {
        {"41fe0342", 5, "4100000042", 4},
        {"fe0041", 1, "41", 3},
        {"fe05", 3, "0000000000", 2},   // a run may overshoot into the spare bytes
        {"fe1099", 16, "00000000000000000000000000000000", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        QByteArray dest(kBufferSize, '\x77');
        int pos = 0;
        const QByteArray source = bytes(c.source);
        decodeRunLength(source, int(source.size()), dest, pos, c.count);
        const QByteArray expanded = bytes(c.expanded);
        EXPECT_EQ(dest.left(expanded.size()).toHex(), expanded.toHex());
        EXPECT_EQ(pos, c.used);
    }
    for (const char* broken : {"4142", "41fe", "fe02"}) {
        SCOPED_TRACE(broken);
        QByteArray dest(kBufferSize, '\0');
        int pos = 0;
        const QByteArray source = bytes(broken);
        EXPECT_THROW(decodeRunLength(source, int(source.size()), dest, pos, 5), CasioRangeError);
    }
}
