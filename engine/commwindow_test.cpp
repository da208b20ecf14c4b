/*
 * Drives a tCommWindow over a pair of joined lines and checks what it logs, sends and reports.
 * SetUp gives the machine a register model whose CreateCommModule returns a RecordingModule, so a
 * test can see when the window built its module, with which line format, and how often it logged
 * on. Results, opening failures and sent bytes collect in fixture lists; a loop that checks one of
 * them clears it for each case. Tests move time with advance() and call settle() before looking at
 * reports, so an expectation placed ahead of those calls shows what the window had done by then.
 */
#include "engine/commwindow.h"

#include "engine/folders.h"
#include "engine/testing/commtestbed.h"
#include "platform/ini/inifile.h"
#include "platform/line/portlog.h"

#include <QFile>
#include <optional>

namespace {

// A module that logs on at once and records the events it is handed.
class RecordingModule : public TdmCommBase {
public:
    using TdmCommBase::TdmCommBase;
    // Counts the call and sends nothing, so a test can tell one log-on from two without log-on
    // traffic in the recorded bytes.
    void LogOn() override { ++logOns; }
    void LogOff() override {}
    void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port, tCommMachine& machine,
                TCommResultEvent onResult, platform::TickClock& clock) override
    {
        // Read before the base class runs, so it shows the format the window had set on the line
        // by the time it created the module.
        formatAtCreate = port.format();
        TdmCommBase::Create(logMemo, spare, registerIndex, port, machine, std::move(onResult), clock);
        // Msg holds the event being delivered, and this step appends it. Replacing the step stops
        // the recording, which is how the cancel test sees that the module was reset.
        Step = [this] { events << Msg; };
    }
    using TdmCommBase::PostCommBusy;
    using TdmCommBase::PostCommIdle;

    int logOns = 0;
    QList<PollMsg> events;
    platform::LineFormat formatAtCreate;
};

// A register model whose one purpose is to put a RecordingModule behind the window; the bool
// passed to CreateCommModule makes no difference here.
class tEcrRecording : public tEcr {
public:
    tEcrRecording() : tEcr(0) {}
    QString ClassName() const override { return QStringLiteral("tEcrRecording"); }
    TdmCommBase* CreateCommModule(QObject* owner, bool) override { return new RecordingModule(owner); }
};

class CommWindowTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        commMachine = machine();
        // Must be in place before a window opens its line, since the module comes from this
        // object. A test that installs another Ecr must not use module().
        commMachine->Ecr = std::make_unique<tEcrRecording>();
        // The far end has to be open as well, or nothing would be there to take what the window
        // sends.
        pair.device().open();
        // The format is captured together with the bytes at the moment of sending. Reading it
        // later would show the maker's format, not the one the bytes went out with.
        QObject::connect(&pair.host(), &platform::Line::transmitted,
                         [this](const QByteArray& bytes) { sent << qMakePair(bytes, pair.host().format()); });
    }

    // Builds a window but opens no line. Its callbacks write into this fixture and it works on
    // *commMachine, so it must not outlive the test; holding it in a local variable sees to that.
    std::unique_ptr<tCommWindow> window(bool tcp = false)
    {
        auto w = std::make_unique<tCommWindow>(0, [this](int code) { results << code; }, tcp, *commMachine, 0,
                                               hostLines(), clock);
        QObject::connect(w.get(), &tCommWindow::openFailed, [this](const QString& reason) { openFailures << reason; });
        return w;
    }

    // The cast is unchecked: it holds while commMachine->Ecr is the tEcrRecording from SetUp. It
    // gives null while the window has no module yet.
    RecordingModule* module(tCommWindow& w) { return static_cast<RecordingModule*>(w.Module()); }

    std::unique_ptr<tCommMachine> commMachine;
    QList<int> results;
    QStringList openFailures;
    QList<QPair<QByteArray, platform::LineFormat>> sent;
};

} // namespace

TEST(PortSwitch, SelectionBytes)
{
    const struct {
        const char* type;
        int number;
        // Literals such as "\x13" "01\x01" are split because a hex escape takes in every hex digit
        // that follows; "\x1301" would be read as one escape. The switch number goes out as two
        // upper-case hex digits of its low byte, so 0x1AB gives "AB", while the four-port switch
        // takes a letter, 1 giving A and 4 giving D. A number that selects nothing yields an empty
        // list, not a lone first sequence.
        QList<QByteArray> expected;
    } cases[] = {
        {"Distributed", 1, {"\x13\x12\x12\x04", "\x13" "01\x01"}},
        {"Distributed", 255, {"\x13\x12\x12\x04", "\x13" "FF\x01"}},
        {"Distributed", 0x1AB, {"\x13\x12\x12\x04", "\x13" "AB\x01"}},
        {"Distributed", 0, {}},
        {"4 Port", 1, {"\x1b\x14\x04", "\x1b\x14" "A"}},
        {"4 Port", 4, {"\x1b\x14\x04", "\x1b\x14" "D"}},
        {"4 Port", 5, {}},
        {"4 Port", 0, {}},
        {"None", 3, {}},
        {"", 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortSwitchSelection(c.type, c.number), c.expected) << c.type << " " << c.number;
}

TEST_F(CommWindowTest, OpensADirectLineLogsItsSignalsAndLogsOn)
{
    // COM names count from 1 and the ttyS devices from 0, so COM12 has to open /dev/ttyS11.
    commMachine->CommPort = "COM12";
    // The third signal is Unknown on purpose: the log line expected below shows it as ON, the same
    // as a signal that is really on.
    pair.host().setModemSignals({platform::SignalState::On, platform::SignalState::Off, platform::SignalState::Unknown});
    auto w = window();
    w->OpenSerial(commMachine->CommPort, {});
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, CommLineRequest::Kind::Serial);
    EXPECT_EQ(requests[0].device, "/dev/ttyS11");
    const QStringList lines = w->Log().lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(" Initiating Communications for: REG1"));
    EXPECT_TRUE(lines[1].endsWith(" Using COM12"));
    EXPECT_EQ(lines[2], "CTS: ON   DSR: OFF  DCD: ON ");
    ASSERT_NE(module(*w), nullptr);
    EXPECT_EQ(module(*w)->logOns, 1);
    EXPECT_TRUE(w->CancelEnabled());
}

TEST_F(CommWindowTest, PortNamesResolveThroughTheProgramSettings)
{
    {
        platform::IniFile ini(programIniPath());
        // A name in the SerialPorts section can be free text with a space in it. The other cases
        // have no entry and must resolve by their form: a COM number, a device path, or neither.
        ini.writeString("SerialPorts", "Till 3", "/dev/ttyUSB7");
        ini.save();
    }
    const struct {
        const char* port;
        const char* device;   // empty: the line cannot be opened
    } cases[] = {{"Till 3", "/dev/ttyUSB7"}, {"COM1", "/dev/ttyS0"}, {"/dev/pts/4", "/dev/pts/4"}, {"LPT1", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        requests.clear();
        openFailures.clear();
        auto w = window();
        w->OpenSerial(c.port, {});
        // The refusal arrives through openFailed, so it is awaited before the lists are checked.
        settle();
        if (*c.device) {
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests[0].device, c.device);
        } else {
            // An unresolved name must fail before a line is asked for, which is why no request may
            // be recorded.
            EXPECT_TRUE(requests.isEmpty());
            EXPECT_EQ(openFailures, QStringList{"No serial device for the port \"LPT1\""});
        }
        w->CloseComm();
    }
}

TEST_F(CommWindowTest, ThePortSwitchIsSelectedOnPlainBytesBeforeTheMakersFormat)
{
    commMachine->Mfg = 2;   // Sharp: 7 data bits, odd parity
    commMachine->SwitchType = "Distributed";
    commMachine->SwitchNumber = 255;
    // Starts from 7 data bits and even parity, which is neither the plain format nor Sharp's, so
    // both changes of format show up.
    pair.host().setFormat({9600, 7, platform::Parity::Even, 1});
    auto w = window();
    w->OpenSerial("COM1", {});
    const platform::LineFormat plain{9600, 8, platform::Parity::None, 1};
    // The first sequence goes out during OpenSerial itself, before time moves. The second waits
    // for the pause, and until then there is no module.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], qMakePair(QByteArray("\x13\x12\x12\x04"), plain));
    EXPECT_FALSE(w->CancelEnabled()) << "no cancel in the middle of a selection";
    EXPECT_EQ(w->Module(), nullptr);
    // One pause is enough for the rest of the opening: the second sequence goes out in the plain
    // format, then the line gets the maker's format, and the module is created and logged on.
    advance(tCommWindow::kPortSwitchPauseTicks);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1], qMakePair(QByteArray("\x13" "FF\x01"), plain));
    ASSERT_NE(module(*w), nullptr);
    EXPECT_EQ(module(*w)->formatAtCreate.parity, platform::Parity::Odd);
    EXPECT_EQ(module(*w)->logOns, 1);
    EXPECT_TRUE(w->CancelEnabled());
}

TEST_F(CommWindowTest, LineFormatByMaker)
{
    // The two stop bits are unusual on purpose: each case expects them back unchanged, which shows
    // that the maker decides data bits and parity but not stop bits. Makers 3 and 7 expect 7 data
    // bits and even parity, the same as this starting format.
    const platform::LineFormat before{4800, 7, platform::Parity::Even, 2};
    const struct {
        int mfg;
        int dataBits;
        platform::Parity parity;
    } cases[] = {{1, 8, platform::Parity::None},
                 {4, 8, platform::Parity::None},
                 {2, 7, platform::Parity::Odd},
                 {3, 7, platform::Parity::Even},
                 {7, 7, platform::Parity::Even}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mfg);
        commMachine->Mfg = c.mfg;
        // The previous case may have changed the shared line, so the starting format is set again
        // each time.
        pair.host().setFormat(before);
        auto w = window();
        w->OpenSerial("COM1", {});
        ASSERT_NE(module(*w), nullptr);
        const platform::LineFormat format = module(*w)->formatAtCreate;
        EXPECT_EQ(format.dataBits, c.dataBits);
        EXPECT_EQ(format.parity, c.parity);
        EXPECT_EQ(format.stopBits, 2);
        w->CloseComm();
    }
}

TEST_F(CommWindowTest, LineErrorsAreLoggedAndHandedToTheModule)
{
    const struct {
        // Each error leaves three traces: the end of the log's last line, an entry in the port
        // log, and one CommErr event for the module. A break is logged as a bare <B>, without the
        // error wording of the others.
        platform::LineError error;
        const char* lastLine;   // how the log's last line ends
        const char* entry;      // the port log entry
    } cases[] = {
        {platform::LineError::Break, "<B>", "Break"},
        {platform::LineError::BufferOverrun, " <Comm. Error 1 Buffer overrun> ", "Error_1"},
        {platform::LineError::Parity, " <Comm. Error 3 parity> ", "Error_3"},
        {platform::LineError::XmitQueueFull, " <Comm. Error 8 Xmit Queue full> ", "Error_8"},
        {platform::LineError::Undefined, " <UNDEFINED COMM ERROR> ", "Undefined_Comm_Error"},
    };
    auto w = window();
    w->OpenSerial("COM1", {});
    ASSERT_NE(module(*w), nullptr);
    QStringList entries;
    QObject::connect(w->CurrentLine(), &platform::Line::logEntry, [&](const QString& text) { entries << text; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Cleared so that the comparison below proves exactly one event for this error, not a
        // total over the cases.
        module(*w)->events.clear();
        pair.host().raiseLineError(c.error);
        settle();
        EXPECT_TRUE(w->Log().lines().last().endsWith(QLatin1String(c.lastLine))) << w->Log().lines().last().toStdString();
        EXPECT_EQ(entries.last(), c.entry);
        EXPECT_EQ(module(*w)->events, QList<PollMsg>{PollMsg::CommErr});
    }
}

TEST_F(CommWindowTest, CancelResetsTheModuleAndReportsOnce)
{
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        results.clear();
        auto w = window();
        w->OpenSerial("COM1", {});
        RecordingModule* m = module(*w);
        ASSERT_NE(m, nullptr);
        // A busy module disables cancelling, and a Cancel or CancelAll made then must be dropped.
        // It must not be kept and carried out once the module is idle.
        m->PostCommBusy();
        EXPECT_FALSE(w->CancelEnabled());
        all ? w->CancelAll() : w->Cancel();
        settle();
        EXPECT_TRUE(results.isEmpty()) << "disabled buttons do nothing";
        m->PostCommIdle();
        all ? w->CancelAll() : w->Cancel();
        // The second call comes before settle(), while the first result may still be on its way;
        // the list expected below has one entry, so the window must refuse a repeat at once.
        all ? w->CancelAll() : w->Cancel();
        settle();
        EXPECT_EQ(results, QList<int>{all ? int(CommResult::mpmUserCancelAll) : int(CommResult::mpmUserCancel)});
        EXPECT_FALSE(w->CancelEnabled());
        m->events.clear();
        // Fired by hand after the cancel. With the recording step still in place this would add
        // GotAck to the events.
        m->FireEvent(PollMsg::GotAck);
        EXPECT_TRUE(m->events.isEmpty()) << "the module's step was reset";
        w->CloseComm();
    }
}

// "PORT" true switches the port log off (it always read that way round); "TAPI" true
// switches the modem's history on.
TEST_F(CommWindowTest, MonitoringKeys)
{
    const struct {
        const char* settings;
        bool portLog;
    } cases[] = {{"", true}, {"[COMM_MONITOR]\nPORT=1\n", false}, {"[COMM_MONITOR]\nPORT=0\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // The log of an earlier case would make the existence check pass for the wrong reason, so
        // each case starts without one.
        QFile::remove(logPath(platform::kPortLogName));
        // Written before the window is made, so the settings are there whenever the window reads
        // them.
        WriteWholeFile(exeFolder() + "/ip727.cgr", c.settings);
        auto w = window();
        w->OpenSerial("COM1", {});
        w->CurrentLine()->write("X");
        w->CloseComm();
        EXPECT_EQ(QFile::exists(logPath(platform::kPortLogName)), c.portLog);
    }
    // The last case leaves a port log behind, so this looks at a real file: neither the group nor
    // others may read it.
    EXPECT_EQ(QFile(logPath(platform::kPortLogName)).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
}

TEST_F(CommWindowTest, CloseCommSavesTheLogAndClosesTheLineOnce)
{
    auto w = window();
    w->OpenSerial("COM1", {});
    w->CloseComm();
    EXPECT_TRUE(w->Log().lines().last().endsWith(" Terminating Communications"));
    EXPECT_FALSE(pair.host().isOpen());
    // The saved file is compared with the whole log, so the "Terminating" line has to be added
    // before the log is saved.
    EXPECT_EQ(QString::fromUtf8(ReadWholeFile(logPath("\\CommError.txt"))).trimmed(), w->Log().text());
    // The count is taken after the first close; a second close that ran its steps again would add
    // another "Terminating" line.
    const int lines = int(w->Log().lines().size());
    w->CloseComm();
    EXPECT_EQ(w->Log().lines().size(), lines);
}

// A modem call: connected, the module comes after the modem has settled; failed, the
// window reports once, 1 when the modem was reached and 10 when it never was. Either way
// the "Call Progress" window showed the dialler's last word and is gone.
TEST_F(CommWindowTest, ModemCalls)
{
    commMachine->CommType = kCommModem;
    const struct {
        const char* name;
        // What the modem answers to the dialling. It stays empty where the port does not open, and
        // there the progress window keeps its opening text.
        QByteArray answer;
        bool portOpens;
        QList<int> results;
        const char* logLine;
        const char* progressText;
    } cases[] = {
        {"connect", "CONNECT 9600", true, {}, "CONNECT 9600", "CONNECT 9600"},
        {"busy", "BUSY", true, {int(CommResult::mpmFailed)}, "Modem Connection Failed", "BUSY"},
        {"no carrier", "NO CARRIER", true, {int(CommResult::mpmFailed)}, "Modem Connection Failed", "NO CARRIER"},
        {"port does not open", "", false, {int(CommResult::mpmTapiBusy)}, "TAPIFAIL", "Opening COM4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        progress.windows.clear();
        AtResponder modem(pair.device(), c.answer);
        // Arms a failure for the next opening, so it has to come before OpenSerial.
        if (!c.portOpens)
            pair.host().failNextOpen(platform::OpenFailure::Unavailable, "no such device");
        auto w = window();
        w->OpenSerial("COM4", "555-1234");
        // Thirty ticks are enough for the modem's answer to arrive, yet a connected call must
        // still be without a module afterwards.
        for (int t = 0; t < 30; ++t)
            advance(1);
        if (c.answer.startsWith("CONNECT")) {
            EXPECT_EQ(w->Module(), nullptr) << "the modem settles first";
            advance(tCommWindow::kModemSettleTicks);
            EXPECT_NE(w->Module(), nullptr);
        }
        settle();
        EXPECT_EQ(results, c.results);
        EXPECT_TRUE(w->Log().text().contains(QLatin1String(c.logLine))) << w->Log().text().toStdString();
        ASSERT_EQ(progress.windows.size(), 1u);
        EXPECT_EQ(progress.windows[0]->caption, "Call Progress");
        EXPECT_EQ(progress.windows[0]->text, c.progressText);
        EXPECT_FALSE(progress.windows[0]->open);
        w->CloseComm();
        // The next case needs the far end open again after this call was closed.
        pair.device().open();
    }
}

TEST_F(CommWindowTest, AModemInUseFailsTheSecondCallAtOnce)
{
    commMachine->CommType = kCommModem;
    // With an empty answer the first call neither connects nor fails, so it still holds the modem
    // when the second one tries.
    AtResponder modem(pair.device(), QByteArray());
    auto first = window();
    first->OpenSerial("COM4", "5551234");
    auto second = window();
    second->OpenSerial("COM4", "5551234");
    settle();
    EXPECT_EQ(results, QList<int>{int(CommResult::mpmFailed)});
    EXPECT_TRUE(second->Log().text().contains("is in use"));
    EXPECT_EQ(progress.openWindows(), 1) << "the first call is still being made";
    // Closing the first window gives the modem back and takes away its progress window, though the
    // call never finished.
    first->CloseComm();
    EXPECT_EQ(progress.openWindows(), 0);
    results.clear();
    auto third = window();
    third->OpenSerial("COM4", "5551234");
    settle();
    EXPECT_TRUE(results.isEmpty()) << "the modem is free again";
}

TEST_F(CommWindowTest, ATcpIpLineThatDoesNotConnectIsReported)
{
    commMachine->CommType = kCommTcpIp;
    commMachine->RegAddress = "10.0.0.9";
    // Replaces the recording model, because the port expected below is the default of the test
    // module. From here on module() must not be used.
    commMachine->Ecr = std::make_unique<tEcrTestCommModel>(0);
    pair.host().failNextOpen(platform::OpenFailure::Unavailable, "Connection refused");
    auto w = window(true);
    // The empty second argument names no port, so the register model's own port is used.
    w->OpenTcpIp(commMachine->RegAddress, {});
    settle();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].host, "10.0.0.9");
    EXPECT_EQ(requests[0].port, TdmCommTest::kTcpPort);
    EXPECT_EQ(openFailures, QStringList{"Error opening Winsock connection: Connection refused"});
    EXPECT_FALSE(w->Connected());
}

TEST_F(CommWindowTest, TheRegistersTcpIpPortComesFromTheMachine)
{
    commMachine->CommType = kCommTcpIp;
    commMachine->RegAddress = "10.0.0.9";
    commMachine->Ecr = std::make_unique<tEcrTestCommModel>(0);
    auto w = window(true);
    // A port given here wins over the model's default, which would be TdmCommTest::kTcpPort.
    w->OpenTcpIp(commMachine->RegAddress, "5123");
    settle();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].port, 5123);

    auto refused = window(true);
    // A host name in the port's place has to be refused, not turned into port 0 or quietly
    // replaced by the default. The request count stays at the 1 left by the first window.
    refused->OpenTcpIp(commMachine->RegAddress, "gateway.lan");
    settle();
    EXPECT_EQ(requests.size(), 1) << "no line is opened";
    EXPECT_TRUE(openFailures.last().contains("\"gateway.lan\" is no port number")) << openFailures.join('|').toStdString();
}

// The session logs on once. A job that connects again to a register that hung up is shown
// connected and goes on: a second log-on would end it.
TEST_F(CommWindowTest, ATcpIpLineConnectedAgainIsNotLoggedOnAgain)
{
    commMachine->CommType = kCommTcpIp;
    auto w = window(true);
    w->OpenTcpIp(commMachine->RegAddress, "5123");
    settle();
    ASSERT_NE(module(*w), nullptr);
    EXPECT_EQ(module(*w)->logOns, 1);
    // The line itself is closed and opened here, not the window. CloseComm would end the session,
    // and the module with it would no longer be the one to check.
    pair.host().close();
    w->ShowDisconnected();
    pair.host().open();
    settle();
    EXPECT_EQ(module(*w)->logOns, 1);
    EXPECT_TRUE(w->Connected());
}

// A line the module closes and opens again (a register that dropped CTS, a modem call made
// again) stays the module's: the window neither builds a new module nor logs on again, and
// an opening that fails then is no failure of the session's opening.
TEST_F(CommWindowTest, ALineOpenedAgainKeepsItsModule)
{
    for (const bool modem : {false, true}) {
        SCOPED_TRACE(modem ? "modem" : "direct line");
        commMachine->CommType = modem ? kCommModem : kCommDirect;
        results.clear();
        openFailures.clear();
        // Held in an optional so that it can be absent for the direct line and replaced between
        // calls for the modem.
        std::optional<AtResponder> responder;
        if (modem)
            responder.emplace(pair.device(), "CONNECT 9600");
        auto w = window();
        w->OpenSerial("COM4", "555-1234");
        // Covers the time for the modem to answer plus its settling time. The direct line needs
        // neither, and waiting does it no harm.
        advance(tCommWindow::kModemSettleTicks + 30);
        settle();
        RecordingModule* first = module(*w);
        ASSERT_NE(first, nullptr);
        // The successful reopening comes first, so the failing one starts from a line that had
        // been working.
        for (const bool opens : {true, false}) {
            w->CurrentLine()->close();
            settle();
            responder.reset();
            if (modem)
                responder.emplace(pair.device(), "CONNECT 9600");
            // This opening fails after the session was set up, so the window must stay silent: no
            // result code and no openFailed, unlike a first opening that fails.
            if (!opens)
                pair.host().failNextOpen(platform::OpenFailure::Unavailable, "no such device");
            w->CurrentLine()->open();
            advance(tCommWindow::kModemSettleTicks + 30);
            settle();
            EXPECT_EQ(w->CurrentLine()->isOpen(), opens);
            // The same pointer as before, so the module was kept and not rebuilt.
            EXPECT_EQ(w->Module(), first);
            EXPECT_EQ(first->logOns, 1);
            EXPECT_TRUE(results.isEmpty());
            EXPECT_TRUE(openFailures.isEmpty());
        }
        responder.reset();
        w->CloseComm();
        pair.device().open();
    }
}
