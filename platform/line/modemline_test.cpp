/*
 * Runs modem lines against a scripted modem at the far end of an in-memory pair, under a fake
 * clock, so a minute's wait costs no real time. ModemRig joins the parts and records what the line
 * signals; a test changes the script's replies first, then calls dial() and compares the record.
 * The script reads its replies when a command arrives, and commands arrive only once run() moves
 * the clock on or the pair is flushed.
 */
#include "platform/line/modemline.h"

#include "platform/line/memoryline.h"
#include "platform/line/ticktimer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Plays a Hayes modem on the device end of an in-memory line, answering from a script.
struct ScriptedModem {
    MemoryLine& line;
    QByteArray initReply = "OK"; // empty: the modem stays silent
    QByteArray dialReply = "CONNECT 9600";
    QByteArray sentWithConnect;
    QList<QByteArray> commands;
    QByteArray pending;

    explicit ScriptedModem(MemoryLine& device) : line(device)
    {
        line.open();
        QObject::connect(&line, &Line::received, [this](const QByteArray& bytes) { onBytes(bytes); });
    }

    void onBytes(const QByteArray& bytes)
    {
        pending += bytes;
        // "+++" has no "\r" to end it, so it is recognized only when it is all that is pending. It
        // gets no answer; the modem line goes on by its guard time.
        if (pending == "+++") {
            commands << pending;
            pending.clear();
        }
        for (qsizetype end; (end = pending.indexOf('\r')) >= 0;) {
            const QByteArray command = pending.left(end);
            pending.remove(0, end + 1);
            commands << command;
            answer(command);
        }
    }

    void answer(const QByteArray& command)
    {
        const bool dial = command.startsWith("ATD");
        // A command other than dialing or ATH0 is answered like the init string. sentWithConnect
        // goes out in the same write as the dial reply, so that data can follow CONNECT directly.
        const QByteArray reply = dial ? dialReply : command == "ATH0" ? QByteArray("OK") : initReply;
        if (!reply.isEmpty())
            line.write("\r\n" + reply + "\r\n" + (dial ? sentWithConnect : QByteArray()));
    }
};

struct ModemRig {
    FakeClock clock;
    MemoryLinePair pair;
    ScriptedModem modem{pair.device()};
    ModemSettings settings;
    // Declared after the clock and the pair, so it is destroyed before the port and the clock it
    // uses.
    std::unique_ptr<ModemLine> line;
    QStringList events;
    QStringList statuses;
    QByteArray data;

    explicit ModemRig(QString phone = "555-1234", ModemSettings s = {}) : settings(s)
    {
        line = std::make_unique<ModemLine>(pair.host(), phone, settings, clock);
        QObject::connect(line.get(), &Line::opened, [this] { events << "opened"; });
        QObject::connect(line.get(), &Line::openFailed, [this](OpenFailure f, const QString& why) {
            events << QString(f == OpenFailure::CallFailed ? "call failed: " : "unavailable: ") + why;
        });
        QObject::connect(line.get(), &Line::hungUp, [this] { events << "hung up"; });
        QObject::connect(line.get(), &Line::status, [this](const QString& s) { statuses << s; });
        QObject::connect(line.get(), &Line::received, [this](const QByteArray& b) { data += b; });
    }

    void run(int ticks) { TickTimer::advance(clock, ticks); }
    void dial()
    {
        line->open();
        // Long enough for both waits in turn, 1092 + 55 + 1 = 1148 ticks by default, so each
        // script has reached its outcome.
        run(settings.connectTicks + settings.answerTicks + 1);
    }
};

} // namespace

TEST(ModemLine, DialOutcomes)
{
    struct Case {
        const char* name;
        QByteArray initReply;
        QByteArray dialReply;
        QString expected;
    };
    const Case cases[] = {
        {"connect", "OK", "CONNECT 9600", "opened"},
        {"busy", "OK", "BUSY", "call failed: BUSY"},
        {"no carrier", "OK", "NO CARRIER", "call failed: NO CARRIER"},
        {"no dial tone", "OK", "NO DIALTONE", "call failed: NO DIALTONE"},
        {"call never connects", "OK", "", "call failed: No connection within 60 seconds"},
        {"modem never answers", "", "", "unavailable: No answer from the modem"},
        {"modem refuses the init string", "ERROR", "", "unavailable: The modem refused \"ATE0V1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModemRig rig;
        rig.modem.initReply = c.initReply;
        rig.modem.dialReply = c.dialReply;
        rig.dial();
        // Exactly one outcome must be told, even though the clock runs on after it.
        EXPECT_EQ(rig.events, QStringList{c.expected});
        const bool connected = c.expected == "opened";
        EXPECT_EQ(rig.line->isOpen(), connected);
        EXPECT_EQ(rig.pair.host().isOpen(), connected); // a failed call leaves the port closed
        if (!c.initReply.isEmpty() && c.initReply != "ERROR") {
            EXPECT_TRUE(rig.statuses.contains("Dialing 555-1234"));
            if (!c.dialReply.isEmpty()) {
                EXPECT_EQ(rig.statuses.last(), c.dialReply);
            }
        }
    }
}

TEST(ModemLine, SendsInitAndDialStringsAndCarriesDataOnceConnected)
{
    ModemSettings pulse;
    pulse.pulseDialing = true;
    ModemRig rig("(212) 555-0100", pulse);
    rig.modem.sentWithConnect = "HEL";
    rig.dial();
    ASSERT_EQ(rig.events, QStringList{"opened"});
    EXPECT_EQ(rig.modem.commands, (QList<QByteArray>{"ATE0V1", "ATDP2125550100"}));
    // "HEL" came in the same write as CONNECT; "LO" comes on its own, so both ways of passing data
    // on are covered.
    rig.pair.device().write("LO");
    ASSERT_TRUE(rig.line->write("ping"));
    rig.pair.flush();
    EXPECT_EQ(rig.data, "HELLO"); // the CONNECT line itself is no data
    EXPECT_EQ(rig.modem.pending, "ping");
}

TEST(ModemLine, CarrierLossIsAHangUp)
{
    ModemRig rig;
    rig.dial();
    // The third value is DCD. Its Off must end the call at once, with no clock tick or flush.
    rig.pair.host().setModemSignals({SignalState::On, SignalState::On, SignalState::Off});
    EXPECT_EQ(rig.events, (QStringList{"opened", "hung up"}));
    EXPECT_FALSE(rig.line->isOpen());
    EXPECT_FALSE(rig.pair.host().isOpen());
}

TEST(ModemLine, HangsUpByDtrOrElseByEscape)
{
    { // DTR drop
        ModemRig rig;
        rig.dial();
        rig.line->close();
        EXPECT_FALSE(rig.pair.host().dtr());
        EXPECT_FALSE(rig.pair.host().isOpen());
    }
    { // no DTR on the port: guard time, "+++", guard time, ATH0
        ModemRig rig;
        rig.pair.host().setControlLinesSupported(false);
        rig.dial();
        rig.line->close();
        EXPECT_FALSE(rig.line->isOpen());
        // One tick short of the guard time, only the init and dial commands have been sent.
        rig.run(rig.settings.guardTicks - 1);
        EXPECT_EQ(rig.modem.commands.size(), 2);
        // 42 more ticks make 61 since close(): "+++" goes at 20 and ATH0 at about 40. It is then
        // the OK that closes the port, as the 55-tick answer time would run to about 95.
        rig.run(2 * rig.settings.guardTicks + 2);
        EXPECT_EQ(rig.modem.commands.mid(2), (QList<QByteArray>{"+++", "ATH0"}));
        EXPECT_FALSE(rig.pair.host().isOpen());
        EXPECT_TRUE(rig.events == QStringList{"opened"}); // our own hang-up is no hang-up event
    }
}

TEST(ModemLine, OneModemServesOneCallAtATime)
{
    ModemRig first;
    ModemRig second; // another line object on a port of the same name
    first.dial();
    second.dial();
    EXPECT_EQ(second.events, QStringList{"unavailable: The modem on memory:host is in use"});
    // Dropping DTR ends the call within close(), which frees the name for the second line.
    first.line->close();
    second.events.clear();
    second.dial();
    EXPECT_EQ(second.events, QStringList{"opened"});
}

TEST(ModemLine, DialString)
{
    // "," and "W" stay in the result as dial modifiers, while ";" and "+" are neither left out nor
    // dialable, so they refuse the whole number.
    const std::pair<QString, std::optional<QByteArray>> cases[] = {
        {"555-1234", "5551234"},
        {"(212) 555.0100", "2125550100"},
        {"9,555 1234", "9,5551234"},
        {"*70W555#", "*70W555#"},
        {"555\rATZ", std::nullopt}, // a second command smuggled into the number
        {"555;H", std::nullopt},
        {"+1 555 0100", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [phone, expected] : cases)
        EXPECT_EQ(ModemLine::dialString(phone), expected) << phone.toStdString();

    ModemRig rig("555;ATH");
    rig.dial();
    EXPECT_EQ(rig.events, QStringList{"unavailable: Not a phone number the modem can dial: \"555;ATH\""});
    // Not even the init string was sent, as the number is checked before the port is opened.
    EXPECT_TRUE(rig.modem.commands.isEmpty());
}
