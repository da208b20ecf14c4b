// The Sharp 600/700 binary field codecs, byte by byte, and the hex image that reads the same
// record declared in bytes.
#include "protocols/sharp/sharpbytecodecs.h"

#include <gtest/gtest.h>

namespace {

using sharp::SharpBinaryCodec;

// A 4,096-byte block holding `bytes` at `pos` (zero bytes elsewhere).
QByteArray byteBlock(const QByteArray& bytes, int pos = 0)
{
    // Full block size, because the codecs check positions against the buffer's length as well as
    // the block limit.
    QByteArray block(sharp::kBlockChars, '\0');
    // Replaces as many bytes as it inserts, so the block keeps its length.
    block.replace(pos, bytes.size(), bytes);
    return block;
}

QByteArray fromHexText(const char* text)
{
    // Lets the cases spell their bytes as hex digits, two a byte.
    return QByteArray::fromHex(text);
}

TEST(SharpBinaryCodec, ReadBcdWeighsNibblesAndReadsTheSignNibble)
{
    // Each row gives the field's bytes, and their count serves as the field width.
    struct Case {
        const char* bytes;
        bool isSigned;
        qint64 value;
    } cases[] = {
        {"123456", false, 123456}, {"123456", true, 12345},   // sign nibble 6: positive
        {"12345D", true, -12345},  {"123451", true, -12345},  // D and 1 are negative
        {"1234A0", true, 0},                                  // a high nibble past 9: 0
        {"1A", false, 20},                                    // other nibbles weigh their value
    };
    for (const Case& c : cases) {
        const QByteArray bytes = fromHexText(c.bytes);
        EXPECT_EQ(SharpBinaryCodec::readBcd(byteBlock(bytes), 0, int(bytes.size()), c.isSigned), c.value) << c.bytes;
    }
    // Position 4096 is the first one past the block. This reader answers 0 there, while readBinary
    // throws.
    EXPECT_EQ(SharpBinaryCodec::readBcd(byteBlock(fromHexText("99")), 4096, 1, false), 0);   // outside the block: 0
}

TEST(SharpBinaryCodec, WriteBcdFillsFromTheFieldsEndAndKeepsWhatLiesAhead)
{
    // With 123456789 in two bytes, 89 and then 67 fill the field and the higher digits are
    // dropped. An unsigned 123 needs two bytes, 01 23, so the third keeps its FF.
    struct Case {
        qint64 value;
        int width;
        bool isSigned;
        const char* bytes;   // the field after writing over FF bytes
    } cases[] = {
        {5, 4, false, "ffffff05"},        // only the last byte
        {123456789, 2, false, "6789"},    // the low digits
        {-123, 3, true, "ff1231"},        // sign nibble 1
        {123, 3, true, "ff1230"},
        {123, 3, false, "ff0123"},
    };
    for (const Case& c : cases) {
        // The FF filling tells a byte left alone from one written as zero.
        QByteArray block = byteBlock(QByteArray(c.width, char(0xFF)), 10);
        SharpBinaryCodec::writeBcd(block, 10, c.width, c.value, c.isSigned);
        EXPECT_EQ(block.mid(10, c.width).toHex(), QByteArray(c.bytes)) << c.value;
    }
}

TEST(SharpBinaryCodec, BinaryNumbersAreBigEndianWithASignByte)
{
    QByteArray block = byteBlock({});
    // 300 is 1 * 256 + 44, hence 01 2c.
    SharpBinaryCodec::writeBinary(block, 0, 2, 300, false);
    EXPECT_EQ(block.left(2).toHex(), "012c");
    EXPECT_EQ(SharpBinaryCodec::readBinary(block, 0, 2), 300u);
    SharpBinaryCodec::writeBinary(block, 0, 3, -5, true);
    EXPECT_EQ(block.left(3).toHex(), "440005");
    // Writes over the negative number just stored, which shows that a positive value clears the
    // old 44.
    SharpBinaryCodec::writeBinary(block, 0, 3, 5, true);
    EXPECT_EQ(block.left(3).toHex(), "000005");
    // The field would end at 4097, one byte past the block.
    EXPECT_THROW(SharpBinaryCodec::writeBinary(block, 4095, 2, 1, false), sharp::SharpRangeError);
    EXPECT_THROW(SharpBinaryCodec::readBinary(block, 4096, 1), sharp::SharpRangeError);
}

TEST(SharpBinaryCodec, TextMapsTildeAndBackquote)
{
    // Blanks instead of zero bytes make the untouched tail visible.
    QByteArray block = byteBlock(QByteArray(6, char(0x20)));
    SharpBinaryCodec::writeBinaryText(block, 0, 6, QStringLiteral("A~B`"));
    EXPECT_EQ(block.left(6).toHex(), "41fd42ff2020");   // a shorter text leaves the rest
    EXPECT_EQ(SharpBinaryCodec::readBinaryText(block, 0, 4), QStringLiteral("A~B`"));
    // The third byte still holds the 42 from the first text, so the cut at two characters shows.
    SharpBinaryCodec::writeBinaryText(block, 0, 2, QStringLiteral("XYZ"));
    EXPECT_EQ(block.left(3).toHex(), "585942");   // cut to the width
}

TEST(SharpBinaryCodec, BitGroupsKeepTheOtherBitsAndRefuseWhatTheyCannotHold)
{
    // 81 has bits 7 and 0 set. Writing 3 to bits 2 and 3 adds 0C, giving 8D with both outer bits
    // kept.
    QByteArray block = byteBlock(fromHexText("81"));
    SharpBinaryCodec::writeBinaryBits(block, 0, 2, 2, 3);
    EXPECT_EQ(quint8(block[0]), 0x8D);
    EXPECT_EQ(SharpBinaryCodec::readBinaryBits(block, 0, 2, 2), 3);
    SharpBinaryCodec codec;
    // 80 has bit 7 alone set, so the two calls would swap results if bits were numbered from the
    // other end.
    EXPECT_TRUE(codec.getBit(byteBlock(fromHexText("80")), 0, 1, 7));
    EXPECT_FALSE(codec.getBit(byteBlock(fromHexText("80")), 0, 1, 0));
    EXPECT_THROW(SharpBinaryCodec::writeBinaryBits(block, 0, 6, 2, 4), sharp::SharpRangeError);   // 4 << 6 is 256
    EXPECT_THROW(SharpBinaryCodec::writeBinaryBits(block, 0, 0, 2, -1), sharp::SharpRangeError);
}

// One record declared in bytes reads the same from its bytes and from their hex image.
TEST(SharpByteCodecs, TheHexImageIsTheBinaryRecordWrittenOut)
{
    // The fields lie end to end over twelve bytes, except that the last byte is shared. Its 31 is
    // 0011 0001: bits 4 to 6 give Kind 3 and bit 0 gives Taxed.
    static constexpr FieldSpec fields[] = {
        field::Number("Number", 0, 2),
        field::Signed("Amount", 2, 3),
        field::Hex("Code", 5, 2),
        field::Text("Name", 7, 4),
        field::Bits("Kind", 11, 1, 4, 3),
        field::Flag("Taxed", 11, 1, 0),
    };
    static constexpr RecordLayout layout{fields, {}, 12};
    const QByteArray bytes = fromHexText("0123" "12345d" "012c" "41fd42ff" "31");
    RecordRow fromBytes(layout), fromImage(layout);
    // Starting the record at byte 3 proves that the origin is added to each declared position.
    DecodeFields(layout, SharpBinaryCodec::at(3), byteBlock(bytes, 3), 0, fromBytes);
    // Two filler characters precede the image, so Amount, declared at byte 2, starts at character
    // 2 + 2 * 2 = 6. Upper case is required: the character codec takes "D" for a negative sign but
    // not "d", and its text reader does not fold case.
    DecodeFields(layout, sharp::SharpHexImageCodec::at(2), "xx" + bytes.toHex().toUpper(), 0, fromImage);
    EXPECT_EQ(fromBytes.toString(), QStringLiteral("Number=123, Amount=-12345, Code=300, Name=\"A~B`\", Kind=3, Taxed=true"));
    // Compares the decoded rows, so a difference in either codec shows even where the expected
    // string above matches.
    EXPECT_TRUE(fromBytes == fromImage) << fromImage.toString().toStdString();

    // The buffer must have its full length beforehand, as the writers refuse positions past its
    // end: 2 filler characters plus 12 bytes at 2 characters each.
    QByteArray image = "xx" + QByteArray(24, '0');
    EncodeFields(layout, sharp::SharpHexImageCodec::at(2), fromBytes, image, 0);
    EXPECT_EQ(image.mid(2), QByteArray("0123" "12345D" "012C" "41FD42FF" "31"));   // ASCII writes "D"
    QByteArray block = byteBlock({});
    // The same row now goes to bytes. The Amount's sign nibble was D in the input and comes back
    // as 1, which the reader also takes as negative.
    EncodeFields(layout, SharpBinaryCodec::at(0), fromBytes, block, 0);
    EXPECT_EQ(block.left(12).toHex(), QByteArray("0123" "123451" "012c" "41fd42ff" "31"));   // binary writes 1
}

} // namespace
