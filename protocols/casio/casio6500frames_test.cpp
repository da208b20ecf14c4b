// The Casio 6500's frames: each fixed frame byte for byte as the register's documentation
// lists it, what the PC makes of the register's frames, and frames cut out of a stream with
// stray bytes, split reads and impossible lengths.
#include "protocols/casio/casio6500frames.h"

#include <gtest/gtest.h>

namespace casio6500framestest {

using namespace casio6500;

// Characters that are not hex digits are skipped by fromHex, so a typo here gives shorter bytes,
// not an error.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Stops at the first zero byte, which is why the zeros inside a frame are written with hex().
QByteArray text(const char* s)
{
    return QByteArray(s);
}


// Each frame is compared whole, so a wrong length or check byte fails as surely as a wrong
// payload.
TEST(Casio6500Frames, FixedFramesAreTheDocumentedBytes)
{
    // The length counts the check byte: the enquiry's 04 covers 04 00 01 and 57, and 57 is the XOR
    // of AA FD 01 04 00 04 00 01. Between block requests only the sequence and the check change:
    // going from 03 to 04 turns D9 into D9 ^ 03 ^ 04 = DE.
    const struct {
        const char* name;
        Frame frame;
        QByteArray bytes;
    } cases[] = {
        {"enquiry", Enquiry(), hex("AAFD01040004000157")},
        {"file request", FileRequest(),
         hex("AAFD011B000400021500090081") + text("n:*:FILE0004   :") + hex("003AB0")},
        {"data request", DataRequest(),
         hex("AAFD0131000400022B00020081") + text("c:D:*:") + hex("01000000") + hex("3A") + hex("FFFFFFFF") + hex("3A")
             + hex("81") + hex("3A") + hex("01") + hex("3A") + text("FILE0004   :") + hex("0000") + hex("3A") + hex("2D00")
             + hex("3A") + hex("AF00") + hex("E5")},
        {"first block request", BlockRequest(0), hex("AAFD0109000400030300030081D9")},
        {"block request 1", BlockRequest(1), hex("AAFD0109000400040300030081DE")},
        {"block request 2", BlockRequest(2), hex("AAFD0109000400050300030081DF")},
        {"block request 3", BlockRequest(3), hex("AAFD0109000400060300030081DC")},
        {"block request 4", BlockRequest(4), hex("AAFD0109000400070300030081DD")},
        {"block request 5", BlockRequest(5), hex("AAFD0109000400080300030081D2")},
        {"block request 6", BlockRequest(6), hex("AAFD0109000400090300030081D3")},
        {"closing frame", ClosingFrame(), hex("AAFD010B0004000A05000400810000D3")},
    };
    // Spaced hex strings make a mismatch readable byte by byte in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(c.frame.bytes().toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString()) << c.name;
}

TEST(Casio6500Frames, RegisterFramesAreAcknowledgementsBlocksOrMalformed)
{
    using Kind = Received::Kind;
    // Only the start; the helper below appends the length, low byte first, so that it agrees with
    // each body.
    const QByteArray header = hex("AAFD01");
    auto classify = [&](const QByteArray& body) {
        QByteArray h = header;
        h.append(char(body.size() & 0xFF));
        h.append(char(body.size() >> 8));
        return Received::classify(h, body);
    };
    // 04 00 07, inner length 5, command 03 00, 81, data "AB"; check = XOR of every byte before
    const QByteArray block = hex("04000705000300814142");
    // The 0x0B is the length: ten bytes of `block` plus the check byte. The XOR comes to DA.
    const quint8 blockCheck = 0xAA ^ 0xFD ^ 0x01 ^ 0x0B ^ 0x00 ^ 0x04 ^ 0x00 ^ 0x07 ^ 0x05 ^ 0x00 ^ 0x03 ^ 0x00 ^ 0x81
                              ^ 0x41 ^ 0x42;
    // Nine bytes are an acknowledgement by length alone, so the shortest block has ten: eight in
    // front, one of data and the check. Eight bytes miss both rules and are malformed.
    const struct {
        const char* name;
        QByteArray body;
        Kind kind;
        bool checkGood;
        QByteArray data;
    } cases[] = {
        {"9 bytes, whatever they hold", hex("0400070300030081FF"), Kind::Ack, false, {}},
        {"5 bytes", hex("040002AB00"), Kind::Ack, false, {}},
        {"sequence 2, longer", hex("0400020500030081414200"), Kind::Ack, false, {}},
        {"a block", block + QByteArray(1, char(blockCheck)), Kind::Block, true, "AB"},
        {"a block with a bad check", block + QByteArray(1, char(blockCheck ^ 1)), Kind::Block, false, "AB"},
        // told by length and sequence alone: the eight bytes before the data may hold anything
        {"inner length disagreeing", hex("04000709000300814142") + hex("00"), Kind::Block, false, "AB"},
        {"no 04 00 in front", hex("05000705000300814142") + hex("00"), Kind::Block, false, "AB"},
        {"no 0x81 before the data", hex("040007050003007F4142") + hex("00"), Kind::Block, false, "AB"},
        {"one data byte", hex("040007040003008141") + hex("00"), Kind::Block, false, "A"},
        {"no data byte", hex("0400070300030081"), Kind::Malformed, false, {}},
        {"6 bytes", hex("040007030000"), Kind::Malformed, false, {}},
        {"1 byte", hex("00"), Kind::Malformed, false, {}},
    };
    for (const auto& c : cases) {
        const Received r = classify(c.body);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        // The check, data and sequence are compared for blocks only; in the other rows those
        // columns are filler. Every block row carries sequence 07.
        if (c.kind == Kind::Block) {
            EXPECT_EQ(r.checkGood, c.checkGood) << c.name;
            EXPECT_EQ(r.data, c.data) << c.name;
            EXPECT_EQ(r.sequence, 7) << c.name;
        }
    }
}

TEST(Casio6500Frames, TheAssemblerFindsEveryFrameWhateverComesBetween)
{
    const QByteArray enq = hex("AAFD01040004000157");
    const QByteArray req = hex("AAFD0109000400030300030081D9");
    struct Case {
        const char* name;
        QList<QByteArray> reads;
        int frames;
        int dropped;
        QByteArray first;
    };
    // Dropped bytes are counted by hand: 00 AA 13 and the lone FD make 4, though AA and FD each
    // look like part of a start. In the cut start only 55 is dropped, as AA has to be held for the
    // next read. The length 01 10 is 0x1001 = 4,097, one over the limit, and all five bytes of
    // each false start are dropped.
    const Case cases[] = {
        {"one read", {enq + req}, 2, 0, enq},
        {"byte by byte", [&] {
             // One read per byte, so the start, the length and the body are each split at every
             // possible place.
             QList<QByteArray> r;
             for (char c : enq + req)
                 r << QByteArray(1, c);
             return r;
         }(), 2, 0, enq},
        {"stray bytes before and between", {hex("00AA13") + enq + hex("FD") + req}, 2, 4, enq},
        {"a start cut between reads", {hex("55AA"), hex("FD01040004000157")}, 1, 1, enq},
        {"a false start with an impossible length", {hex("AAFD010000") + enq}, 1, 5, enq},
        {"a length over 4,096", {hex("AAFD010110") + req}, 1, 5, req},
    };
    // A new assembler for each case, as held bytes and the dropped count carry over between feeds.
    for (const Case& c : cases) {
        FrameAssembler a;
        QList<FrameAssembler::Cut> cuts;
        for (const QByteArray& r : c.reads)
            cuts += a.feed(r);
        // ASSERT, not EXPECT: the next line calls first(), which must not be called on an empty
        // list.
        ASSERT_EQ(cuts.size(), c.frames) << c.name;
        EXPECT_EQ(cuts.first().header + cuts.first().body, c.first) << c.name;
        EXPECT_EQ(a.dropped(), c.dropped) << c.name;
        EXPECT_FALSE(a.partial()) << c.name;
    }
}

TEST(Casio6500Frames, AFrameWaitsForItsLastByte)
{
    FrameAssembler a;
    const QByteArray req = hex("AAFD0109000400030300030081D9");
    // The frame has 14 bytes, so the first 13 lack only the check byte.
    EXPECT_TRUE(a.feed(req.left(13)).isEmpty());
    EXPECT_TRUE(a.partial());
    const auto cuts = a.feed(req.mid(13));
    ASSERT_EQ(cuts.size(), 1);
    // The cut falls behind the length: five header bytes, then a body that keeps its check byte,
    // the split classify() takes.
    EXPECT_EQ(cuts[0].header, hex("AAFD010900"));
    EXPECT_EQ(cuts[0].body, hex("0400030300030081D9"));
}

}  // namespace casio6500framestest
