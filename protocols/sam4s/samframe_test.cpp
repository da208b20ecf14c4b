// The Sam4s frame against the register's own bytes: doubling, the check, the request body,
// and received frames taken apart.
#include "protocols/sam4s/samframe.h"

#include <gtest/gtest.h>

using namespace sam4s;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

}  // namespace

TEST(Sam4sFrame, FramesAreTheRegistersBytes)
{
    EXPECT_EQ(crc16("123456789"), 0xBB3D);
    EXPECT_EQ(frame(hex("41")).toHex(' '), "10 02 41 10 03 70 51");
    // the body's DLE goes twice, the check is over the body as it was
    const QByteArray withDle = frame(hex("411042"));
    EXPECT_EQ(withDle.left(7).toHex(' '), "10 02 41 10 10 42 10");
    EXPECT_EQ(withDle.right(2), frame(hex("411042")).right(2));
    EXPECT_EQ(crc16(hex("41104203")), quint16(quint8(withDle[withDle.size() - 2]) | quint8(withDle.back()) << 8));
    // status check after a send, store 51: the check holds a 10 that is not doubled
    Request status{0xA0, hex("00"), 1, 0x24};
    EXPECT_EQ(frame(requestBody(status, storeAddress(51))).toHex(' '), "10 02 a0 00 00 00 51 01 24 10 03 10 45");
    // save Keyboard (file 16), store 1
    Request save{0xE0, hex("10"), 1, 1};
    EXPECT_EQ(frame(requestBody(save, storeAddress(1))).toHex(' '), "10 02 e0 10 10 00 00 01 01 01 10 03 0e 24");
    EXPECT_EQ(storeAddress(123456).toHex(' '), "12 34 56");
    EXPECT_EQ(storeAddress(7).toHex(' '), "00 00 07");
    EXPECT_THROW(storeAddress(1000000), std::range_error);
    EXPECT_THROW(bcdByte(160), std::range_error);
    EXPECT_EQ(control(ACK).toHex(' '), "10 06");
}

TEST(Sam4sFrame, ReceivedFramesAreUndoubledCheckedAndClassified)
{
    const ReceivedFrame block = parseFrame(frame(hex("1234" "01" "1010" "1003")));
    EXPECT_EQ(block.status, ReceivedFrame::Status::Good);
    EXPECT_EQ(block.blockNumber, 1234);
    EXPECT_FALSE(block.isStatus);
    EXPECT_EQ(block.block.toHex(' '), (hex("1002" "1234" "01" "1010" "1003" "1003") + frame(hex("1234" "01" "1010" "1003")).right(2)).toHex(' '));

    const ReceivedFrame status = parseFrame(hex("1002 0000 ff37 1003 6601"));
    EXPECT_EQ(status.status, ReceivedFrame::Status::Good) << status.computed;
    EXPECT_TRUE(status.isStatus);
    EXPECT_EQ(status.statusCode, '7');

    QByteArray bad = frame(hex("000101"));
    bad[3] = 0x02;
    EXPECT_EQ(parseFrame(bad).status, ReceivedFrame::Status::BadCheck);
    EXPECT_EQ(parseFrame(hex("1002 41 1003")).status, ReceivedFrame::Status::Malformed) << "too short";
    EXPECT_EQ(parseFrame(hex("1002 0001 10 41 1003 0000")).status, ReceivedFrame::Status::Malformed) << "a single DLE";
    EXPECT_EQ(parseFrame(QByteArray(kMaxFrame + 1, 'x')).status, ReceivedFrame::Status::Malformed);
}

// A report range names registers up to 159: the tens times 16 plus the units, so the byte
// passes 0x99. The frames' checks were worked bit by bit apart from this code.
TEST(Sam4sFrame, RegisterNumbersUpTo159GoAsTensTimes16PlusUnits)
{
    const struct {
        int number;
        quint8 byte;
    } numbers[] = {{0, 0x00}, {99, 0x99}, {100, 0xA0}, {109, 0xA9}, {150, 0xF0}, {159, 0xF9}};
    for (const auto& n : numbers)
        EXPECT_EQ(quint8(registerByte(n.number)), n.byte) << n.number;
    EXPECT_THROW(registerByte(160), std::range_error);
    EXPECT_THROW(registerByte(-1), std::range_error);

    const struct {
        int from, to;
        quint8 command;
        const char* frame;
    } reads[] = {
        // a Z read of file 49, store 1, registers 100 to 159
        {100, 159, 0xD1, "10 02 d1 31 00 00 01 a0 f9 10 03 ef dc"},
        // an X read of file 49, store 1, register 100 alone and register 159 alone
        {100, 100, 0xD0, "10 02 d0 31 00 00 01 a0 a0 10 03 14 40"},
        {159, 159, 0xD0, "10 02 d0 31 00 00 01 f9 f9 10 03 fe 03"},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.from);
        const Request read{r.command, hex("31"), quint8(registerByte(r.from)), quint8(registerByte(r.to))};
        EXPECT_EQ(frame(requestBody(read, storeAddress(1))).toHex(' '), QByteArray(r.frame));
    }
}
