// Whole sessions through the communications window against the register simulator speaking
// the echo protocol: on an in-memory line with a fake clock (every fault of the plan), and
// on a real pseudo-terminal and a localhost TCP connection at scaled ticks.
#include "engine/testing/commtestbed.h"
#include "engine/workfile.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/line/tcpline.h"
#include "shell/comms/tfrmcommwindow.h"
#include "tools/simulator/echodialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>

namespace {

constexpr int kWaitMs = 60000;   // a bound only: a run on real lines ends as soon as its session does
const int kGood = int(CommStatus::Successful), kFailed = int(CommStatus::Failed),
          kCancelled = int(CommStatus::UserCancelled);

QByteArray le(qint64 value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes += char((quint64(value) >> (8 * i)) & 0xff);
    return bytes;
}

QByteArray pluRecord(quint32 code, const char* description, qint32 price)
{
    return le(code, 4) + QByteArray(description).leftJustified(10, ' ') + le(price, 4);
}

// The register's PLU file and sales report, as the echo protocol carries them: hex text.
sim::Fixture registerFixture()
{
    sim::Fixture fixture;
    fixture.setBlocks("tEcrPrgTestPlu",
                      {(le(1, 2) + pluRecord(1, "APPLE", 120) + pluRecord(2, "PEAR", 95)).toHex(), le(2, 2).toHex()});
    fixture.setBlocks("tEcrRptTestSales", {(le(10, 2) + le(500, 4) + le(11, 2) + le(-20, 4)).toHex()});
    return fixture;
}

class EchoSessionTest : public CommTestBed {
protected:
    void TearDown() override
    {
        CurSession.reset();
        setCommWindowViewFactory({});
        CommTestBed::TearDown();
    }

    // The simulated register on the device end of the in-memory line, on the fake clock.
    void simulate(sim::FaultPlan faults = {})
    {
        core = std::make_unique<sim::SimulatorCore>(std::make_unique<sim::EchoDialect>(), registerFixture(), faults,
                                                    clock);
        core->serve(pair.device());
        QObject::connect(&pair.device(), &platform::Line::received, [this](const QByteArray& bytes) {
            framesToRegister += int(bytes.count(TdmCommTest::kStx));
        });
    }

    // REG1 with two departments to send; jobs: send Department, save PLU, poll Sales.
    tCommList threeJobs()
    {
        tCommList list;
        list.Machine = machine();
        {
            const std::unique_ptr<platform::Table> departments = OpenMachinePrgTable(*list.Machine, tEcrPrgTestDept());
            departments->emptyTable();
            for (const auto& [number, name] : {std::pair{1, "FRUIT"}, std::pair{2, "BREAD"}}) {
                departments->append();
                departments->setValue("DeptNumber", number);
                departments->setValue("Description", name);
                departments->setValue("Price", 100 * number);
                departments->post();
            }
        }
        list.Items.push_back(sendJob(std::make_unique<tEcrPrgTestDept>()));
        list.Items.push_back(saveJob(std::make_unique<tEcrPrgTestPlu>()));
        list.Items.push_back(pollJob());
        return list;
    }

    // Starts the session; its log is kept when it ends.
    bool startRecording(tCommList& list)
    {
        const bool started = start(list);
        if (CurSession)
            QObject::connect(CurSession.get(), &tCommSession::finished,
                             [this] { sessionLog = CurSession->SessionMachine->CommLog.join('\n'); });
        return started;
    }

    void expectTransferredData(tCommMachine& m)
    {
        // Sent: the department file's blocks, as the register stored them.
        const QList<QByteArray> stored = core->fixture().stored("tEcrPrgTestDept");
        ASSERT_EQ(stored.size(), 2);
        const QByteArray first = QByteArray::fromHex(stored[0]);
        EXPECT_TRUE(first.startsWith(le(1, 2)));
        EXPECT_TRUE(first.contains("FRUIT") && first.contains("BREAD"));
        // Saved: the register's PLUs in the PLU table.
        const std::unique_ptr<platform::Table> plus = OpenMachinePrgTable(m, tEcrPrgTestPlu());
        EXPECT_EQ(plus->recordCount(), 2);
        ASSERT_TRUE(plus->locate({"Code"}, {2}));
        EXPECT_EQ(plus->value("Description").toString(), "PEAR");
        EXPECT_EQ(plus->value("Price").toInt(), 95);
        // Polled: the sales rows under a poll of REG1.
        EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 2);
        EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);
        EXPECT_TRUE(m.GetLastSent("Department").isValid());
        EXPECT_TRUE(m.GetLastSaved("PLU").isValid());
    }

    std::unique_ptr<sim::SimulatorCore> core;
    int framesToRegister = 0;
    QString sessionLog;
};

} // namespace

TEST_F(EchoSessionTest, LogOnSendSaveAndRead)
{
    simulate();
    tCommList list = threeJobs();
    ASSERT_TRUE(startRecording(list));
    runToEnd();
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood}));
    EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{SessionMsg::mpmAllDone});
    expectTransferredData(*CurSession->SessionMachine);
    EXPECT_TRUE(sessionLog.contains("Sending Program Department")) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Reading Report Sales"));
}

// The work file carried the saved PLUs and the polled sales; once the session is over it
// holds nothing of them, though it is still there for the next one.
TEST_F(EchoSessionTest, TheWorkFileIsEmptyOnceTheSessionIsOver)
{
    simulate();
    tCommList list = threeJobs();
    ASSERT_TRUE(startRecording(list));
    runToEnd();
    ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood}));
    expectTransferredData(*CurSession->SessionMachine);
    const QFileInfoList files = QDir(WorkFileFolder()).entryInfoList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().size(), 0);
}

// A register busy past the reply time-out answers the log-on and its repeat both: the late
// ACK and echo come in before the poll's own answer and are passed over, and the poll stores
// its rows once.
TEST_F(EchoSessionTest, ALateAnswerToARepeatedLogOnFailsNoPoll)
{
    simulate({.lateFromReply = 1, .lateReplies = 2, .lateTicks = TdmCommTest::kReplyTicks + 4});
    tCommList list;
    list.Machine = machine();
    list.Items.push_back(pollJob());
    ASSERT_TRUE(startRecording(list));
    runToEnd();
    EXPECT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Logging onT")) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("ad")) << "the late ACK taken, then its echo passed over: " << sessionLog.toStdString();
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 2);
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);
}

TEST_F(EchoSessionTest, ATimeOutIsCountedToItsLimit)
{
    simulate({.silentFromReply = 1});
    tCommList list = threeJobs();
    const qint64 begin = clock.ticks();
    ASSERT_TRUE(startRecording(list));
    runToEnd();
    EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{SessionMsg::mpmLogonFailed});
    EXPECT_EQ(framesToRegister, TdmCommTest::kMaxTries);
    EXPECT_TRUE(sessionLog.contains("TTT")) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("No answer from the register after 3 tries"));
    EXPECT_GE(clock.ticks() - begin, TdmCommTest::kMaxTries * TdmCommTest::kReplyTicks);
}

TEST_F(EchoSessionTest, RefusedRequestsAreRepeatedUpToTheirLimit)
{
    const struct {
        int naks;
        QList<int> statuses;
        SessionMsg machine;
    } cases[] = {
        {2, {kGood, kGood, kGood}, SessionMsg::mpmAllDone},
        {TdmCommTest::kMaxNaks + 1, {}, SessionMsg::mpmLogonFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naks);
        record = SessionRecord{};
        simulate({.naks = c.naks});
        tCommList list = threeJobs();
        ASSERT_TRUE(startRecording(list));
        runToEnd();
        EXPECT_EQ(record.statuses, c.statuses);
        EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{c.machine});
        EXPECT_TRUE(sessionLog.contains("NN"));
        CurSession.reset();
        core.reset();
        pair.device().open();
    }
}

TEST_F(EchoSessionTest, ADroppedLineFailsTheJobAtOnceAndTheRest)
{
    simulate({.silentFromReply = 3});   // the log-on's ACK and echo come, then nothing
    tCommList list = threeJobs();
    ASSERT_TRUE(startRecording(list));
    for (int t = 0; t < 20; ++t)
        advance(1);
    ASSERT_EQ(list.Items[0]->CurrentStatus, int(JobProgress::Running));
    const qint64 droppedAt = clock.ticks();
    pair.hangUp();
    runToEnd();
    EXPECT_EQ(record.statuses, (QList<int>{kFailed, kFailed, kFailed}));
    EXPECT_LT(list.Items[0]->EndTime.isValid() ? clock.ticks() - droppedAt : 0, 200);
    EXPECT_TRUE(sessionLog.contains("Line dropped"));
    EXPECT_TRUE(sessionLog.contains("The line dropped"));
    EXPECT_TRUE(sessionLog.contains("The line is not open"));
}

TEST_F(EchoSessionTest, CancelAndCancelAllFromTheWindow)
{
    TfrmCommWindow::install();
    simulate({.silentFromReply = 3});
    tCommList list = threeJobs();
    ASSERT_TRUE(startRecording(list));
    auto* form = qobject_cast<TfrmCommWindow*>(CurSession->Window()->View());
    ASSERT_NE(form, nullptr);
    for (int t = 0; t < 20; ++t)
        advance(1);
    ASSERT_TRUE(form->btnCancel->isEnabled());
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(form->btnCancel->isEnabled());
    advance(tCommSession::kCancelPauseTicks + 2);
    ASSERT_EQ(list.Items[1]->CurrentStatus, int(JobProgress::Running));
    ASSERT_TRUE(form->btnCancelAll->isEnabled());
    QTest::mouseClick(form->btnCancelAll, Qt::LeftButton);
    runToEnd();
    EXPECT_EQ(record.statuses, (QList<int>{kCancelled, kCancelled, kCancelled}));
    EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{SessionMsg::mpmAllDone});
    EXPECT_TRUE(form->mmoProgress->toPlainText().contains("Canceling All Events for Machine:"));
}

TEST_F(EchoSessionTest, AnUnexpectedEventIsLoggedAndTheJobGoesOn)
{
    simulate();
    // An EOT slips in before the register's answer to the first block sent.
    bool injected = false;
    QObject scope;   // ends the connection with the test body: the simulator logs on in tear-down
    QObject::connect(core.get(), &sim::SimulatorCore::logLine, &scope, [&](const QString& line) {
        if (!injected && line.startsWith("<- 02 50 55 54")) {   // STX "PUT"
            injected = true;
            pair.device().write("\x04");
        }
    });
    tCommList list = threeJobs();
    ASSERT_TRUE(startRecording(list));
    runToEnd();
    EXPECT_TRUE(injected);
    EXPECT_TRUE(sessionLog.contains("Unexpected Message GotEot")) << sessionLog.toStdString();
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood}));
}

// --- real lines at scaled ticks -------------------------------------------------------------------

namespace {

class RealLineSessionTest : public EchoSessionTest {
protected:
    void runOnRealLines(tCommList& list, tCommSetup realSetup)
    {
        TfrmCommWindow::install();
        ASSERT_TRUE(DoComm(&list, record.onMachine(), record.onItem(), realSetup));
        QObject::connect(CurSession.get(), &tCommSession::finished, [this] {
            record.finished = true;
            sessionLog = CurSession->SessionMachine->CommLog.join('\n');
        });
        form = qobject_cast<TfrmCommWindow*>(CurSession->Window()->View());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([this] { return record.finished; }, kWaitMs)) << logText().toStdString();
    }

    platform::ScopedTickSpeed speed{10};
    sim::SimulatorCore realCore{std::make_unique<sim::EchoDialect>(), registerFixture()};
    TfrmCommWindow* form = nullptr;
};

} // namespace

TEST_F(RealLineSessionTest, OverAPseudoTerminal)
{
    tCommList list = threeJobs();
    list.Machine->CommPort = realCore.openPty();
    runOnRealLines(list, {});
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood}));
    EXPECT_TRUE(form->mmoProgress->toPlainText().contains("Terminating Communications"));
    EXPECT_TRUE(form->pnlSerialPort->isVisible());
    EXPECT_EQ(realCore.fixture().stored("tEcrPrgTestDept").size(), 2);
}

TEST_F(RealLineSessionTest, OverLocalhostTcp)
{
    const quint16 port = realCore.listenTcp();
    tCommList list = threeJobs();
    list.Machine->CommType = kCommTcpIp;
    list.Machine->RegAddress = "127.0.0.1";
    QList<quint16> askedPorts;
    tCommSetup tcp;
    tcp.Lines = [&](const CommLineRequest& request, platform::TickClock& clock) -> std::unique_ptr<platform::Line> {
        askedPorts << request.port;
        return std::make_unique<platform::TcpLine>(request.host, port, platform::TcpLine::kDefaultConnectTicks, clock);
    };
    runOnRealLines(list, tcp);
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood}));
    EXPECT_EQ(askedPorts, QList<quint16>{TdmCommTest::kTcpPort});
    EXPECT_TRUE(form->pnlTcpIp->isVisible());
    EXPECT_EQ(form->pnlConnected->text(), "Disconnected") << "closed at the end";
    EXPECT_EQ(realCore.fixture().stored("tEcrPrgTestDept").size(), 2);
}

TEST_F(RealLineSessionTest, ATcpConnectThatFailsEndsTheMachineAsFailed)
{
    // A port held bound and never listening: a connect there is refused, and no other test
    // running meanwhile can start listening there.
    QTcpSocket closed;
    ASSERT_TRUE(closed.bind(QHostAddress::LocalHost));
    const quint16 closedPort = closed.localPort();
    tCommList list = threeJobs();
    list.Machine->CommType = kCommTcpIp;
    list.Machine->RegAddress = "127.0.0.1";
    tCommSetup tcp;
    tcp.Lines = [closedPort](const CommLineRequest& request, platform::TickClock& clock) {
        return std::make_unique<platform::TcpLine>(request.host, closedPort, platform::TcpLine::kDefaultConnectTicks,
                                                   clock);
    };
    runOnRealLines(list, tcp);
    EXPECT_TRUE(record.statuses.isEmpty());
    EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{SessionMsg::mpmLogonFailed});
    EXPECT_TRUE(sessionLog.contains("Error opening Winsock connection")) << sessionLog.toStdString();
}
