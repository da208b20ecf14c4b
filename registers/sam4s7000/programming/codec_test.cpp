// The Sam4s field encodings against the register's own bytes, and every value a field
// cannot hold refused rather than cut.
#include "registers/sam4s7000/programming/codec.h"

#include "engine/ecrerrors.h"

#include <functional>
#include <gtest/gtest.h>

namespace sam4scodectest {

// QByteArray::fromHex skips characters that are no hex digits, so a mistyped digit shortens the
// bytes instead of failing here.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// `write` into a zeroed field of `width` bytes (or into `start`).
QByteArray written(int width, const std::function<void(QByteArray&)>& write, QByteArray start = {})
{
    // An empty `start` gives a zeroed field, so a byte the writer leaves alone shows as 00. A case
    // about what is kept or cleared passes its own start bytes, and `width` is then unused.
    QByteArray b = start.isEmpty() ? QByteArray(width, '\0') : start;
    write(b);
    return b;
}

}  // namespace sam4scodectest

using namespace sam4scodectest;
using namespace sam4s;

TEST(Sam4sCodec, WritesTheRegistersBytes)
{
    // The writers run while this array is built, before the loop, so one that throws ends the test
    // with nothing compared. Some expected bytes worked out: -123 in two signed bytes is the
    // digits 1, 2, 3 and the sign D, 12 3D; 5 into bits 4..6 is 5 shifted left by 4, 50 hex, which
    // joined to the kept 0F gives 5F; 3 into bits 5..6 is 60 hex, joined to 81 gives E1.
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray expected;
    } cases[] = {
        {"BCD w3 1234", written(3, [](QByteArray& b) { writeBcd(b, 0, 3, 1234, false); }), hex("001234")},
        {"signed w2 -123", written(2, [](QByteArray& b) { writeBcd(b, 0, 2, -123, true); }), hex("123D")},
        {"signed w2 5", written(2, [](QByteArray& b) { writeBcd(b, 0, 2, 5, true); }), hex("005C")},
        {"signed w2 0", written(2, [](QByteArray& b) { writeBcd(b, 0, 2, 0, true); }), hex("000C")},
        {"unsigned drops the sign", written(2, [](QByteArray& b) { writeBcd(b, 0, 2, -42, false); }), hex("0042")},
        {"65535 w2 signed", written(2, [](QByteArray& b) { writeBcd(b, 0, 2, 65535, true); }), hex("FFFF")},
        {"65535 w3", written(3, [](QByteArray& b) { writeBcd(b, 0, 3, 65535, false); }), hex("065535")},
        {"text AB~", written(5, [](QByteArray& b) { writeText(b, 0, 5, "AB~"); }), hex("4142FD0000")},
        {"empty text", written(5, [](QByteArray& b) { writeText(b, 0, 5, ""); }), hex("2000000000")},
        {"longer text cut", written(3, [](QByteArray& b) { writeText(b, 0, 3, "GROUPS"); }), hex("47524F")},
        {"text clears the field", written(4, [](QByteArray& b) { writeText(b, 0, 4, "A"); }, hex("FFFFFFFF")),
         hex("41000000")},
        {"time 13:45", written(2, [](QByteArray& b) { writeTime(b, 0, 2, QTime(13, 45, 59)); }), hex("1345")},
        {"binary w2 300", written(2, [](QByteArray& b) { writeBinary(b, 0, 2, 300); }), hex("012C")},
        {"binary w4", written(4, [](QByteArray& b) { writeBinary(b, 0, 4, 0x01020304); }), hex("01020304")},
        {"5 into bits 4..6 of 0F", written(1, [](QByteArray& b) { writeBits(b, 0, 4, 3, 5); }, hex("0F")), hex("5F")},
        {"3 into bits 5..6 only", written(1, [](QByteArray& b) { writeBits(b, 0, 5, 2, 3); }, hex("81")), hex("E1")},
        {"set bit keeps the rest", written(1, [](QByteArray& b) { setBit(b, 0, 6, true); }, hex("A5")), hex("E5")},
        {"clear bit keeps the rest", written(1, [](QByteArray& b) { setBit(b, 0, 0, false); }, hex("A5")), hex("A4")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes.toHex(' ').toStdString(), c.expected.toHex(' ').toStdString()) << c.name;
}

TEST(Sam4sCodec, ReadsTheRegistersBytes)
{
    EXPECT_EQ(readBcd(hex("001234"), 0, 3, false), 1234);
    EXPECT_EQ(readBcd(hex("123D"), 0, 2, true), -123);
    EXPECT_EQ(readBcd(hex("005C"), 0, 2, true), 5);
    // The FF FF rule belongs to two-byte fields, so a single FF is read digit by digit: 15 x 10 +
    // 15 = 165.
    EXPECT_EQ(readBcd(hex("FF"), 0, 1, false), 165) << "two digits of 15";
    EXPECT_EQ(readBcd(hex("FFFF"), 0, 2, false), 65535);
    // The 65535 rule has to win over the sign nibble: read as three digits of 15 and a positive
    // sign, the field would give 1500 + 150 + 15 = 1665.
    EXPECT_EQ(readBcd(hex("FFFF"), 0, 2, true), 65535);
    for (const char* sign : {"005A", "005B", "005E", "005F"})
        EXPECT_EQ(readBcd(hex(sign), 0, 2, true), 5) << sign << ": any sign but D is positive";
    // The field starts at byte 2 of the 12. A reader that ignored `pos` would end on the byte 56,
    // take the 6 for a positive sign and return 12345.
    EXPECT_EQ(readBcd(hex("00000000000000123456789D"), 2, 10, true), -123456789) << "a 10-byte total";
    EXPECT_EQ(readText(hex("4142FD0000"), 0, 5), "AB~");
    EXPECT_EQ(readText(hex("41004243"), 0, 4), "A") << "stops at the first zero byte";
    EXPECT_EQ(readText(hex("2000"), 0, 2), " ") << "nothing trimmed";
    EXPECT_EQ(readText(hex("181B"), 0, 2), QString(QChar(0x18)) + QChar(0x1B)) << "control bytes stay";
    EXPECT_EQ(readTime(hex("1345"), 0, 2), QTime(13, 45));
    EXPECT_EQ(readBinary(hex("012C"), 0, 2), 300);
    // The largest four-byte value needs a 64-bit result; in a signed 32-bit integer it would come
    // out as -1.
    EXPECT_EQ(readBinary(hex("FFFFFFFF"), 0, 4), 4294967295LL);
    EXPECT_EQ(readBits(hex("5F"), 0, 4, 3), 5);
    EXPECT_TRUE(getBit(hex("40"), 0, 6));
    EXPECT_FALSE(getBit(hex("BF"), 0, 6));
}

TEST(Sam4sCodec, RefusesWhatAFieldCannotHold)
{
    // The calls share this buffer by reference, and its size sets the edge: two bytes at 4095
    // would end at 4097, and so would seven at 4090.
    QByteArray b(4096, '\0');
    const struct {
        const char* name;
        std::function<void()> call;
    } refused[] = {
        {"bit 8", [&] { setBit(b, 0, 8, true); }},
        {"bits past the byte", [&] { readBits(b, 0, 6, 3); }},
        {"binary 65536 w2", [&] { writeBinary(b, 0, 2, 65536); }},
        {"binary -1", [&] { writeBinary(b, 0, 4, -1); }},
        {"BCD 12345 w2", [&] { writeBcd(b, 0, 2, 12345, false); }},
        {"signed 1000 w2", [&] { writeBcd(b, 0, 2, 1000, true); }},
        {"4 into two bits", [&] { writeBits(b, 0, 0, 2, 4); }},
        {"a negative bit field", [&] { writeBits(b, 0, 0, 2, -1); }},
        {"a character beyond one byte", [&] { writeText(b, 0, 4, QStringLiteral("\u20AC")); }},
        {"past 4,096", [&] { writeBcd(b, 4095, 2, 1, false); }},
        {"reading past 4,096", [&] { readText(b, 4090, 7); }},
        {"a negative position", [&] { readBinary(b, -1, 1); }},
    };
    for (const auto& r : refused)
        EXPECT_THROW(r.call(), RangeError) << r.name;
    // Looked at once, after all the calls, so a writer has to check value and position before it
    // touches the first byte.
    EXPECT_EQ(b, QByteArray(4096, '\0')) << "nothing written by a refused call";
    // These fields hold readable BCD, and it is the time of day that fails: hour 24, then 655:35
    // from FF FF, then minute 60. Hence EConvertError and not RangeError.
    EXPECT_THROW(readTime(hex("2400"), 0, 2), EConvertError);
    EXPECT_THROW(readTime(hex("FFFF"), 0, 2), EConvertError);
    EXPECT_THROW(readTime(hex("1260"), 0, 2), EConvertError);
}
