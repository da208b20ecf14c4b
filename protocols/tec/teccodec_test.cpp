// The TEC record vocabulary against the bytes the register's file layouts give.
#include "protocols/tec/teccodec.h"

#include <functional>
#include <gtest/gtest.h>

using tec::TecCodec;
using tec::TecRangeError;

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }
// Both sides of a comparison go through this, so a mismatch prints as spaced hex bytes.
std::string shown(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

}  // namespace

// Writing and reading are each held against the same literal bytes rather than against each other,
// so an error shared by both directions still shows.
TEST(TecCodec, PackedNumbersBothWays)
{
    struct Case {
        qint64 value;
        int width;
        bool isSigned;
        const char* bytes;
    };
    // 999 is the largest value of a signed two-byte field (2 * 2 - 1 = 3 digits), and fourteen
    // nines fill seven unsigned bytes completely.
    const Case cases[] = {
        {-5, 2, true, "005D"},     {5, 2, true, "005C"},       {-123, 2, true, "123D"},
        {45, 1, false, "45"},      {300, 2, false, "0300"},    {999, 2, true, "999C"},
        {99999999999999, 7, false, "99999999999999"},          {0, 3, false, "000000"},
    };
    const TecCodec codec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The 0x77 filling exposes any byte the writer leaves untouched, above all where zeros are
        // expected.
        QByteArray block(c.width, '\x77');
        codec.writeNumber(block, 0, c.width, c.value, c.isSigned);
        EXPECT_EQ(shown(block), shown(hex(c.bytes)));
        EXPECT_EQ(codec.readNumber(hex(c.bytes), 0, c.width, c.isSigned), c.value);
    }
    // A nibble above 9 counts with its binary value, as the register's reader takes it.
    EXPECT_EQ(codec.readNumber(hex("FF"), 0, 1, false), 165);
}

TEST(TecCodec, WritersRefuseWhatTheFieldCannotHold)
{
    const TecCodec codec;
    QByteArray block(8, '\0');
    // Several cases sit just past a limit: 99 is the most one unsigned byte holds, 65535 the most
    // the binary form takes. The last one needs bytes 7 and 8 of a block that ends at 7. The
    // lambdas capture by reference, so they share one block.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"100 in one byte", [&] { codec.writeNumber(block, 0, 1, 100, false); }},
        {"-1 unsigned", [&] { codec.writeNumber(block, 0, 3, -1, false); }},
        {"1000 in a signed two-byte field", [&] { codec.writeNumber(block, 0, 2, 1000, true); }},
        {"2 in one bit", [&] { codec.writeBits(block, 0, 1, 1, 1, 2); }},
        {"-1 in one bit", [&] { codec.writeBits(block, 0, 1, 1, 1, -1); }},
        {"a character outside Latin-1", [&] { codec.writeText(block, 0, 5, QStringLiteral("5\u20AC")); }},
        {"a lock-out of ten digits in cents", [&] { TecCodec::writeScaledCents(block, 0, 1'000'000'000); }},
        {"a negative lock-out", [&] { TecCodec::writeScaledCents(block, 0, -100); }},
        {"65536 as binary", [&] { TecCodec::writeBinNumber(block, 0, 2, 65536); }},
        {"123456 as five decimal characters", [&] { TecCodec::writeDecimalText(block, 0, 5, 123456); }},
        {"past the buffer", [&] { codec.writeNumber(block, 7, 2, 1, false); }},
    };
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        // Cleared for each case, so that one failure cannot spill into the next.
        block.fill('\0');
        EXPECT_THROW(write(), TecRangeError);
        // Holds the writers to checking before their first change; a partly written field would
        // show here.
        EXPECT_EQ(block, QByteArray(8, '\0')) << "nothing written";
    }
}

TEST(TecCodec, TextsAreBlankPaddedWithTildeAsByte14)
{
    const TecCodec codec;
    // The ten-letter text is cut to five bytes without an error, and the accented letter takes a
    // single byte, 0xF9.
    const std::pair<QString, const char*> cases[] = {
        {"ABC", "4142432020"}, {"", "2020202020"}, {"~X", "0E58202020"}, {"TOOLONGTEXT", "544F4F4C4F"},
        {QString::fromLatin1("lb\xF9g"), "6C62F96720"},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text.toStdString());
        QByteArray block(5, '\0');
        codec.writeText(block, 0, 5, text);
        EXPECT_EQ(shown(block), shown(hex(bytes)));
    }
    EXPECT_EQ(codec.readText(hex("0E41"), 0, 2), QStringLiteral("~A"));
    EXPECT_EQ(codec.readText(hex("6C62F96720"), 0, 5), QString::fromLatin1("lb\xF9g "));
    EXPECT_EQ(codec.readText(hex("41420043"), 0, 4), QStringLiteral("AB")) << "the text ends at a zero byte";
}

TEST(TecCodec, ScaledBytesKeepTheLeadingDigit)
{
    // 1234 has 4 digits and leads with 1, giving 0x04; the remaining digits are lost. The 0 case
    // needs the 0x77 filling below to prove that a byte is written.
    const std::pair<qint64, const char*> cents[] = {{500, "43"}, {100, "03"}, {1234, "04"}, {0, "00"}, {25000, "15"}};
    for (const auto& [value, bytes] : cents) {
        SCOPED_TRACE(value);
        QByteArray block(1, '\x77');
        TecCodec::writeScaledCents(block, 0, value);
        EXPECT_EQ(shown(block), shown(hex(bytes)));
    }
    EXPECT_EQ(TecCodec::readScaledCents(hex("43"), 0), 500);
    EXPECT_EQ(TecCodec::readScaledCents(hex("04"), 0), 1000) << "12.34 reads back as 10.00";
    // 0x15 is 2 * 10^4, so the 25000 written above comes back as 20000.
    EXPECT_EQ(TecCodec::readScaledCents(hex("15"), 0), 20000);

    QByteArray block(1, '\0');
    TecCodec::writeScaledValue(block, 0, 25);
    EXPECT_EQ(shown(block), "12");
    // 0x12 is 2 * 10^2 / 10 = 20.
    EXPECT_EQ(TecCodec::readScaledValue(block, 0), 20);
    EXPECT_EQ(TecCodec::readScaledValue(hex("01"), 0), 1);
}

TEST(TecCodec, BinaryHexPairsAndDecimalText)
{
    EXPECT_EQ(TecCodec::readBinNumber(hex("012C"), 0, 2), 300);
    QByteArray block(4, '\x77');
    // 49153 is 0xC001. It goes into the first two bytes, and the two after it must lose their
    // 0x77.
    TecCodec::writeBinNumber(block, 0, 4, 49153);
    EXPECT_EQ(shown(block), "c0 01 00 00");
    // The sum runs 1, 12, 12 * 10 + 10 = 130, then 1300.
    EXPECT_EQ(TecCodec::readHexPairs("12AZ", 0, 4), 1300) << "each character a digit in base ten, others 0";
    QByteArray text(5, '\0');
    TecCodec::writeDecimalText(text, 0, 5, 42);
    EXPECT_EQ(text, QByteArray("00042"));
}
