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

    EXPECT_THROW(readBcd(buffer(bytes("1A")), 0, 1), CasioRangeError);   // a nibble above 9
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
