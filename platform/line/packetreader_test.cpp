/*
 * Checks which packets, time-outs and log entries a PacketReader produces for given bytes, with an
 * in-memory line in place of a port. A test builds its own Rig, adds and enables packets, writes
 * bytes from the far end and compares what the handlers recorded in the rig. Enabling a packet
 * only posts a scan, so results may be looked at only after the rig has settled. Time-outs are
 * driven by ticks of the rig's clock, not by waiting.
 */
#include "platform/line/packetreader.h"

#include "platform/line/memoryline.h"
#include "platform/line/ticktimer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace platform;

namespace {

using Got = std::vector<std::pair<int, QByteArray>>;

// A reader on the PC's end of an in-memory line; the test plays the register's end.
struct Rig {
    // The reader is built from the clock and the pair, so both must be declared before it.
    // Destruction runs the other way round, so the reader goes while its line and clock still
    // exist.
    FakeClock clock;
    MemoryLinePair pair;
    PacketReader reader{pair.host(), clock};
    Got got;
    std::vector<int> timeouts;
    QStringList log;

    Rig()
    {
        pair.host().open();
        pair.device().open();
        QObject::connect(&pair.host(), &Line::logEntry, [this](const QString& text) { log << text; });
    }

    // The handlers need the id that reader.add() returns only after it has taken them, so they
    // share a heap cell that is filled in afterwards. Until then it holds -1, which would show up
    // in `got` or `timeouts` if a handler ran too early.
    int add(const PacketSpec& spec)
    {
        auto id = std::make_shared<int>(-1);
        *id = reader.add(
            spec, [this, id](const QByteArray& packet) { got.emplace_back(*id, packet); },
            [this, id] { timeouts.push_back(*id); });
        return *id;
    }

    // Settles after every write, so the pieces of a split packet reach the reader as separate
    // arrivals and not as one block.
    void send(const QByteArray& bytes)
    {
        pair.device().write(bytes);
        settle();
    }

    // The line's bytes go first and the posted scans second, so a scan sees the bytes just sent.
    // No event loop runs in these tests; without this call a scan that enable() posted would not
    // happen.
    void settle()
    {
        pair.flush();
        QCoreApplication::sendPostedEvents(); // scans that enable() scheduled
    }

    void tick(int ticks) { TickTimer::advance(clock, ticks); }
};

PacketSpec startEnd(QByteArray start, QByteArray end)
{
    PacketSpec spec;
    spec.start = std::move(start);
    spec.end = std::move(end);
    return spec;
}

// The size includes the start string: STX with size 4 takes STX and three more bytes.
PacketSpec startSize(QByteArray start, int size)
{
    PacketSpec spec;
    spec.start = std::move(start);
    spec.size = size;
    return spec;
}

PacketSpec startOnly(QByteArray start)
{
    PacketSpec spec;
    spec.start = std::move(start);
    return spec;
}

// This and the next two helpers change a copy and return it, so they can be nested around another
// helper and a spec shared by several tests stays as it was.
PacketSpec excluded(PacketSpec spec)
{
    spec.includeStrings = false;
    return spec;
}

PacketSpec automatic(PacketSpec spec)
{
    spec.autoEnable = true;
    return spec;
}

PacketSpec dleAware(PacketSpec spec)
{
    spec.dleStuffed = true;
    return spec;
}

struct MatchCase {
    const char* name;
    std::vector<PacketSpec> packets; // all enabled at the start
    std::vector<QByteArray> chunks;  // as the reads deliver them
    // Ids count from 0 in the order of `packets`, because every case gets a fresh reader.
    Got expected;
};

// Kept as separate arrays joined with +, because a hex escape takes in all hex digits after it:
// "\x02" followed by ABC in one literal would be read as a single escape.
const QByteArray STX("\x02"), ETX("\x03"), ACK("\x06"), NAK("\x15"), CR("\r"), DLE("\x10");

} // namespace

TEST(PacketReader, CutsPacketsAsTheirSpecsSay)
{
    const std::vector<MatchCase> cases = {
        {"start and end string, junk in front dropped",
         {startEnd(STX, CR)},
         {"zz" + STX + "ABC" + CR},
         {{0, STX + "ABC" + CR}}},
        {"bytes split across reads", {startEnd(STX, CR)}, {STX + "A", "B", "C" + CR}, {{0, STX + "ABC" + CR}}},
        {"end string split across reads", {startEnd(STX, DLE + ETX)}, {STX + "A" + DLE, ETX}, {{0, STX + "A" + DLE + ETX}}},
        {"wildcards in the start", {startEnd("??1D", CR)}, {"ab1", "Dxy" + CR}, {{0, "ab1Dxy" + CR}}},
        {"wildcards in the end", {startEnd(STX, ETX + "?")}, {STX + "AB" + ETX, "\x41"}, {{0, STX + "AB" + ETX + "\x41"}}},
        {"doubled DLE is data, not the end",
         {dleAware(startEnd(DLE + STX, DLE + ETX + "??"))},
         {DLE + STX + "A" + DLE, DLE + ETX + "B" + DLE + ETX, "CK"},
         {{0, DLE + STX + "A" + DLE + DLE + ETX + "B" + DLE + ETX + "CK"}}},
        {"fixed size counts the start string", {startSize(STX, 4)}, {STX + "AB", "CD"}, {{0, STX + "ABC"}}},
        {"any byte starts a sized packet", {startSize({}, 6)}, {"123", "4567"}, {{0, "123456"}}},
        {"start string alone", {startOnly(ACK)}, {NAK + ACK}, {{0, ACK}}},
        {"strings left out of the data", {excluded(startEnd(STX, ETX))}, {STX + "AB" + ETX}, {{0, "AB"}}},
        {"earliest start wins and owns its bytes",
         {startOnly(ACK), startEnd(STX, CR)},
         {STX + "A" + ACK + "B" + CR + ACK},
         {{1, STX + "A" + ACK + "B" + CR}, {0, ACK}}},
        {"longer start wins, even when it arrives in pieces",
         {startSize(DLE, 2), startOnly(DLE + ACK)},
         {DLE, ACK},
         {{1, DLE + ACK}}},
        {"auto-enabled packet fires on every match",
         {automatic(startOnly(ACK))},
         {ACK + ACK, ACK},
         {{0, ACK}, {0, ACK}, {0, ACK}}},
        {"one-shot packet fires once", {startOnly(ACK)}, {ACK + ACK}, {{0, ACK}}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        for (const PacketSpec& spec : c.packets)
            rig.reader.enable(rig.add(spec));
        for (const QByteArray& chunk : c.chunks)
            rig.send(chunk);
        // The whole list is compared, so a surplus packet or a wrong order fails too: the one-shot
        // case sends two ACKs and must yield exactly one entry.
        EXPECT_EQ(rig.got, c.expected);
    }
}

TEST(PacketReader, HoldsBytesUntilAPacketIsEnabledAndNeedsReEnabling)
{
    Rig rig;
    const int ack = rig.add(startOnly(ACK));
    rig.send(ACK);
    EXPECT_TRUE(rig.got.empty()); // nothing enabled yet: held, not lost
    rig.reader.enable(ack);
    rig.settle();
    ASSERT_EQ(rig.got, (Got{{ack, ACK}}));
    EXPECT_FALSE(rig.reader.isEnabled(ack));

    rig.send(ACK); // one-shot: stays disabled until the protocol asks again
    EXPECT_EQ(rig.got.size(), 1u);
    // No new byte is sent here: the ACK that arrived while the packet was disabled was held, and
    // enabling delivers it as the second packet.
    rig.reader.enable(ack);
    rig.settle();
    EXPECT_EQ(rig.got.size(), 2u);
}

TEST(PacketReader, SizeSetFromAHeaderReadsTheBody)
{
    Rig rig;
    PacketSpec body;
    // A placeholder, as add() refuses a packet without start, end or size. The header's handler
    // sets the real size before it enables the body.
    body.size = 1;
    const int bodyId = rig.add(body);
    PacketSpec header;
    header.size = 2;
    const int headerId = rig.reader.add(header, [&](const QByteArray& h) {
        // The cast keeps a length byte of 0x80 or more positive where char is signed; setSize()
        // throws on a negative size.
        rig.reader.setSize(bodyId, static_cast<uchar>(h[1]));
        rig.reader.enable(bodyId);
    });
    rig.reader.enable(headerId);
    // Four bytes: "H", the length 3, "A" and "B". The header takes two, "AB" is already held when
    // the body is enabled, and the next send completes it with "C". "Z" is left over because the
    // body is one-shot.
    rig.send(QByteArray("H\x03" "AB", 4));
    rig.send("CZ");
    EXPECT_EQ(rig.got, (Got{{bodyId, "ABC"}}));
}

// A stream its protocol frames itself: bytes go out as they come, never more than the limit.
TEST(PacketReader, AChunksPacketTakesWhateverIsHeld)
{
    Rig rig;
    PacketSpec stream;
    stream.chunks = true;
    stream.autoEnable = true;
    stream.maxLength = 4;
    const int id = rig.add(stream);
    rig.send("AB");
    // Eight bytes against a limit of 4 come out as two packets. For a chunks packet maxLength cuts
    // the stream; it does not drop the excess.
    rig.send("CDEFGH" "IJ");
    EXPECT_EQ(rig.got, (Got{{id, "AB"}, {id, "CDEF"}, {id, "GHIJ"}}));
    EXPECT_TRUE(rig.log.isEmpty()) << "nothing dropped";
}

TEST(PacketReader, TimeOuts)
{
    PacketSpec block = startEnd(STX, CR);
    block.timeoutTicks = 10;

    { // a packet whose end never comes loses its bytes and its enable
        Rig rig;
        const int id = rig.add(block);
        rig.reader.enable(id);
        // Five ticks pass before the start arrives, which begins a new count of 10. The time-out
        // is therefore due at tick 15, not 10: nothing may happen at tick 14, and one more tick
        // sets it off.
        rig.tick(5);
        rig.send(STX + "AB"); // the start restarts the count
        rig.tick(9);
        EXPECT_TRUE(rig.timeouts.empty());
        rig.tick(1);
        EXPECT_EQ(rig.timeouts, std::vector<int>{id});
        EXPECT_FALSE(rig.reader.isEnabled(id));
        rig.reader.enable(id);
        rig.send("C" + CR + STX + "D" + CR); // the rest of the dead packet is not a packet
        EXPECT_EQ(rig.got, (Got{{id, STX + "D" + CR}}));
    }
    { // a one-shot packet counts from its enable and then stops listening
        Rig rig;
        PacketSpec ack = startOnly(ACK);
        ack.timeoutTicks = 5;
        const int id = rig.add(ack);
        rig.reader.enable(id);
        rig.tick(5);
        EXPECT_EQ(rig.timeouts, std::vector<int>{id});
        rig.send(ACK);
        EXPECT_TRUE(rig.got.empty());
    }
    { // an auto-enabled packet times only what it collects and stays enabled
        Rig rig;
        const int id = rig.add(automatic(block));
        // Five times the limit passes without a time-out, since no start has matched yet.
        rig.tick(50);
        EXPECT_TRUE(rig.timeouts.empty());
        rig.send(STX + "A");
        rig.tick(10);
        EXPECT_EQ(rig.timeouts, std::vector<int>{id});
        // There is no enable() between the time-out and this packet, so its delivery shows that
        // the packet re-armed itself.
        rig.send(STX + "B" + CR);
        EXPECT_EQ(rig.got, (Got{{id, STX + "B" + CR}}));
    }
}

TEST(PacketReader, DropsAPacketLongerThanItsLimitAndGoesOn)
{
    Rig rig;
    PacketSpec block = automatic(startEnd(STX, CR));
    block.maxLength = 8;
    const int id = rig.add(block);
    // STX and nine digits make 10 bytes with no end in sight, so the packet is given up before its
    // CR arrives. That CR then comes as junk in front of the next STX.
    rig.send(STX + "123456789");
    EXPECT_TRUE(rig.got.empty());
    EXPECT_TRUE(rig.log.join('\n').contains("longer than 8 bytes")) << rig.log.join('\n').toStdString();
    rig.send(CR + STX + "OK" + CR);
    EXPECT_EQ(rig.got, (Got{{id, STX + "OK" + CR}}));
}

TEST(PacketReader, AHandlerExceptionIsReportedAndDoesNotEscape)
{
    Rig rig;
    QStringList failures;
    QObject::connect(&rig.reader, &PacketReader::handlerFailed, [&](const QString& what) { failures << what; });
    PacketSpec ack = automatic(startOnly(ACK));
    int calls = 0;
    rig.reader.add(ack, [&](const QByteArray&) {
        if (++calls == 1)
            throw std::runtime_error("step failed");
    });
    // Both ACKs come in one send, so the second call shows that the reader goes on with the held
    // bytes after the first handler has thrown.
    rig.send(ACK + ACK);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(failures, QStringList{"step failed"});
}

TEST(PacketReader, RejectsAPacketThatCouldNeverEnd)
{
    Rig rig;
    EXPECT_THROW(rig.reader.add(PacketSpec{}, {}), std::invalid_argument);
    PacketSpec negative = startOnly(ACK);
    // The spec is valid apart from this value, so only the time-out can be the cause of the
    // exception.
    negative.timeoutTicks = -1;
    EXPECT_THROW(rig.reader.add(negative, {}), std::invalid_argument);

    // Nor may a change turn a packet into one: it is refused and the packet stays as it was.
    PacketSpec endOnly;
    endOnly.end = "\r";
    const int byEnd = rig.add(endOnly);
    // With neither start nor size set, the end string is all that can finish this packet, so it
    // may not be emptied.
    EXPECT_THROW(rig.reader.setEnd(byEnd, ""), std::invalid_argument);
    PacketSpec sizeOnly;
    sizeOnly.size = 3;
    const int bySize = rig.add(sizeOnly);
    EXPECT_THROW(rig.reader.setSize(bySize, 0), std::invalid_argument);
    EXPECT_THROW(rig.reader.setSize(bySize, -1), std::invalid_argument);
    EXPECT_EQ(rig.reader.spec(byEnd).end, "\r");
    EXPECT_EQ(rig.reader.spec(bySize).size, 3);
    // The refused sizes must not have touched matching either: three bytes still make a packet.
    rig.reader.enable(bySize);
    rig.send("abc");
    EXPECT_EQ(rig.got, (Got{{bySize, "abc"}}));
}
