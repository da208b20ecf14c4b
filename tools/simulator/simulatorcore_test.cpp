/*
 * Drives the simulator core over in-memory lines and a fake clock, so time passes only when a test
 * advances it. The echo tests share a rig that plays the PC: a test sends requests, the rig
 * carries bytes both ways and collects the replies, and the test compares the whole list. The
 * modem test builds its own chain instead, because a dialling modem line sits between the packet
 * reader and the port.
 */
#include "tools/simulator/simulatorcore.h"

#include "platform/line/memoryline.h"
#include "platform/line/modemline.h"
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
    // The order of these members matters: they are destroyed in reverse, so the core goes before
    // the pair whose device end it serves, and the clock handed to core and reader outlives both.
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
        // Each round delivers written bytes and then runs queued Qt events, so work posted in one
        // round is carried on by the next before the test looks at the result.
        for (int round = 0; round < 3; ++round) { // replies, then a drop queued after them
            pair.flush();
            QCoreApplication::sendPostedEvents();
        }
    }
};

} // namespace

TEST(EchoRegister, AnswersAndCommitsItsFaults)
{
    // The frame of "A" is STX, 'A', ETX and the check, so index 1 is the payload and index 3 the
    // check. Flipping the low bit turns 0x41 into 0x40 while the check stays that of "A".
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
    // Replies are numbered one by one, acknowledgements included: for "A" the ACK is reply 1 and
    // the echo reply 2. Silence from reply 2 for one reply therefore withholds only that echo, and
    // "B" still gets replies 3 and 4.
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

TEST(EchoRegister, SplitsItsRepliesIntoPiecesOnDemand)
{
    SimRig rig({.splitBytes = 2});
    int writes = 0;
    // Counts raw deliveries beside the rig's reader, which joins the pieces and so would not show
    // the splitting.
    QObject::connect(&rig.pair.host(), &platform::Line::received, [&writes](const QByteArray&) { ++writes; });
    rig.send(frame("HELLO"));   // 8 bytes back: 4 pieces, after the acknowledgement
    EXPECT_EQ(rig.replies, (QList<QByteArray>{ACK, frame("HELLO")})) << "the PC puts them together";
    EXPECT_EQ(writes, 5);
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
    // With 'C' the check would be 0x41 ^ 0x43 ^ 0x03 = 0x01, but the frame still carries 0x00.
    bad[2] = 'C';
    EXPECT_FALSE(EchoDialect::payloadOf(bad));
    // Too short to hold a check byte after ETX.
    EXPECT_FALSE(EchoDialect::payloadOf("\x02\x03"));
}

// The PC's modem line dials the register's modem: the answers come call by call, the
// register speaks only while a call is up, and the PC's escape ends the call.
TEST(RegisterModem, AnswersTheDiallerCallByCall)
{
    FakeClock clock;
    MemoryLinePair pair;
    pair.host().setControlLinesSupported(false);   // no DTR: the PC hangs up by "+++" and ATH0
    sim::SimulatorCore core(std::make_unique<EchoDialect>(), {}, {}, clock);
    core.setModem({"BUSY", "NO CARRIER", "CONNECT 9600"});
    core.serve(pair.device());
    ModemLine modem(pair.host(), QStringLiteral("555-0199"), {}, clock);
    QStringList outcomes;
    QList<QByteArray> replies;
    // A call that connects is noted as plain "CONNECT", without the speed in the modem's answer; a
    // failed one is noted by its reason.
    QObject::connect(&modem, &Line::opened, [&] { outcomes << "CONNECT"; });
    QObject::connect(&modem, &Line::openFailed, [&](OpenFailure, const QString& why) { outcomes << why; });
    PacketReader pc(modem, clock);
    EchoDialect::watchReplies(pc, [&](const QByteArray& bytes) { replies << bytes; });
    const auto run = [&](int ticks) { TickTimer::advance(clock, ticks); };

    for (int call = 0; call < 3; ++call) {
        modem.open();
        run(5);
    }
    EXPECT_EQ(outcomes, (QStringList{"BUSY", "NO CARRIER", "CONNECT"}));
    EXPECT_EQ(core.modemCalls(), 3);
    ASSERT_TRUE(modem.isOpen());
    modem.write(frame("HI"));
    run(2);
    EXPECT_EQ(replies, (QList<QByteArray>{ACK, frame("HI")}));

    modem.close();
    // The escape and hang-up are timed on the fake clock, so the port is free only after enough
    // ticks.
    run(200);
    EXPECT_FALSE(modem.isOpen());
    QByteArray raw;
    pair.host().open();   // the modem's port: back in command mode, the register is silent
    QObject::connect(&pair.host(), &Line::received, [&](const QByteArray& bytes) { raw += bytes; });
    pair.host().write(frame("HI"));
    run(2);
    EXPECT_EQ(raw, QByteArray()) << "no register without a call";
    pair.host().close();
    modem.open();   // the last answer repeats
    run(5);
    EXPECT_EQ(outcomes.last(), "CONNECT");
}
