#include "tools/simulator/simulatorcore.h"

#include "platform/line/memoryline.h"
#include "platform/line/ticktimer.h"
#include "tools/simulator/echodialect.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace platform;
using sim::EchoDialect;

namespace {

const QByteArray ACK(1, EchoDialect::ACK), NAK(1, EchoDialect::NAK), EOT(1, EchoDialect::EOT);

QByteArray frame(const QByteArray& payload)
{
    return EchoDialect::frame(payload);
}

// The echo register on the device end of an in-memory line; the PC end cuts what comes
// back into acknowledgements and frames.
struct SimRig {
    FakeClock clock;
    MemoryLinePair pair;
    sim::SimulatorCore core;
    PacketReader pc{pair.host(), clock};
    QList<QByteArray> replies;

    explicit SimRig(sim::FaultPlan faults = {}, sim::Fixture fixture = {})
        : core(std::make_unique<EchoDialect>(), std::move(fixture), faults, clock)
    {
        pair.host().open();
        core.serve(pair.device());
        EchoDialect::watchReplies(pc, [this](const QByteArray& bytes) { replies << bytes; });
    }

    void send(const QByteArray& bytes)
    {
        pair.host().write(bytes);
        for (int round = 0; round < 3; ++round) { // replies, then a drop queued after them
            pair.flush();
            QCoreApplication::sendPostedEvents();
        }
    }
};

} // namespace

TEST(EchoRegister, AnswersAndCommitsItsFaults)
{
    QByteArray corruptedEcho = frame("A");
    corruptedEcho[1] = 'A' ^ 0x01;
    QByteArray badCheck = frame("A");
    badCheck[3] = static_cast<char>(badCheck[3] ^ 0x7F);

    struct Case {
        const char* name;
        sim::FaultPlan faults;
        QList<QByteArray> requests;
        QList<QByteArray> expected;
        bool connectedAfter = true;
    };
    const Case cases[] = {
        {"echo", {}, {frame("HELLO")}, {ACK, frame("HELLO")}},
        {"fixture blocks", {}, {frame("GET Z1")}, {ACK, frame("Z one"), frame("Z two"), EOT}},
        {"unknown list is empty", {}, {frame("GET X")}, {ACK, EOT}},
        {"bad check", {}, {badCheck, frame("B")}, {NAK, ACK, frame("B")}},
        {"refuse twice", {.naks = 2}, {frame("A"), frame("A"), frame("A")}, {NAK, NAK, ACK, frame("A")}},
        {"silent for one reply",
         {.silentFromReply = 2, .silentReplies = 1},
         {frame("A"), frame("B")},
         {ACK, ACK, frame("B")}},
        {"silent for good", {.silentFromReply = 2}, {frame("A"), frame("B")}, {ACK}},
        {"corrupt a byte", {.corruptReply = 2, .corruptOffset = 1}, {frame("A")}, {ACK, corruptedEcho}},
        {"drop the line", {.dropAfterReply = 1}, {frame("A"), frame("B")}, {ACK}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Fixture fixture;
        fixture.setBlocks("Z1", {"Z one", "Z two"});
        SimRig rig(c.faults, fixture);
        for (const QByteArray& request : c.requests)
            rig.send(request);
        EXPECT_EQ(rig.replies, c.expected);
        EXPECT_EQ(rig.core.connected(), c.connectedAfter);
    }
}

TEST(EchoRegister, StoresWhatThePcSends)
{
    SimRig rig;
    rig.send(frame("PUT PLU 0001 Apples 1.99"));
    rig.send(frame("PUT PLU 0002 Pears"));
    EXPECT_EQ(rig.replies, (QList<QByteArray>{ACK, ACK}));
    EXPECT_EQ(rig.core.fixture().stored("PLU"), (QList<QByteArray>{"0001 Apples 1.99", "0002 Pears"}));
}

TEST(EchoRegister, FramesCheckThemselves)
{
    EXPECT_EQ(frame("AB"), QByteArray("\x02" "AB" "\x03" "\x00", 5)); // 'A' ^ 'B' ^ ETX = 0
    EXPECT_EQ(EchoDialect::payloadOf(frame("AB")), QByteArray("AB"));
    QByteArray bad = frame("AB");
    bad[2] = 'C';
    EXPECT_FALSE(EchoDialect::payloadOf(bad));
    EXPECT_FALSE(EchoDialect::payloadOf("\x02\x03"));
}
