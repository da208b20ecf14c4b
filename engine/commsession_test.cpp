/*
 * Runs whole sessions on a fake clock against a scripted register module and checks how the jobs
 * and the machine end. A test fills the Script, builds a job list whose machine makes a
 * ScriptedModule, starts the session and advances ticks until it is over. Script is shared by
 * reference: the codes to report go in, the ticks at which jobs started come out. The results are
 * then read from the record, the machine's CommLog and the trace files. Each list has to outlive
 * its session, because the session points at jobs the list owns.
 */
#include "engine/commsession.h"

#include "engine/testing/commtestbed.h"

#include <QFile>
#include <optional>

namespace {

// What a scripted register module does: the code its log-on reports (none: it stays
// silent), and per job the code it reports after `jobTicks` ticks (none: silent, for ever).
struct Script {
    std::optional<int> logOn = int(CommResult::mpmSuccessful);
    // Indexed by the order in which jobs start, not by ClassNumber. A job past the end of the list
    // counts as silent.
    QList<std::optional<int>> jobs;
    int jobTicks = 2;
    // Before reporting its job's code the module reports a log-on code as well, as a
    // confused module might.
    bool logOnAgainInJob = false;
    // The job's last step takes this many ticks (storing a large report, events served).
    int busyTicks = 0;
    // What happened, in clock ticks.
    QList<qint64> jobStarts;
};

// Treats sending and reading jobs alike: each becomes one step that runs after jobTicks and
// reports the scripted code.
class ScriptedModule : public TdmCommBase {
public:
    ScriptedModule(QObject* owner, Script& script, platform::TickClock& clock)
        : TdmCommBase(owner), m_script(script), m_clock(clock)
    {
    }

    void LogOn() override
    {
        if (m_script.logOn)
            ReportResult(CommResult(*m_script.logOn));
    }
    void LogOff() override {}
    void SendProgram(tCommItem& item) override { start(item); }
    void GetProgram(tCommItem& item) override { start(item); }
    void ReadReport(tCommItem& item) override { start(item); }
    // With the session's margin of 36 ticks, a silent log-on or job is failed after about 20 + 36
    // = 56 ticks.
    int LongestTimeoutTicks() const override { return 20; }
    // ENQ bytes from the register reach the step, which wants none of them.
    void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port, tCommMachine& machine,
                TCommResultEvent onResult, platform::TickClock& clock) override
    {
        TdmCommBase::Create(logMemo, spare, registerIndex, port, machine, std::move(onResult), clock);
        // Gives the tests an event that completes nothing: a single byte 05 on the line arrives as
        // PollMsg::GotEnq.
        platform::PacketSpec enq;
        enq.start = QByteArray(1, '\x05');
        enq.autoEnable = true;
        AddEventPacket(enq, PollMsg::GotEnq);
    }

private:
    void start(tCommItem&)
    {
        // Taken before the append below, so the first job gets index 0.
        const int job = int(m_script.jobStarts.size());
        // Noted for silent jobs too, so a test can wait until such a job is running and then
        // cancel it.
        m_script.jobStarts << m_clock.ticks();
        // value() yields an empty optional past the end of the list, where operator[] would be out
        // of range.
        const std::optional<int> code = m_script.jobs.value(job);
        if (!code)
            return;
        // The code is captured by value because start() has long returned when the step runs.
        Step = [this, code] {
            // Moves the clock from inside the step, so timers fall due while the step is still at
            // work. The cast requires the session to run on a FakeClock.
            if (m_script.busyTicks > 0)
                platform::TickTimer::advance(static_cast<platform::FakeClock&>(m_clock), m_script.busyTicks);
            // Comes before the job's own code, while the job is still open; afterwards it would
            // test a different case.
            if (m_script.logOnAgainInJob)
                OnResult(int(CommResult::mpmSuccessful));
            ReportResult(CommResult(*code));
        };
        // Started after Step is set, so that the expiry finds the step to run.
        StartBlockTimer(m_script.jobTicks);
    }
    Script& m_script;
    platform::TickClock& m_clock;
};

// Brings the scripted module into the session: the machine's Ecr is asked for a module and hands
// out a ScriptedModule on the fixture's script and clock.
class tEcrScripted : public tEcr {
public:
    tEcrScripted(Script& script, platform::TickClock& clock) : tEcr(0), m_script(script), m_clock(clock) {}
    QString ClassName() const override { return QStringLiteral("tEcrScripted"); }
    TdmCommBase* CreateCommModule(QObject* owner, bool) override { return new ScriptedModule(owner, m_script, m_clock); }

private:
    Script& m_script;
    platform::TickClock& m_clock;
};

// Owns the Script that the Ecr and the module refer to, so a test may still change it after
// building its list.
class CommSessionTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        // Opens the register's end of the line; the host end is left for the session to open and
        // close.
        pair.device().open();
    }

    // The machine with the scripted module and `jobs` send jobs numbered 1, 2, ...
    tCommList list(int jobs)
    {
        tCommList l;
        l.Machine = machine();
        l.Machine->Ecr = std::make_unique<tEcrScripted>(script, clock);
        for (int i = 1; i <= jobs; ++i) {
            l.Items.push_back(sendJob(std::make_unique<tEcrPrgTestDept>()));
            // Numbers start at 1 and let a test tell jobs apart, as the spaced-job test does with
            // job 3.
            l.Items.back()->ClassNumber = i;
        }
        return l;
    }

    QStringList traceLines() const
    {
        // A missing file reads as no lines, and empty lines are dropped.
        QFile f(logPath("\\CommTrace.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

    Script script;
};

} // namespace

// Covers both refusals, a machine without jobs and no list at all; neither may leave a session
// behind.
TEST_F(CommSessionTest, AListWithoutJobsStartsNothing)
{
    tCommList onlyMachine = list(0);
    EXPECT_FALSE(start(onlyMachine));
    EXPECT_FALSE(DoComm(nullptr, {}, {}, setup()));
    EXPECT_FALSE(CurSession);
    EXPECT_TRUE(requests.isEmpty());
}

// Each job's status and the machine's message come from the results the module reports.
TEST_F(CommSessionTest, JobsAndMachineEndAsTheirResultsSay)
{
    const int ok = int(CommResult::mpmPollSuccessful), failed = int(CommResult::mpmFailed);
    const int done = int(CommStatus::Successful), bad = int(CommStatus::Failed);
    const struct {
        const char* name;
        std::optional<int> logOn;
        QList<std::optional<int>> jobs;
        // Empty where the log-on fails: the jobs then get no callback of their own, only the
        // machine is reported.
        QList<int> statuses;
        SessionMsg machine;
        const char* logLine;
    } cases[] = {
        {"all good", 3, {ok, ok}, {done, done}, SessionMsg::mpmAllDone, "Using COM1"},
        {"a failed job, the next still runs", 3, {failed, ok}, {bad, done}, SessionMsg::mpmAllDone, "Failed"},
        {"log-on failed", failed, {}, {}, SessionMsg::mpmLogonFailed, "Logon Failed, unknown cause"},
        {"modem could not dial", int(CommResult::mpmTapiBusy), {}, {}, SessionMsg::mpmUserCancelAll,
         "Canceling Initializing Communications"},
        {"log-on never answers", std::nullopt, {}, {}, SessionMsg::mpmLogonFailed, "No response from the register"},
        {"a job never answers", 3, {std::nullopt, ok}, {bad, done}, SessionMsg::mpmAllDone,
         "No response from the register"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The module takes its job index from the size of jobStarts, so old entries must go. With
        // two left over, the next case's first job would read jobs[2] and stay silent.
        script = Script{};
        script.logOn = c.logOn;
        script.jobs = c.jobs;
        record = SessionRecord{};
        tCommList l = list(2);
        ASSERT_TRUE(start(l));
        runToEnd();
        EXPECT_TRUE(record.finished);
        EXPECT_EQ(record.statuses, c.statuses);
        EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{c.machine});
        // Read through the session, because starting it took the machine out of `l`.
        EXPECT_TRUE(CurSession->SessionMachine->CommLog.join('\n').contains(QLatin1String(c.logLine)))
            << CurSession->SessionMachine->CommLog.join('\n').toStdString();
        EXPECT_FALSE(pair.host().isOpen()) << "the line is closed at the end";
        // Frees the session before `l` goes out of scope with the jobs it points at.
        CurSession.reset();
    }
}

TEST_F(CommSessionTest, ALineThatDoesNotOpenEndsTheSessionOnce)
{
    pair.host().failNextOpen(platform::OpenFailure::Unavailable, "no such port");
    tCommList l = list(2);
    // The start still counts as successful; the failed open shows up later as the machine's
    // message.
    ASSERT_TRUE(start(l));
    runToEnd();
    // Comparing with a list of one checks the message and also that it came once.
    EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{SessionMsg::mpmLogonFailed});
    EXPECT_TRUE(record.items.isEmpty());
    EXPECT_TRUE(CurSession->SessionMachine->CommLog.join('\n').contains("no such port"));
    EXPECT_TRUE(script.jobStarts.isEmpty());
}

TEST_F(CommSessionTest, CancelAllDuringTheSecondOfThreeJobs)
{
    // Job 1 answers and job 2 stays silent, so the session is sure to be inside job 2 when the
    // cancel comes.
    script.jobs = {int(CommResult::mpmPollSuccessful), std::nullopt, std::nullopt};
    tCommList l = list(3);
    ASSERT_TRUE(start(l));
    // The limit of 100 ticks turns a session that gets stuck into a failed assertion instead of an
    // endless loop.
    for (int t = 0; t < 100 && script.jobStarts.size() < 2; ++t)
        advance(1);
    ASSERT_EQ(script.jobStarts.size(), 2);
    ASSERT_TRUE(CurSession->Window()->CancelEnabled());
    CurSession->Window()->CancelAll();
    runToEnd();
    // The third job is reported as cancelled although it never reached the module, which keeps the
    // rule of one result for each job.
    EXPECT_EQ(record.statuses,
              (QList<int>{int(CommStatus::Successful), int(CommStatus::UserCancelled), int(CommStatus::UserCancelled)}));
    EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{SessionMsg::mpmAllDone});
    EXPECT_EQ(script.jobStarts.size(), 2) << "the third job never started";
    EXPECT_TRUE(CurSession->SessionMachine->CommLog.join('\n').contains("Canceling All Events for Machine:"));
}

TEST_F(CommSessionTest, ACancelledJobIsFollowedByTheNextAfterAPause)
{
    script.jobs = {std::nullopt, int(CommResult::mpmPollSuccessful)};
    tCommList l = list(2);
    ASSERT_TRUE(start(l));
    for (int t = 0; t < 100 && script.jobStarts.isEmpty(); ++t)
        advance(1);
    ASSERT_EQ(script.jobStarts.size(), 1);
    // The pause is measured from the cancel, not from the start of the job.
    const qint64 cancelledAt = clock.ticks();
    CurSession->Window()->Cancel();
    CurSession->Window()->Cancel();   // the buttons are disabled now: nothing more
    runToEnd();
    EXPECT_EQ(record.statuses, (QList<int>{int(CommStatus::UserCancelled), int(CommStatus::Successful)}));
    ASSERT_EQ(script.jobStarts.size(), 2);
    EXPECT_GE(script.jobStarts[1] - cancelledAt, tCommSession::kCancelPauseTicks);
}

TEST_F(CommSessionTest, SpacedJobsAfterTheFirstWaitNinetyTicks)
{
    // Jobs 1 and 2 are spaced and job 3 is not. That covers a spaced job that comes first, one
    // that must wait, and a plain job following a spaced one.
    RegisterSpacedJobKind([](const tCommItem& item) { return item.ClassNumber != 3; });
    script.jobs = {int(CommResult::mpmPollSuccessful), int(CommResult::mpmPollSuccessful),
                   int(CommResult::mpmPollSuccessful)};
    // A job of one tick leaves the distance between two starts almost entirely to the pause.
    script.jobTicks = 1;
    tCommList l = list(3);
    const qint64 begin = clock.ticks();
    ASSERT_TRUE(start(l));
    runToEnd();
    ASSERT_EQ(script.jobStarts.size(), 3);
    EXPECT_LT(script.jobStarts[0] - begin, 5) << "the first job starts at once";
    EXPECT_GE(script.jobStarts[1] - script.jobStarts[0], tCommSession::kSpacedJobPauseTicks);
    EXPECT_LT(script.jobStarts[2] - script.jobStarts[1], 5) << "job 3 is no spaced kind";
}

// A log-on code while a job runs is a module's mistake: it must not start the next job.
TEST_F(CommSessionTest, ALogOnCodeDuringAJobStartsNoFurtherJob)
{
    script.jobs = {int(CommResult::mpmPollSuccessful), int(CommResult::mpmPollSuccessful)};
    script.logOnAgainInJob = true;
    script.jobTicks = 10;
    tCommList l = list(2);
    ASSERT_TRUE(start(l));
    runToEnd();
    ASSERT_EQ(script.jobStarts.size(), 2);
    EXPECT_GE(script.jobStarts[1] - script.jobStarts[0], 10) << "job 2 began only when job 1 ended";
    EXPECT_EQ(record.statuses, (QList<int>{int(CommStatus::Successful), int(CommStatus::Successful)}));
    // The stray code moves no job on, but it must leave its mark in the trace.
    EXPECT_TRUE(traceLines().contains("MpsPolling - unexpected state"));
    EXPECT_TRUE(QFile::exists(logPath("\\CommError.txt")));
}

TEST_F(CommSessionTest, TracesTheSessionAndClosesTheWindowAfterAPause)
{
    script.jobs = {int(CommResult::mpmPollSuccessful)};
    tCommList l = list(1);
    ASSERT_TRUE(start(l));
    // Stops at the machine's message, which comes before the closing pause, so the pause can be
    // measured from here.
    for (int t = 0; t < 100 && record.machineMsgs.isEmpty(); ++t)
        advance(1);
    ASSERT_EQ(record.machineMsgs.size(), 1);
    EXPECT_TRUE(CurSession->IsActive());
    // 39 of the 40 ticks: the line must still be open.
    advance(tCommSession::kClosePauseTicks - 1);
    EXPECT_TRUE(pair.host().isOpen()) << "the window closes only after the pause";
    // Brings the total to 41, one tick past the pause.
    advance(2);
    EXPECT_FALSE(CurSession->IsActive());
    EXPECT_TRUE(record.finished);
    // Compares the whole trace, so an extra, missing or reordered step fails the test as well.
    EXPECT_EQ(traceLines(), (QStringList{"MpsLogon - mpmInitial", "CommCallback - mpmSuccessful",
                                         "MpsPolling - mpmPollStart", "CommCallback - mpmPollSuccessful",
                                         "MpsPolling - mpmSuccessful", "MpsPolling - mpmSuccessful - Next CommItem nil"}));
    QFile commError(logPath("\\CommError.txt"));
    ASSERT_TRUE(commError.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(commError.readAll()).trimmed(), CurSession->Window()->Log().text().trimmed());
    // Neither the group nor others may read the log.
    EXPECT_EQ(commError.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    tCommMachine* sessionMachine = CurSession->SessionMachine;
    EXPECT_EQ(CurCommMachine, sessionMachine);
    CurSession.reset();
    // CurCommMachine points at a machine the session owns, so freeing the session has to clear it.
    EXPECT_EQ(CurCommMachine, nullptr);
}

// A modem call that connects runs the jobs; one that fails ends the machine as failed, or
// as cancelled when the modem could not be reached at all.
TEST_F(CommSessionTest, ModemCallsReachTheSessionsResult)
{
    const struct {
        const char* name;
        // What the modem end replies; empty stands for a modem that never reports a connection.
        QByteArray answer;
        bool portOpens;
        QList<int> statuses;
        SessionMsg machine;
    } cases[] = {
        {"connect", "CONNECT 9600", true, {int(CommStatus::Successful)}, SessionMsg::mpmAllDone},
        {"busy", "BUSY", true, {}, SessionMsg::mpmLogonFailed},
        {"no carrier", "NO CARRIER", true, {}, SessionMsg::mpmLogonFailed},
        {"no connection in time", "", true, {}, SessionMsg::mpmLogonFailed},
        {"modem port missing", "", false, {}, SessionMsg::mpmUserCancelAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script = Script{};
        script.jobs = {int(CommResult::mpmPollSuccessful)};
        record = SessionRecord{};
        pair.device().open();
        // Plays the modem on the device end, and lives until the end of this case, after the
        // session is freed.
        AtResponder modem(pair.device(), c.answer);
        if (!c.portOpens)
            pair.host().failNextOpen(platform::OpenFailure::Unavailable, "no such device");
        tCommList l = list(1);
        l.Machine->CommType = kCommModem;
        l.Machine->Phone = "555 1234";
        ASSERT_TRUE(start(l));
        // Allows many ticks, since the case without an answer ends only when the wait for a
        // connection runs out.
        runToEnd(3000);
        EXPECT_TRUE(record.finished);
        EXPECT_EQ(record.statuses, c.statuses);
        EXPECT_EQ(record.machineMsgs, QList<SessionMsg>{c.machine});
        CurSession.reset();
    }
}

TEST_F(CommSessionTest, ABusyStepIsNotSilence)
{
    script.jobs = {int(CommResult::mpmPollSuccessful)};
    // Far beyond the 56 ticks or so of the watchdog, so the job would fail if time spent inside a
    // step counted as silence.
    script.busyTicks = 300;
    tCommList l = list(1);
    ASSERT_TRUE(start(l));
    runToEnd();
    EXPECT_EQ(record.statuses, QList<int>{int(CommStatus::Successful)});
}

// Events that move nothing on are no sign of life: a line that keeps sending bytes to a job
// that never ends is failed by the watchdog all the same.
TEST_F(CommSessionTest, EventsWithoutProgressDoNotKeepAJobAlive)
{
    script.jobs = {std::nullopt};
    tCommList l = list(1);
    ASSERT_TRUE(start(l));
    // A byte every 5 ticks stays well inside the watchdog's time. If mere events restarted it, the
    // job would never fail and the loop would run out at 2000 ticks with finished still false.
    for (int t = 0; t < 2000 && !record.finished; t += 5) {
        pair.device().write(QByteArray(1, '\x05'));
        advance(5);
    }
    EXPECT_TRUE(record.finished);
    EXPECT_EQ(record.statuses, QList<int>{int(CommStatus::Failed)});
}

TEST_F(CommSessionTest, FailingCallbacksDoNotStopTheSession)
{
    script.jobs = {int(CommResult::mpmPollSuccessful), int(CommResult::mpmFailed)};
    tCommList l = list(2);
    int items = 0;
    bool finished = false;
    // Calls DoComm directly to pass in callbacks that throw.
    ASSERT_TRUE(DoComm(
        &l, [](SessionMsg, tCommMachine&) { throw std::runtime_error("queue broke"); },
        [&](tCommItem&) {
            // Counted before the throw, so the total shows that the second job was reported
            // despite the first exception.
            ++items;
            throw std::runtime_error("queue broke");
        },
        setup()));
    // Connecting after the start is early enough: the session goes on by events, and no tick has
    // passed yet.
    QObject::connect(CurSession.get(), &tCommSession::finished, [&] { finished = true; });
    for (int t = 0; t < 500 && !finished; ++t)
        advance(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(items, 2);
    EXPECT_TRUE(CurSession->Window()->Log().text().contains("Session callback failed: queue broke"));
}

TEST_F(CommSessionTest, OneSessionAtATime)
{
    // A silent job keeps the first session running while the second is tried.
    script.jobs = {std::nullopt};
    tCommList first = list(1);
    ASSERT_TRUE(start(first));
    tCommList second = list(1);
    EXPECT_FALSE(DoComm(&second, {}, {}, setup()));
    // The refusal has to come before a session is built, because its constructor takes the machine
    // out of the list.
    EXPECT_TRUE(second.Machine) << "the second list is left as it was";
}
