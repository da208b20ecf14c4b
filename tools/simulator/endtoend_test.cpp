// The PC's real lines against the simulator: a serial port on a pseudo-terminal and a TCP
// connection on localhost, at scaled ticks.
#include "platform/clock/scopedtickspeed.h"
#include "platform/line/packetreader.h"
#include "platform/line/serialline.h"
#include "platform/line/tcpline.h"
#include "tools/simulator/echodialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using sim::EchoDialect;

namespace {

const QByteArray kAck(1, EchoDialect::ACK), kEot(1, EchoDialect::EOT);
constexpr int kWaitMs = 20000;   // upper bound only; the tests end as soon as the condition holds

// What comes back on the PC's line, cut into acknowledgements and frames.
struct PcSide {
    Line& line;
    PacketReader reader{line};
    QList<QByteArray> replies;
    QStringList log;
    bool hungUp = false;

    explicit PcSide(Line& pcLine) : line(pcLine)
    {
        EchoDialect::watchReplies(reader, [this](const QByteArray& bytes) { replies << bytes; });
        QObject::connect(&line, &Line::logEntry, [this](const QString& text) { log << text; });
        QObject::connect(&line, &Line::hungUp, [this] { hungUp = true; });
    }

    QList<QByteArray> ask(const QByteArray& payload, qsizetype count)
    {
        replies.clear();
        EXPECT_TRUE(line.write(EchoDialect::frame(payload)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return replies.size() >= count; }, kWaitMs));
        return replies;
    }
};

sim::Fixture reportFixture()
{
    sim::Fixture fixture;
    fixture.setBlocks("R1", {"ONE", "TWO"});
    return fixture;
}

} // namespace

TEST(EndToEnd, SerialPortOnAPseudoTerminal)
{
    ScopedTickSpeed speed(50);
    sim::SimulatorCore core(std::make_unique<EchoDialect>(), reportFixture());
    SerialLine line(core.openPty());
    PcSide pc(line);

    // A Sharp module asks for 7 data bits and odd parity, which no pty carries.
    ASSERT_TRUE(line.setFormat({9600, 7, Parity::Odd, 1}));
    line.open();
    ASSERT_TRUE(line.isOpen());
    EXPECT_TRUE(line.isPseudoTerminal());
    EXPECT_EQ(line.format(), (LineFormat{9600, 8, Parity::None, 1}));
    EXPECT_TRUE(pc.log.join('\n').contains("A pseudo-terminal cannot carry 9600 7O1")) << pc.log.join('\n').toStdString();
    EXPECT_EQ(line.modemSignals(), ModemSignals{}); // unknown, which counts as on

    EXPECT_EQ(pc.ask("GET R1", 4), (QList<QByteArray>{kAck, EchoDialect::frame("ONE"), EchoDialect::frame("TWO"), kEot}));

    line.close(); // the program may close and reopen its port
    line.open();
    ASSERT_TRUE(line.isOpen());
    EXPECT_EQ(pc.ask("HI", 2), (QList<QByteArray>{kAck, EchoDialect::frame("HI")}));

    core.stop(); // the register goes away: a hang-up, and no busy loop on the dead pty
    EXPECT_TRUE(QTest::qWaitFor([&] { return pc.hungUp; }, kWaitMs));
    EXPECT_FALSE(line.isOpen());
}

TEST(EndToEnd, TcpConnectionOnLocalhost)
{
    ScopedTickSpeed speed(50);
    sim::SimulatorCore core(std::make_unique<EchoDialect>(), reportFixture(), {.dropAfterReply = 4});
    TcpLine line("127.0.0.1", core.listenTcp(), 100);
    PcSide pc(line);
    int opened = 0;
    QObject::connect(&line, &Line::opened, [&] { ++opened; });

    line.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, kWaitMs));
    EXPECT_EQ(pc.ask("GET R1", 4), (QList<QByteArray>{kAck, EchoDialect::frame("ONE"), EchoDialect::frame("TWO"), kEot}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pc.hungUp; }, kWaitMs)); // dropped after the fourth reply
    EXPECT_FALSE(line.isOpen());

    line.open(); // a new connection is served afresh
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == 2; }, kWaitMs));
    EXPECT_EQ(pc.ask("HI", 2), (QList<QByteArray>{kAck, EchoDialect::frame("HI")}));
}
