// Golden bytes of the Sharp TCP/IP frames (worked by hand from the frame rules) and the
// assembler that cuts a byte stream into them.
#include "protocols/sharp/sharptcpframe.h"

#include <gtest/gtest.h>

using namespace sharp::tcp;

namespace {

// Takes the bytes as hex text, so that a frame can be read against its layout: "0004 72 00 81 00
// F7" is length, address, sequence, type, code and check byte.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

TEST(SharpTcpFrame, CheckByteWrapsWhenTheSumPasses255)
{
    // The formula takes the sum's quotient by 255 away from its remainder, so the cases cover a
    // quotient of 0, one where the remainder is 0 and the result must wrap to 0xFF, and quotients
    // of 1 and 3.
    const struct { QByteArray bytes; quint8 check; } cases[] = {
        {hex("000472008100"), 0xF7},        // s = 247
        {QByteArray(1, char(255)), 0xFF},   // s = 255: 0 - 1
        {hex("ff2d"), 0x2C},                // s = 300: 45 - 1
        {hex("ffffff"), 0xFD},              // s = 765: 0 - 3
    };
    for (const auto& c : cases)
        EXPECT_EQ(checksum(c.bytes), c.check) << c.bytes.toHex().constData();
}

TEST(SharpTcpFrame, GoldenFramesForAddress114)
{
    const quint8 a = *addressOctet("192.168.1.114");
    EXPECT_EQ(emptyAck(a, 0), hex("00047200810" "0F7"));
    // The length follows from the body: "/99-00/" is 7 bytes, so L is 11 (0x0B) and the frame 14
    // bytes. The third case shows that empty fields between filled ones keep their "/", or the
    // last field would move to another position.
    const struct { sharp::Request request; const char* bytes; } cases[] = {
        {sharp::tcpStatusRequest(), "000B720000002F39392D30302FDA"},
        {{"20", "00", {"01"}, {}}, "000E720000002F32302D30302F30312F5D"},
        {{"20", "00", {"11", "", "", "F4000800100000000000"}, {}},
         "0025720000002F32302D30302F31312F2F2F46343030303830303130303030303030303030302FE5"},
        {sharp::tcpProgramRjeRequest("4100"), "0016720000002F33312D30302F343130302F2F2F2F30302FE7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandFrame(a, 0, c.request).toHex().toUpper(), c.bytes);
    EXPECT_EQ(emptyAck(*addressOctet("10.0.0.300"), 0), hex("00042C008100B1"));   // 300 mod 256
}

TEST(SharpTcpFrame, AddressOctetNeedsANumberAfterTheLastPoint)
{
    EXPECT_EQ(addressOctet("10.0.0.7"), 7);
    // 256 gives the octet 0, which must stay distinct from no octet at all; hence the optional.
    EXPECT_EQ(addressOctet("10.0.0.256"), 0);
    for (const char* bad : {"10.0.0.", "10.0.0.x", "", "10.0.0.-1", "10.0.0.1e"})
        EXPECT_FALSE(addressOctet(bad).has_value()) << bad;
}

// Every frame the assembler gives out, faults as "!".
QStringList drain(FrameAssembler& a)
{
    QStringList out;
    // Faults do not stop the loop, so each of them must use up bytes or it would never end. The
    // type is printed in hex without a leading zero: 0x04 gives "4:", 'D' gives "44:".
    while (const auto r = a.next())
        out << (r->frame ? QString::number(r->frame->type, 16) + ":" + QString::fromLatin1(r->frame->body.toHex()) : "!" + r->fault);
    return out;
}

TEST(SharpTcpFrameAssembler, FramesSplitAtEveryByteOrJoinedComeOutWhole)
{
    const QByteArray nakBusy = hex("0004720082" "01F9");
    const QByteArray data = frame(0x72, 1, MoreData, hex("0000000141"));
    const QByteArray last = frame(0x72, 2, LastData, hex("0000000142"));
    const QByteArray stream = nakBusy + data + last;
    const QStringList whole{"82:", "4:0000000141", "44:0000000142"};
    // The stream is 7 + 12 + 12 = 31 bytes and is cut at 1 to 30: cut 1 splits a length field, cut
    // 7 falls between two frames.
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        FrameAssembler a;
        a.push(QByteArrayView(stream).first(cut));
        QStringList got = drain(a);
        a.push(QByteArrayView(stream).sliced(cut));
        got += drain(a);
        EXPECT_EQ(got, whole) << "cut at " << cut;
    }
    FrameAssembler joined;
    joined.push(stream);
    EXPECT_EQ(drain(joined), whole);
    FrameAssembler oneByOne;
    QStringList got;
    for (char c : stream) {
        oneByOne.push(QByteArrayView(&c, 1));
        got += drain(oneByOne);
    }
    EXPECT_EQ(got, whole);
    // the NAK-end frame's byte 5 is the register's error code
    FrameAssembler a;
    a.push(nakBusy);
    EXPECT_EQ(a.next()->frame->code, 1);
}

TEST(SharpTcpFrameAssembler, LengthsThatCannotBeFramedAreRefused)
{
    // The first case has a right check byte (3 + 0x72 + 0x81 = 0xF6), so its length alone refuses
    // it. A body of 4,090 bytes makes L 4,094 and the frame 4,097, one past the block. The junk is
    // refused without waiting for the 65,538 bytes its length announces.
    const struct { const char* what; QByteArray bytes; const char* fault; } cases[] = {
        {"L 3", hex("0003720081F6"), "length 3"},
        {"data L 7", frame(0x72, 0, MoreData, hex("000000")), "too short"},
        {"4,097 bytes", frame(0x72, 0, MoreData, QByteArray(4097 - 7, 'x')), "length 4094"},
        {"bad check", hex("000472008100F8"), "check byte"},
        {"junk", QByteArray("\xFF\xFFjunk", 6), "length 65535"},
    };
    for (const auto& c : cases) {
        FrameAssembler a;
        a.push(c.bytes);
        const auto r = a.next();
        ASSERT_TRUE(r.has_value()) << c.what;
        EXPECT_FALSE(r->frame.has_value()) << c.what;
        EXPECT_TRUE(r->fault.contains(QLatin1String(c.fault))) << c.what << ": " << r->fault.toStdString();
    }
    // the largest frame that fits a block passes; after a frame refused alone the next comes
    FrameAssembler a;
    a.push(frame(0x72, 0, FirstOfMany, QByteArray(4096 - 7, 'x')) + hex("000472008100F8") + emptyAck(0x72, 3));
    EXPECT_EQ(a.next()->frame->body.size(), 4096 - 7);
    EXPECT_FALSE(a.next()->frame.has_value());
    EXPECT_EQ(a.next()->frame->seq, 3);
    EXPECT_FALSE(a.next().has_value());
    EXPECT_EQ(a.held(), 0);
}

TEST(SharpTcpFrameAssembler, ABurstKeepsItsOrder)
{
    FrameAssembler a;
    QByteArray burst;
    const quint8 types[] = {FirstData, MoreData, MoreData, LastData};
    // Each body is four bytes of head and one letter, so L is 9 and data() must give back the
    // letter alone.
    for (int seq = 0; seq < 4; ++seq)
        burst += frame(0x72, quint8(seq), types[seq], QByteArray(4, '\0') + char('a' + seq));
    a.push(burst);
    for (int seq = 0; seq < 4; ++seq) {
        const auto r = a.next();
        ASSERT_TRUE(r && r->frame);
        EXPECT_EQ(r->frame->seq, seq);
        EXPECT_EQ(r->frame->type, types[seq]);
        EXPECT_EQ(r->frame->data(), QByteArray(1, char('a' + seq)));
    }
}

}  // namespace
