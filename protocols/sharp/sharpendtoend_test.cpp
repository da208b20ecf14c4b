// Whole sessions of a Sharp-speaking machine against the simulated Sharp register over a
// pseudo-terminal (real time, scaled ticks): log-on, program send and save back, report
// read, consolidation over in-line registers, and the same jobs queued and run by the
// pending queue into the history.
#include "protocols/sharp/sharpframe.h"
#include "protocols/sharp/testing/sharptestbed.h"
#include "protocols/sharp/testing/sharptestmodel.h"

#include "engine/pendingtables.h"
#include "engine/machine.h"
#include "engine/progress.h"
#include "engine/tdmpending.h"
#include "platform/clock/scopedtickspeed.h"

#include <QTest>
#include <algorithm>

namespace {

constexpr int kWaitMs = 60000;   // a bound only: a run ends as soon as its session does
const int kGood = int(CommStatus::Successful);

class SharpSessionTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        tables = std::make_shared<SandboxSharpTables>(dataPath("Polling"));
        RegisterSharpTestFamily(tables);
        fixture.setBlocks("file-31", SharpTestBlocks(0x31, {{10, "SALES"}, {11, "TAX"}, {12, "NET"}}));
    }

    // REG1 as Sharp model `model` on the simulator's pseudo-terminal (behind a modem when
    // `modem`).
    tCommList listFor(int model, sim::FaultPlan faults = {}, bool modem = false)
    {
        platform::Table machines(dataPath("Polling"), "Machine");
        machines.open();
        EXPECT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("Model", model);
        machines.post();
        tCommList list;
        list.Machine = machine();
        auto sharpRegister = std::make_unique<sim::SharpDialect>();
        dialect = sharpRegister.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(sharpRegister), fixture, faults);
        if (modem) {
            core->setModem({"CONNECT 9600"});
            list.Machine->CommType = kCommModem;
            list.Machine->Phone = QStringLiteral("555-0199");
        }
        list.Machine->CommPort = core->openPty();
        return list;
    }

    // A poll of REG1 from a register that never answers.
    tCommList silentRegisterPoll()
    {
        tCommList list = listFor(1, {.silentFromReply = 1});
        list.Items.push_back(sharpPoll());
        return list;
    }

    static std::unique_ptr<tCommItem> sharpPoll()
    {
        auto item = std::make_unique<tCommItem>();
        item->ActionType = int(ActionType::PollRegister);
        item->Rpt = std::make_unique<tEcrRptSharpTest>();
        item->TableName = item->Rpt->GetTableName();
        return item;
    }

    // Runs `list` on the program's lines (or those `setup` makes); `onItem` hears each job
    // reported after the record does.
    void run(tCommList& list, tCommSetup setup = {}, TItemDoneEvent onItem = {})
    {
        TItemDoneEvent recorded = [recordItem = record.onItem(), onItem](tCommItem& item) {
            recordItem(item);
            if (onItem)
                onItem(item);
        };
        ASSERT_TRUE(DoComm(&list, record.onMachine(), recorded, std::move(setup)));
        QObject::connect(CurSession.get(), &tCommSession::finished, [this] {
            record.finished = true;
            sessionLog = CurSession->SessionMachine->CommLog.join('\n');
        });
        EXPECT_TRUE(QTest::qWaitFor([this] { return record.finished; }, kWaitMs)) << logText().toStdString();
    }

    void fillTestFile(tCommMachine& machine, const QList<QPair<int, QString>>& rows)
    {
        auto table = OpenMachinePrgTable(machine, tEcrPrgSharpTestFile());
        table->emptyTable();
        for (const auto& [code, name] : rows) {
            table->append();
            table->setValue("Code", code);
            table->setValue("Name", name);
            table->post();
        }
    }

    int reportRows()
    {
        platform::Table table(reportPath("Polling"), tEcrRptSharpTest().GetTableName());
        if (!table.exists())
            return 0;
        table.open();
        return table.recordCount();
    }

    platform::ScopedTickSpeed speed{10};
    std::shared_ptr<SandboxSharpTables> tables;
    sim::Fixture fixture;
    std::unique_ptr<sim::SimulatorCore> core;
    sim::SharpDialect* dialect = nullptr;
    QString sessionLog;
};

// A register that never answers (unplugged, switched off): the log-on frame goes every 3.5 s,
// 501 times in all, half an hour at the line's own pace. Each try is shown; then the log-on
// fails with "Too Many Retries". The session's watchdog neither ends it sooner nor lets it
// run on, and the window closes with it.
TEST_F(SharpSessionTest, SilentRegisterIsTriedThePrescribedCountThenFails)
{
    platform::ScopedTickSpeed fast{500};   // half an hour in 3.5 s; the watchdog still has 24 ms
    RecordingProgress progress;
    setProgressService(&progress);
    tCommList list = silentRegisterPoll();
    run(list);
    setProgressService(nullptr);
    EXPECT_EQ(core->repliesSent(), 501) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Too Many Retries")) << sessionLog.toStdString();
    EXPECT_FALSE(sessionLog.contains("No response from the register")) << "the watchdog cut it short";
    EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{SessionMsg::mpmLogonFailed});
    ASSERT_EQ(progress.windows.size(), 1u);
    const auto& window = *progress.windows.front();
    EXPECT_EQ(window.text, "No answer from the register, try 500 of 500");
    EXPECT_EQ(window.maximum, 500);
    EXPECT_EQ(window.positions.size(), 500);
    EXPECT_FALSE(window.open);
}

// Cancel during those tries ends the log-on at once: no further frame, the window gone.
TEST_F(SharpSessionTest, CancelEndsTheTriesOfASilentRegisterAtOnce)
{
    platform::ScopedTickSpeed fast{200};
    RecordingProgress progress;
    setProgressService(&progress);
    tCommList list = silentRegisterPoll();
    ASSERT_TRUE(DoComm(&list, record.onMachine(), record.onItem(), {}));
    QObject::connect(CurSession.get(), &tCommSession::finished, [this] { record.finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return core->repliesSent() >= 3; }, kWaitMs));
    ASSERT_EQ(progress.openWindows(), 1);
    CurSession->Window()->Cancel();
    EXPECT_TRUE(QTest::qWaitFor([this] { return record.finished; }, kWaitMs));
    const int frames = core->repliesSent();
    EXPECT_EQ(progress.openWindows(), 0);
    QTest::qWait(100);   // 5 block periods at this speed: nothing more goes out
    EXPECT_EQ(core->repliesSent(), frames);
    EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{SessionMsg::mpmUserCancelAll});
    setProgressService(nullptr);
}

TEST_F(SharpSessionTest, ProgramSentAndSavedBackThenReportRead)
{
    tCommList list = listFor(1);
    fillTestFile(*list.Machine, {{5, "FIG"}, {6, "KIWI"}, {7, "LIME"}});
    list.Items.push_back(sendJob(std::make_unique<tEcrPrgSharpTestFile>()));
    list.Items.push_back(saveJob(std::make_unique<tEcrPrgSharpTestFile>()));
    list.Items.push_back(sharpPoll());
    run(list);
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood})) << sessionLog.toStdString();
    // what the register stored is what it gave back, and the table is as it was
    const QList<QByteArray> stored = core->fixture().stored("file-2A");
    EXPECT_EQ(stored, SharpTestBlocks(0x2A, {{5, "FIG"}, {6, "KIWI"}, {7, "LIME"}}));
    auto table = OpenMachinePrgTable(*CurSession->SessionMachine, tEcrPrgSharpTestFile());
    EXPECT_EQ(table->recordCount(), 3);
    ASSERT_TRUE(table->locate({"Code"}, {6}));
    EXPECT_EQ(table->value("Name").toString(), "KIWI");
    EXPECT_EQ(reportRows(), 3);
    EXPECT_TRUE(sessionLog.contains("Reading Report Sharp Test"));
}

// Rows queued for a Sharp machine run through the pending queue: the file is sent and saved
// back, the report read, and the row lands in the history as successful.
TEST_F(SharpSessionTest, QueuedJobsRunThroughThePendingQueue)
{
    tCommList list = listFor(1);
    fillTestFile(*list.Machine, {{5, "FIG"}, {6, "KIWI"}});
    {
        platform::Table machines(dataPath("Polling"), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("CommPort", list.Machine->CommPort);
        machines.post();
    }
    QueueJobs(dataPath("Polling"), "REG1",
              {{ActionType::SendProgram, 0}, {ActionType::SaveProgram, 0}, {ActionType::PollRegister, 0}});
    TdmPending pending;
    ASSERT_TRUE(pending.RunPending(0));

    const HistoryRun run = OnlyHistoryRun(dataPath("Polling"));
    EXPECT_EQ(run.status, kGood) << run.commLog.toStdString();
    EXPECT_TRUE(run.commLog.contains("Sending Program Test File")) << run.commLog.toStdString();
    EXPECT_EQ(run.itemStatuses, (QList<int>{kGood, kGood, kGood}));
    EXPECT_EQ(core->fixture().stored("file-2A"), SharpTestBlocks(0x2A, {{5, "FIG"}, {6, "KIWI"}}));
    EXPECT_EQ(reportRows(), 3);
    platform::Table pendingRows(dataPath("Polling"), "Pending");
    pendingRows.open();
    EXPECT_EQ(pendingRows.recordCount(), 0);
}

TEST_F(SharpSessionTest, ConsolidationOverTwoInLineRegisters)
{
    tables->define(true, 1, 0, {}, {201, 202, 203});
    tCommList list = listFor(3);
    auto poll = sharpPoll();
    poll->Rpt->SetConsolidateFlag(3, 1);
    poll->Rpt->SetConsolidateFlag(4, 1);
    list.Items.push_back(std::move(poll));
    run(list);
    EXPECT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Consolidating Sharp Test"));
    EXPECT_EQ(dialect->commands(), (QStringList{"0/99-00/", "0/32-30/11///000201,000202/07/", "0/99-01/",
                                                "0/20-00/31///1010/", "0/99-01/"}));
    EXPECT_EQ(reportRows(), 3);
}


// The register's CTS is off as a job starts and comes on while the port is closed for the
// five-second wait: the port opens again (over a modem: the call is made again) and the job
// runs on the module that began the session. The next job meets a second drop the same way.
// Every job is reported once, each Successful, and the session ends.
TEST_F(SharpSessionTest, AJobAfterADroppedCtsRunsOnTheSessionsModule)
{
    for (const bool modem : {false, true}) {
        SCOPED_TRACE(modem ? "modem" : "direct line");
        tCommList list = listFor(1, {}, modem);
        fillTestFile(*list.Machine, {{5, "FIG"}, {6, "KIWI"}});
        list.Items.push_back(sharpPoll());
        list.Items.push_back(sendJob(std::make_unique<tEcrPrgSharpTestFile>()));
        list.Items.push_back(saveJob(std::make_unique<tEcrPrgSharpTestFile>()));
        const QList<tCommItem*> jobs{list.Items[0].get(), list.Items[1].get(), list.Items[2].get()};
        auto cts = std::make_shared<CtsScript>();
        cts->off = true;
        QList<TdmCommBase*> modules;
        const int rowsBefore = reportRows();
        record = {};
        run(list, {CtsScriptedLines(cts), nullptr}, [&](tCommItem&) {
            modules << CurSession->Window()->Module();
            if (modules.size() == 1)
                cts->off = true;   // and again as the send starts
        });
        EXPECT_TRUE(record.finished);
        EXPECT_EQ(record.items, jobs) << sessionLog.toStdString();
        EXPECT_EQ(record.statuses, QList<int>(3, kGood)) << sessionLog.toStdString();
        ASSERT_EQ(modules.size(), 3);
        EXPECT_NE(modules[0], nullptr);
        EXPECT_EQ(modules, QList<TdmCommBase*>(3, modules[0])) << "one module for the whole session";
        EXPECT_EQ(sessionLog.count("Register Has Dropped Comm"), 2) << sessionLog.toStdString();
        EXPECT_EQ(sessionLog.count("Re-Establishing Comm"), 2);
        EXPECT_TRUE(sessionLog.contains("CTS: ON   DSR: ")) << sessionLog.toStdString();
        EXPECT_EQ(reportRows() - rowsBefore, 3);
        EXPECT_EQ(core->fixture().stored("file-2A"), SharpTestBlocks(0x2A, {{5, "FIG"}, {6, "KIWI"}}));
        EXPECT_EQ(dialect->commands().count("0/99-00/"), 3) << "one log-on, a status check after the read and the send";
        if (modem) {
            EXPECT_EQ(core->modemCalls(), 3) << "the first call and one after each drop";
        }
    }
}

// An RJE the register refuses - with EOT, or with NAK to it and to its repeat - is logged and
// changes nothing of the job before it: the file went block by block and is stamped sent,
// the X, Z and T-LOG reads are stored; every job ends Successful.
TEST_F(SharpSessionTest, ARefusedRjeLeavesTheJobBeforeItDone)
{
    struct Passed : tEcrPrgSharpTestFile {
        QString GetFileCodeText() const override { return QStringLiteral("1234"); }
    };
    struct WithJob : tEcrRptSharpTest {
        QString GetReportJobCode() const override { return QStringLiteral("50"); }
    };
    struct TLog : tEcrRptSharpTest {
        QString GetReportName() const override { return QStringLiteral("T-LOG"); }
        int GetFileNumber() const override { return 0x88; }
        QString GetReportJobCode() const override { return QStringLiteral("5999"); }
    };
    const auto read = [](std::unique_ptr<tEcrRpt> report, int mode) {
        auto item = sharpPoll();
        report->SetOption(ReportOption::Mode, mode);
        item->Rpt = std::move(report);
        item->TableName = item->Rpt->GetTableName();
        return item;
    };
    fixture.setBlocks("file-88", SharpTestBlocks(0x88, {{20, "SALE"}}));
    tables->define(true, 1, 0, {}, {});
    // worked from the RJE frames (after their sequence digit): the file's code and "07" of a
    // Sharp 600; the report's print type and mode as the sub-command, its place (in line,
    // register not 0, daily) and job code; the T-LOG's fixed body
    const QStringList rjes{"/31-00/1234////07/", "/32-00/1150////07/", "/32-01/1150////07/", "/31-00/5999////07/"};
    for (const char* answer : {"eot", "nak"}) {
        SCOPED_TRACE(answer);
        tCommList list = listFor(2);
        ASSERT_EQ(dialect->setOption("serial-rje", answer), QString());
        fillTestFile(*list.Machine, {{5, "FIG"}, {6, "KIWI"}});
        list.Items.push_back(sendJob(std::make_unique<Passed>()));
        list.Items.push_back(read(std::make_unique<WithJob>(), 0));
        list.Items.push_back(read(std::make_unique<WithJob>(), 1));
        list.Items.push_back(read(std::make_unique<TLog>(), 0));
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const int rowsBefore = reportRows();
        record = {};
        run(list);
        EXPECT_EQ(record.statuses, QList<int>(4, kGood)) << sessionLog.toStdString();
        EXPECT_EQ(sessionLog.count("RJE Failed"), 4) << sessionLog.toStdString();
        const int tries = QByteArray(answer) == "nak" ? 2 : 1;   // a NAKed command goes once more
        for (const QString& rje : rjes) {
            const auto sent = std::count_if(dialect->commands().begin(), dialect->commands().end(),
                                            [&rje](const QString& command) { return command.mid(1) == rje; });
            EXPECT_EQ(sent, tries) << rje.toStdString() << "\n" << dialect->commands().join('|').toStdString();
        }
        EXPECT_GT(CurSession->SessionMachine->GetLastSent("Test File"), before);
        EXPECT_EQ(core->fixture().stored("file-2A"), SharpTestBlocks(0x2A, {{5, "FIG"}, {6, "KIWI"}}));
        EXPECT_EQ(reportRows() - rowsBefore, 3 + 3 + 1) << "the X and Z reads' three rows, the T-LOG's one";
    }
}

// A slow line (the register paced at 2400 baud of the tests' quickened time): blocks of
// about 1,000 bytes outlast the register's usual 3.5 s. The save stores each block once and
// the file goes back byte for byte - also when the PC thinks the line faster than it is and
// the block arrives after its time-out. A register that stops before the last block fails
// the save and leaves the table alone.
TEST_F(SharpSessionTest, LongBlocksOnASlowLineAreStoredOnceAndSentBackEqual)
{
    QList<QPair<int, QString>> rows;
    for (int code = 100; code < 180; ++code)
        rows.append({code, QStringLiteral("NAME%1").arg(code, 4, 10, QLatin1Char('0'))});
    const QList<QByteArray> blocks = SharpTestBlocks(0x2A, rows, 80);
    ASSERT_EQ(blocks.size(), 2);
    ASSERT_GT(blocks[1].size(), 1000);
    const struct {
        const char* what;
        int machineBaud;
        QList<QByteArray> file;
        bool sendBack;
        int status;
    } cases[] = {
        {"2400 baud", 2400, blocks, true, kGood},
        {"the line slower than the machine's setting", 115200, blocks, false, kGood},
        {"no last block", 115200, blocks.mid(0, 1), false, int(CommStatus::Failed)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.setBlocks("file-2A", c.file);
        tCommList list = listFor(1);
        dialect->setBytesPerSecond(2400);   // 240 bytes a second at the tick speed of ten
        list.Machine->BaudRate = c.machineBaud;
        fillTestFile(*list.Machine, {{1, "OLD"}});
        list.Items.push_back(saveJob(std::make_unique<tEcrPrgSharpTestFile>()));
        if (c.sendBack)
            list.Items.push_back(sendJob(std::make_unique<tEcrPrgSharpTestFile>()));
        record = {};
        run(list);
        auto table = OpenMachinePrgTable(*CurSession->SessionMachine, tEcrPrgSharpTestFile());
        EXPECT_EQ(record.statuses, QList<int>(c.sendBack ? 2 : 1, c.status)) << sessionLog.toStdString();
        EXPECT_EQ(table->recordCount(), c.status == kGood ? int(rows.size()) : 1);
        if (c.sendBack) {   // the PC writes two records a block
            EXPECT_TRUE(core->fixture().stored("file-2A") == SharpTestBlocks(0x2A, rows));
        }
    }
}

}  // namespace

// The simulator computes the register's check on its own; both must agree, down to texts of
// NUL bytes only (sum 0: 2^0 - 0 gives "01").
TEST(SharpCheckCharacters, TheSimulatorAndTheModuleAgree)
{
    for (const QByteArray& text : {QByteArray(1, '\0'), QByteArray(3, '\0'), QByteArray("A"),
                                   QByteArray(4096, '\xFF'), QByteArray("0/20-00/")})
        EXPECT_EQ(sim::SharpDialect::check(text), sharp::SharpBlockChecksum(text)) << text.toHex().left(16).constData();
    EXPECT_EQ(sharp::SharpBlockChecksum(QByteArray(1, '\0')), "01");
}
