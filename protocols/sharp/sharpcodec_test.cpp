// The Sharp character codecs against the register's own examples, and what they refuse.
#include "protocols/sharp/sharpcodec.h"

#include <gtest/gtest.h>

using sharp::SharpCodec;
using sharp::SharpRangeError;

namespace sharpcodectest {

// A block of "0" with `text` at position 10.
QByteArray blockWith(const QByteArray& text)
{
    // Filled with the character '0', not zero bytes, because an empty field in this format is a
    // run of "0" digits.
    QByteArray block(sharp::kBlockChars, '0');
    // Position 10 keeps the field away from the block's start, so a codec that ignored its
    // position would fail.
    block.replace(10, text.size(), text);
    return block;
}

// Runs one write on a fresh block and returns what stands at position 10. The callback must
// therefore write there, with the same width as passed here.
QByteArray written(const std::function<void(QByteArray&)>& write, int width)
{
    QByteArray block = blockWith("");
    write(block);
    return block.mid(10, width);
}

} // namespace sharpcodectest

using namespace sharpcodectest;

TEST(SharpCodec, NumbersAsTheRegisterWritesAndReadsThem)
{
    const SharpCodec c;
    // Covers padding, the loss of high digits, both signs, and a signed field of width 1, which
    // has room for the sign alone.
    const struct {
        qint64 value;
        int width;
        bool isSigned;
        const char* text;
    } writes[] = {
        {1234, 6, false, "001234"}, {123, 2, false, "23"}, {-12, 4, true, "012D"}, {12, 4, true, "0120"},
        {0, 1, true, "0"},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.text);
        EXPECT_EQ(written([&](QByteArray& b) { c.writeNumber(b, 10, w.width, w.value, w.isSigned); }, w.width), w.text);
    }
    EXPECT_EQ(c.readNumber(blockWith("012D"), 10, 4, true), -12);
    // B is accepted when reading, though the writer produces D.
    EXPECT_EQ(c.readNumber(blockWith("012B"), 10, 4, true), -12);
    EXPECT_EQ(c.readNumber(blockWith("0120"), 10, 4, true), 12);
    EXPECT_EQ(c.readNumber(blockWith("012D"), 10, 4, false), 133) << "'D' counts 13 as a digit";
    // 'A' counts 10, so the sum is 1 * 10 + 10.
    EXPECT_EQ(c.readNumber(blockWith("1A"), 10, 2, false), 20);

    const qint64 eighteen = 987654321098765432;   // 18 digits survive both ways
    QByteArray block = blockWith("");
    // Width 19 is eighteen digits plus the sign character.
    c.writeNumber(block, 10, 19, -eighteen, true);
    EXPECT_EQ(c.readNumber(block, 10, 19, true), -eighteen);
    // Each limit is tested from both sides. The sign takes one of the four places, so the signed
    // limit is 999, not 9999.
    EXPECT_TRUE(SharpCodec::fitsNumber(9999, 4, false));
    EXPECT_FALSE(SharpCodec::fitsNumber(10000, 4, false));
    EXPECT_FALSE(SharpCodec::fitsNumber(-1, 4, false));
    EXPECT_TRUE(SharpCodec::fitsNumber(-999, 4, true));
    EXPECT_FALSE(SharpCodec::fitsNumber(-1000, 4, true));
}

TEST(SharpCodec, HexBitsAndTexts)
{
    const SharpCodec c;
    EXPECT_EQ(c.readHex(blockWith("ff"), 10, 2), 255);
    EXPECT_EQ(c.readHex(blockWith("FF"), 10, 2), 255);
    // G is no hex digit and counts 0, but the 1 after it still reads.
    EXPECT_EQ(c.readHex(blockWith("G1"), 10, 2), 1);
    EXPECT_EQ(written([&](QByteArray& b) { c.writeHex(b, 10, 1, 31); }, 1), "F");
    // 65536 is 10000 in hex, and its low four digits are zeros.
    EXPECT_EQ(written([&](QByteArray& b) { c.writeHex(b, 10, 4, 65536); }, 4), "0000");
    EXPECT_EQ(written([&](QByteArray& b) { c.writeHex(b, 10, 2, 255); }, 2), "FF");

    // One block runs through the steps below, so each expected text builds on the write before it:
    // 80 gains 0C to become 8C, then loses bit 7 and is 0C.
    QByteArray bits = blockWith("80");
    c.writeBits(bits, 10, 2, 2, 2, 3);
    EXPECT_EQ(bits.mid(10, 2), "8C");
    EXPECT_EQ(c.readBits(bits, 10, 2, 2, 2), 3);
    EXPECT_TRUE(c.getBit(bits, 10, 2, 7));
    c.setBit(bits, 10, 2, 7, false);
    EXPECT_EQ(bits.mid(10, 2), "0C");
    c.writeBits(bits, 10, 2, 0, 2, -1);
    EXPECT_EQ(bits.mid(10, 2), "0C") << "a negative value writes nothing";

    EXPECT_EQ(written([&](QByteArray& b) { c.writeText(b, 10, 8, "A~"); }, 8), "41FD0000");
    // The zero characters are expected because readText trims nothing. Cutting at the first one is
    // left to the caller.
    EXPECT_EQ(c.readText(blockWith("41FD0000"), 10, 8), QString("A~") + QChar(0) + QChar(0));
    EXPECT_EQ(written([&](QByteArray& b) { c.writeText(b, 10, 4, "ABC"); }, 4), "4142");
    // 60 is the backquote's own code, so it and FF both read as a backquote, although writeText
    // stores FF.
    EXPECT_EQ(c.readText(blockWith("6060FF"), 10, 6), "``" + QString("`"));
    SharpCodec report;
    // With the mapping off, FF stays the character with code FF, while FD still reads as "~".
    report.mapFF = false;
    EXPECT_EQ(report.readText(blockWith("414243FD2020"), 10, 12), "ABC~  ");
    EXPECT_EQ(report.readText(blockWith("FF"), 10, 2), QString(QChar(0xFF)));

    // The lengths are passed explicitly to take exactly the two bytes. Unsigned they give 1 * 256
    // + 2. In the signed case the last byte adds its high nibble 2 to 1 * 10.
    EXPECT_EQ(SharpCodec::readPackedNumber(QByteArray("\x01\x02", 2), 0, 2, false), 258);
    EXPECT_EQ(SharpCodec::readPackedNumber(QByteArray("\x01\x2D", 2), 0, 2, true), -12);
    // 97 - 55 is 42, as lower case is not folded. A blank lies below '0' and returns its own code,
    // 32.
    EXPECT_EQ(sharp::PrgHexDigitValue('a'), 42);
    EXPECT_EQ(sharp::PrgHexDigitValue(' '), 32);
}

TEST(SharpCodec, RangeErrorsSayWhere)
{
    const SharpCodec c;
    // The write cases share this block, so one comparison after the loop covers them together.
    QByteArray block = blockWith("80");
    // The calls are stored as functions so that each runs inside its own EXPECT_THROW. The short
    // buffer of 20 characters is well within the block limit, so there the buffer's own length
    // must trigger the refusal.
    const struct {
        const char* what;
        std::function<void()> call;
    } refused[] = {
        {"read past the block", [&] { c.readNumber(block, 4095, 2, false); }},
        {"write past the block", [&] { c.writeText(block, 4094, 4, "A"); }},
        {"past a short buffer", [&] { QByteArray shortBlock(20, '0'); c.readHex(shortBlock, 19, 2); }},
        {"signed width 0", [&] { c.writeNumber(block, 10, 0, 1, true); }},
        {"hex digit above 255", [&] { c.writeHex(block, 10, 1, 256); }},
        {"hex digit negative", [&] { c.writeHex(block, 10, 1, -1); }},
        {"negative hex", [&] { c.writeHex(block, 10, 4, -1); }},
        {"bits past the byte", [&] { c.readBits(block, 10, 2, 6, 3); }},
        {"shifted value past the byte", [&] { c.writeBits(block, 10, 2, 6, 2, 4); }},
        {"bit 8", [&] { c.setBit(block, 10, 2, 8, true); }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_THROW(r.call(), SharpRangeError);
    }
    // Holds because the checks come before the first write. For writeText, that means before the
    // field is filled with "0".
    EXPECT_EQ(block, blockWith("80")) << "a refused write changes nothing";
    // EXPECT_THROW looks at the exception's type alone, so this catches one to compare its
    // position with the one passed in.
    try {
        c.writeHex(block, 10, 1, 300);
    } catch (const SharpRangeError& e) {
        EXPECT_EQ(e.position(), 10);
    }
}
