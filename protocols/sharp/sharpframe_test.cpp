// Golden bytes of the Sharp serial frames.
#include "protocols/sharp/sharpframe.h"

#include <gtest/gtest.h>

using namespace sharp;

namespace {

// Narrows each int to one byte, so control codes and character literals can share one list.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

TEST(SharpFrame, CheckCharacters)
{
    // The "\x80" row also needs bytes summed as unsigned: a signed char would add -128.
    const struct { QByteArray text; const char* check; } cases[] = {
        {"A", "3F"},                   // s = 65 < 128: not the plain two's complement
        {"abc", "DA"},                 // s = 294
        {"\x80", "80"},                // s = 128: k = 8
        {"0/20-00/", "83"},            // s = 381: k = 9, 512 - 381 = 131
        {QByteArray(100, 'z'), "58"},  // s = 12200: k = 14, 16384 - 12200 = 4184, low byte 0x58
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharpBlockChecksum(c.text), c.check) << c.text.constData();
    EXPECT_TRUE(SharpBlockChecksum("").isEmpty());
}

TEST(SharpFrame, CommandFramesWriteFieldsUpToTheLastNonEmptyOne)
{
    EXPECT_EQ(commandFrame(0, "20", "00"), STX + QByteArray("0/20-00/") + SharpBlockChecksum("0/20-00/") + CR);
    // The two empty fields between A and B keep their slashes, so B stays in fourth place; the
    // empty fifth adds none.
    const QByteArray text = "3/99-01/A///B/";
    EXPECT_EQ(commandFrame(3, "99", "01", {"A", "", "", "B", ""}), STX + text + SharpBlockChecksum(text) + CR);
    EXPECT_EQ(commandFrame(13, "10", "02", {"X"}).mid(1, 2), "3/");   // one digit only
}

TEST(SharpFrame, LogOnFrameForMachineSeven)
{
    const auto frame = logOnFrame(7);
    ASSERT_TRUE(frame);
    // EOT EOT EOT "000007" ENQ sums to 312: k = 9, 512 - 312 = 200 = C8.
    EXPECT_EQ(*frame, bytes({0x02, 0x04, 0x04, 0x04, '0', '0', '0', '0', '0', '7', 0x05, 'C', '8', 0x0D}));
    // STX, three EOT, six digits, ENQ, two check characters and CR.
    EXPECT_EQ(frame->size(), 14);
    // The smallest number that needs seven digits.
    EXPECT_FALSE(logOnFrame(1000000));
}

TEST(SharpFrame, ReceivedBlocksAreCheckedBeforeTheyAreTrusted)
{
    const QByteArray good = dataBlock("1/20-00/REPORT/");
    auto block = parseBlock(good);
    EXPECT_EQ(block.status, ReceivedBlock::Status::Good);
    EXPECT_EQ(block.body, "1/20-00/REPORT/");

    QByteArray lower = good;
    const QByteArray check = SharpBlockChecksum("1/20-00/REPORT/");
    lower.replace(lower.size() - 3, 2, check.toLower());
    if (check != check.toLower()) {
        EXPECT_EQ(parseBlock(lower).status, ReceivedBlock::Status::BadCheck);
    }

    // Index 3 is the "2" of the command; flipping its low bit makes it "3". The byte sum goes from
    // 905 to 906, so the check would have to be 76 while the packet still carries 77.
    QByteArray flipped = good;
    flipped[3] = flipped[3] ^ 0x01;
    EXPECT_EQ(parseBlock(flipped).status, ReceivedBlock::Status::BadCheck);

    // One packet for each way to be refused: four bytes, one under the minimum; no STX in front;
    // and 4096 text bytes that framing brings to 4100, over the buffer size. The first literal is
    // split because the hex escape would otherwise take in the A and B.
    for (const QByteArray& bad : {QByteArray("\x02" "AB\r"), QByteArray("X1/AB\r"),
                                  dataBlock(QByteArray(kMaxBlockSize, 'x'))}) {
        const auto r = parseBlock(bad);
        EXPECT_EQ(r.status, ReceivedBlock::Status::Malformed);
        EXPECT_FALSE(r.problem.isEmpty());
    }
}

}  // namespace
