/*
 * Tests the byte form of a WindowMessage by encoding messages, passing the bytes to takeFrames and
 * comparing what comes out. takeFrames works on the caller's buffer and list: it removes the bytes
 * of whole frames, appends their messages, and returns false when it meets bytes that are no
 * frame. The offsets checked here give a frame of 24 bytes: a mark of 4, a number of 4 and two
 * values of 8.
 */
#include "platform/ipc/windowmessage.h"

#include <gtest/gtest.h>

#include <limits>

using platform::WindowMessage;
namespace wireframe = platform::wireframe;

TEST(WindowMessageFrame, RoundTripKeepsEveryValue)
{
    const WindowMessage cases[] = {
        {0x464, 0, 0},
        {0x48C, 3, 17},
        {0x482, 46368, 0},   // a whole OLE day number
        {0xFFFFFFFFu, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
        {0x4C3, -1, -2},
    };
    for (const WindowMessage& m : cases) {
        QByteArray buffer = wireframe::encode(m);
        ASSERT_EQ(buffer.size(), wireframe::kFrameSize);
        QList<WindowMessage> out;
        EXPECT_TRUE(wireframe::takeFrames(buffer, out));
        // Has to end the test on an empty list, because first() below needs an element.
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out.first(), m);
        EXPECT_TRUE(buffer.isEmpty());
    }
}

TEST(WindowMessageFrame, IsLittleEndianWithItsMark)
{
    const QByteArray frame = wireframe::encode(WindowMessage{0x48C, 0x0102, -1});
    EXPECT_EQ(frame.left(4), QByteArray("NVWM"));
    EXPECT_EQ(frame.mid(4, 4), QByteArray::fromHex("8c040000"));
    EXPECT_EQ(frame.mid(8, 8), QByteArray::fromHex("0201000000000000"));
    EXPECT_EQ(frame.mid(16, 8), QByteArray::fromHex("ffffffffffffffff"));
}

TEST(WindowMessageFrame, PartialFramesWaitForTheRest)
{
    const QByteArray two = wireframe::encode({1, 2, 3}) + wireframe::encode({4, 5, 6});
    QByteArray buffer = two.left(30);   // one frame and a bit
    QList<WindowMessage> out;
    EXPECT_TRUE(wireframe::takeFrames(buffer, out));
    EXPECT_EQ(out.size(), 1);
    // 30 bytes less one frame of 24 leave 6, which must stay in the buffer for the next call.
    EXPECT_EQ(buffer.size(), 6);
    buffer += two.mid(30);
    EXPECT_TRUE(wireframe::takeFrames(buffer, out));
    // The list is not cleared between the calls, so the second message joins the first.
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.at(1), (WindowMessage{4, 5, 6}));
}

TEST(WindowMessageFrame, ForeignBytesStopTheStream)
{
    // The foreign bytes are exactly one frame long, so their length cannot give them away.
    QByteArray buffer = wireframe::encode({1, 2, 3}) + QByteArray(24, 'x') + wireframe::encode({4, 5, 6});
    QList<WindowMessage> out;
    EXPECT_FALSE(wireframe::takeFrames(buffer, out));
    ASSERT_EQ(out.size(), 1);   // what came before is still good
    EXPECT_EQ(out.first(), (WindowMessage{1, 2, 3}));
}
