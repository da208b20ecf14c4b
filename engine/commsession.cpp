/*
 * Runs a list of jobs against one machine as a state machine: State says where the session stands,
 * Msg what came last, and Run acts on the pair. DoComm creates the session and starts it; results
 * from the window arrive in CommCallback, which sets Msg and calls Run again. NextItem hands out
 * the jobs one at a time, startJob and endJob bracket each job that is run, and finish leads
 * through runFinish to the `finished` signal. One pause timer and one watchdog feed the same path,
 * and guard keeps exceptions out of the event loop.
 */
#include "engine/commsession.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "engine/einouterror.h"
#include "engine/logfiles.h"
#include "platform/clock/tickspeed.h"
#include "platform/line/ticktimer.h"

#include <QDebug>

std::unique_ptr<tCommSession> CurSession;
// Does not own the machine: it points at the one CurSession holds, and the session's destructor
// clears it.
tCommMachine* CurCommMachine = nullptr;

namespace {

// A static inside the function is built on first use, so a kind can be registered however early
// the caller runs.
std::vector<std::function<bool(const tCommItem&)>>& spacedJobKinds()
{
    static std::vector<std::function<bool(const tCommItem&)>> kinds;
    return kinds;
}

QDateTime now()
{
    return QDateTime::currentDateTime();
}

} // namespace

tCommList::tCommList() = default;
tCommList::~tCommList() = default;
tCommList::tCommList(tCommList&&) noexcept = default;
tCommList& tCommList::operator=(tCommList&&) noexcept = default;

void RegisterSpacedJobKind(std::function<bool(const tCommItem&)> isSpaced)
{
    spacedJobKinds().push_back(std::move(isSpaced));
}

void ClearSpacedJobKinds()
{
    spacedJobKinds().clear();
}

// One matching kind is enough; with no kinds registered, no job is spaced.
bool IsSpacedJob(const tCommItem& item)
{
    for (const auto& isSpaced : spacedJobKinds())
        if (isSpaced(item))
            return true;
    return false;
}

bool DoComm(tCommList* list, TMachineDoneEvent onMachineDone, TItemDoneEvent onItemDone, tCommSetup setup)
{
    if (!list || !list->Machine || list->Count() < 2)
        return false;
    if (CurSession && CurSession->IsActive()) {
        qWarning() << "A communications session is running; the next one waits";
        return false;
    }
    // The old session goes first and takes its window with it, so two windows are never alive
    // together.
    CurSession.reset();
    // Taken now because the constructor moves the machine out of the list; afterwards
    // list->Machine is null.
    CurCommMachine = list->Machine.get();
    CurSession = std::make_unique<tCommSession>(*list, std::move(onItemDone), std::move(onMachineDone), setup);
    // True means only that the session was started. A log-on that fails at once is still reported
    // through onMachineDone, before this call returns.
    CurSession->Run();
    return true;
}

tCommSession::tCommSession(tCommList& list, TItemDoneEvent onItemDone, TMachineDoneEvent onMachineDone,
                           tCommSetup setup)
    : OnMachineDone(std::move(onMachineDone)), OnItemDone(std::move(onItemDone)), m_machine(std::move(list.Machine)),
      m_setup(std::move(setup)),
      m_clock(m_setup.Clock ? *m_setup.Clock : platform::SystemTickClock::instance()),
      m_pause(std::make_unique<platform::TickTimer>(m_clock)),
      m_watchdog(std::make_unique<platform::TickTimer>(m_clock))
{
    SessionMachine = m_machine.get();
    // The session keeps plain pointers and the list goes on owning the jobs, so the list must
    // outlive the session's work on them.
    for (const auto& item : list.Items)
        Items.append(item.get());
    connect(m_pause.get(), &platform::TickTimer::timeout, this, [this] {
        // The step is taken out before it runs, so it can set a new pause of its own without that
        // being wiped afterwards.
        if (auto next = std::exchange(m_afterPause, {}))
            guard(next);
    });
    connect(m_watchdog.get(), &platform::TickTimer::timeout, this, [this] { guard([this] { onWatchdog(); }); });
}

tCommSession::~tCommSession()
{
    m_pause->stop();
    m_watchdog->stop();
    // An exception leaving a destructor would end the program.
    try {
        if (m_window)
            m_window->CloseComm();
    } catch (...) {
        // The program is leaving the session behind; its window goes in any case.
    }
    m_window.reset();
    // Left alone when it already points at another session's machine.
    if (CurCommMachine == m_machine.get())
        CurCommMachine = nullptr;
}

// Index moves only when there is a next job. With three jobs it stops at 2, and further calls keep
// giving null.
tCommItem* tCommSession::NextItem()
{
    if (Index + 1 >= Items.size())
        return nullptr;
    ++Index;
    return Items[Index];
}

// --- the state machine ------------------------------------------------------------------------

void tCommSession::Run()
{
    switch (State) {
    case SessionState::MpsLogon:
        if (Msg != SessionMsg::mpmInitial) {
            trace(QStringLiteral("MpsLogOn - unexpected state"));
            return;
        }
        trace(QStringLiteral("MpsLogon - mpmInitial"));
        // Set before the line is opened, because results that come during the opening count only
        // in MpsLoggingon.
        State = SessionState::MpsLoggingon;
        SessionMachine->StartTime = now();
        OpenLink();
        // A throw while opening is caught in OpenLink, which leaves nothing but this message
        // behind, so the session is ended here.
        if (Msg == SessionMsg::mpmLogonFailed)
            finish(SessionMsg::mpmLogonFailed);
        return;
    case SessionState::MpsLoggingon: runLoggingOn(); return;
    case SessionState::MpsPolling: runPolling(); return;
    case SessionState::MpsFinish: runFinish(); return;
    case SessionState::MpsClose:
    case SessionState::MpsDone: return;   // over: late results change nothing
    }
}

// The failures and cancels here end the session before a job has started: OnItemDone is not
// called, and only OnMachineDone carries the result.
void tCommSession::runLoggingOn()
{
    switch (Msg) {
    case SessionMsg::mpmFailed:
        trace(QStringLiteral("MpsLoggingon - mpmFailed"));
        statusLine(QStringLiteral("Logon Failed, unknown cause"));
        finish(SessionMsg::mpmLogonFailed);
        return;
    // CommCallback takes a log-on success straight to MpsPolling; what arrives here from it is an
    // mpmPollSuccessful during the log-on, which starts the jobs as well.
    case SessionMsg::mpmSuccessful:
        trace(QStringLiteral("MpsLoggingon - mpmSuccessful"));
        // Cancel comes back on once the first job has been started, through the true passed to
        // startJob.
        if (m_window)
            m_window->SetCancelEnabled(false);
        State = SessionState::MpsPolling;
        Msg = SessionMsg::mpmPollStart;
        Run();
        return;
    case SessionMsg::mpmUserCancel:
        trace(QStringLiteral("MpsLoggingon - mpmUserCancel"));
        statusLine(QStringLiteral("Canceling Initializing Communications"));
        // There is no single job to cancel yet, so this ends with the same result as cancelling
        // everything.
        finish(SessionMsg::mpmUserCancelAll);
        return;
    case SessionMsg::mpmUserCancelAll:
        trace(QStringLiteral("MpsLoggingon - mpmUserCancelAll"));
        statusLine(QStringLiteral("Canceling All Events for Machine:"));
        statusLine(QStringLiteral("    ") + SessionMachine->LogName);
        finish(SessionMsg::mpmUserCancelAll);
        return;
    case SessionMsg::mpmLogonFailed:   // the line did not open, or nothing came in time
        trace(QStringLiteral("MpsLoggingon - mpmLogonFailed"));
        finish(SessionMsg::mpmLogonFailed);
        return;
    default:
        trace(QStringLiteral("MpsLoggingOn - unexpected state"));
        return;
    }
}

void tCommSession::runPolling()
{
    switch (Msg) {
    case SessionMsg::mpmPollStart: {
        trace(QStringLiteral("MpsPolling - mpmPollStart"));
        // Replaces the time set before the log-on, so the recorded time covers the jobs; the
        // earlier one stands only if the log-on fails.
        SessionMachine->StartTime = now();
        tCommItem* item = NextItem();
        if (!item)
            finish(SessionMsg::mpmAllDone);
        else
            startJob(item, true);
        return;
    }
    case SessionMsg::mpmSuccessful:
        if (!traceJobResult(QStringLiteral("MpsPolling - mpmSuccessful"), m_jobRunning))
            return;
        endJob(CommStatus::Successful);
        // False leaves the cancel button as it is, since runJob can enable it but does not disable
        // it.
        nextOrFinish(false, QStringLiteral("MpsPolling - mpmSuccessful - Got next CommItem"),
                     QStringLiteral("MpsPolling - mpmSuccessful - Next CommItem nil"));
        return;
    case SessionMsg::mpmFailed:
        if (!traceJobResult(QStringLiteral("MpsPolling - mpmFailed"), m_jobRunning))
            return;
        statusLine(QStringLiteral("Failed"));
        endJob(CommStatus::Failed);
        nextOrFinish(true, QStringLiteral("MpsPolling - mpmFailed - Got next CommItem"),
                     QStringLiteral("MpsPolling - mpmSuccessful - Next CommItem nil"));
        return;
    case SessionMsg::mpmUserCancel:
        // Tests m_jobOpen, not m_jobRunning as the results above do: a job still waiting in its
        // spacing pause can be cancelled too.
        if (!traceJobResult(QStringLiteral("MpsPolling - mpmUserCancel"), m_jobOpen))
            return;
        // Must come before the pause below, because endJob stops the pause timer and drops the
        // step waiting on it.
        endJob(CommStatus::UserCancelled);
        pauseThen(kCancelPauseTicks, [this] { nextOrFinish(true, {}, {}); });
        return;
    case SessionMsg::mpmUserCancelAll:
        trace(QStringLiteral("MpsPolling - mpmUserCancelAll"));
        cancelAll();
        return;
    default:
        unexpected();
        return;
    }
}

// Traces `line`; a result without a job it could end (a late or repeated one) is traced
// as such and ignored: every job ends once.
bool tCommSession::traceJobResult(const QString& line, bool jobThere)
{
    trace(line);
    if (!jobThere)
        trace(line + QStringLiteral(" - no job running"));
    return jobThere;
}

// Finish: the machine's results go out, then the window closes after a pause.
void tCommSession::runFinish()
{
    // Both timers are silenced first, so neither a watchdog failure nor a waiting next job can
    // come in after the end.
    unwatch();
    m_pause->stop();
    m_afterPause = nullptr;
    // Set before the callback, so a result that arrives while it runs finds the session over and
    // changes nothing.
    State = SessionState::MpsClose;
    // The lines are copied while the window still exists and before OnMachineDone, which may want
    // them.
    SessionMachine->CommLog = m_window ? m_window->Log().lines() : QStringList();
    SessionMachine->EndTime = now();
    notify([this] {
        if (OnMachineDone)
            OnMachineDone(Msg, *SessionMachine);
    });
    pauseThen(kClosePauseTicks, [this] {
        // Whatever the close runs into, the session ends: the queue waits on `finished`.
        try {
            if (m_window)
                m_window->CloseComm();
        } catch (const std::exception& e) {
            trace(QStringLiteral("Close error: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            trace(QStringLiteral("Close error"));
        }
        // Set before the signal, so that its receivers see the session as done.
        State = SessionState::MpsDone;
        emit finished();
    });
}

// Works at once: when it returns, OnMachineDone has been called, and only closing the window and
// `finished` wait for the pause. It does not end an open job; callers do that first where a job's
// result matters.
void tCommSession::finish(SessionMsg msg)
{
    State = SessionState::MpsFinish;
    Msg = msg;
    Run();
}

// Translates the window's codes into session messages, and the names shift on the way:
// CommResult::mpmSuccessful is a log-on, while a finished job comes as mpmPollSuccessful and
// becomes SessionMsg::mpmSuccessful.
void tCommSession::CommCallback(int code)
{
    const std::optional<CommResult> result = commResultOf(code);
    if (!result)
        return;
    // Both cancels are written as mpmUserCancel here; the line Run adds next tells them apart.
    trace(QStringLiteral("CommCallback - ") +
          (*result == CommResult::mpmUserCancelAll ? QStringLiteral("mpmUserCancel") : QString(nameOf(*result))));
    switch (*result) {
    case CommResult::mpmFailed: Msg = SessionMsg::mpmFailed; break;
    case CommResult::mpmSuccessful:
        // A log-on counts only while the session waits for one; a second one during the
        // jobs must not start the next job while one runs.
        if (State != SessionState::MpsLoggingon) {
            unexpected();
            return;
        }
        State = SessionState::MpsPolling;
        Msg = SessionMsg::mpmPollStart;
        break;
    case CommResult::mpmPollSuccessful: Msg = SessionMsg::mpmSuccessful; break;
    // mpmTapiBusy takes the path of a user's cancel: it ends an open job as UserCancelled, or the
    // whole session during the log-on.
    case CommResult::mpmUserCancel:
    case CommResult::mpmTapiBusy: Msg = SessionMsg::mpmUserCancel; break;
    case CommResult::mpmUserCancelAll: Msg = SessionMsg::mpmUserCancelAll; break;
    // These are only traced; Msg keeps its value and Run is not called.
    case CommResult::mpmBusyTimeout:
    case CommResult::mpmTapiClosed: return;
    }
    Run();
}

// --- jobs -------------------------------------------------------------------------------------

void tCommSession::startJob(tCommItem* item, bool enableCancel)
{
    CurItem = item;
    // Open from here, running only from runJob on; the spacing pause lies between the two.
    m_jobOpen = true;
    // The first job, at Index 0, has no job before it to keep a distance from.
    if (Index > 0 && IsSpacedJob(*item)) {
        pauseThen(kSpacedJobPauseTicks, [this, item, enableCancel] { runJob(item, enableCancel); });
        return;
    }
    runJob(item, enableCancel);
}

void tCommSession::runJob(tCommItem* item, bool enableCancel)
{
    item->StartTime = now();
    item->CurrentStatus = int(JobProgress::Running);
    // This and the watchdog come before RunJob, since the module may report a result inside that
    // call. Set later, the flag would make the result look stray, and the watchdog would run on
    // after the job.
    m_jobRunning = true;
    watch();
    TdmCommBase* module = m_window ? m_window->Module() : nullptr;
    if (!module) {
        statusLine(QStringLiteral("No protocol module for the job"));
        // Queued, not called directly: the failure starts the next job, which would fail here too,
        // and a long list would nest one call inside another.
        QMetaObject::invokeMethod(this, [this] { guard([this] { CommCallback(int(CommResult::mpmFailed)); }); },
                                  Qt::QueuedConnection);
    } else {
        module->RunJob(*item);
    }
    if (enableCancel && m_window)
        m_window->SetCancelEnabled(true);
}

// The one way a started job ends. The flags are cleared before the callback, so a second result
// for the same job is ignored, and the callback sees the final status before the followed poll is
// completed.
void tCommSession::endJob(CommStatus status)
{
    unwatch();
    m_pause->stop();
    m_afterPause = nullptr;
    m_jobOpen = false;
    m_jobRunning = false;
    CurItem->EndTime = now();
    CurItem->CurrentStatus = int(JobProgress::Finished);
    CurItem->FinalStatus = int(status);
    notifyItem(*CurItem);
    completeFollowedPoll(*CurItem);
}

// A save job can hold a poll report that waits for it. This runs for every final status, cancelled
// included, so the waiting work is not lost with the save.
void tCommSession::completeFollowedPoll(tCommItem& item)
{
    tEcrPrg* prg = item.Prg.get();
    if (!prg || !prg->FillTransReport || item.ActionType == int(ActionType::PollRegister))
        return;
    // Clearing the link first means a poll is completed once; another call for this job returns
    // above.
    tEcrRpt& poll = *std::exchange(prg->FillTransReport, nullptr);
    const auto log = [this](const QString& text) {
        trace(text);
        statusLine(text);
    };
    try {
        if (const QString note = prg->CompletePoll(poll); !note.isEmpty())
            log(note);
    } catch (const std::exception& e) {
        log(QStringLiteral("%1: %2").arg(prg->GetPrgName(), QString::fromUtf8(e.what())));
    }
    // the export and print held for this save run whatever became of it
    try {
        poll.RunHeldAfterSave();
    } catch (const std::exception& e) {
        log(QStringLiteral("%1: %2").arg(poll.GetReportName(), QString::fromUtf8(e.what())));
    }
}

// Empty trace texts write nothing, which the step after a cancel uses.
void tCommSession::nextOrFinish(bool enableCancel, const QString& foundTrace, const QString& noneTrace)
{
    tCommItem* item = NextItem();
    if (!item) {
        if (!noneTrace.isEmpty())
            trace(noneTrace);
        finish(SessionMsg::mpmAllDone);
        return;
    }
    if (!foundTrace.isEmpty())
        trace(foundTrace);
    startJob(item, enableCancel);
}

// Gives each remaining job its result. With job 2 of three running, endJob closes job 2 and the
// loop marks job 3, which never started and so gets no times here.
void tCommSession::cancelAll()
{
    statusLine(QStringLiteral("Canceling All Events for Machine:"));
    statusLine(QStringLiteral("    ") + SessionMachine->LogName);
    if (m_jobOpen)
        endJob(CommStatus::UserCancelled);
    // After a single cancel no job is open, but the step to the next one may still be waiting, and
    // endJob was not there to drop it.
    m_pause->stop();
    m_afterPause = nullptr;
    while (tCommItem* item = NextItem()) {
        CurItem = item;
        item->CurrentStatus = int(JobProgress::Finished);
        item->FinalStatus = int(CommStatus::UserCancelled);
        notifyItem(*item);
        completeFollowedPoll(*item);
    }
    // The machine's result is mpmAllDone, not a cancel; the cancelled status is on the jobs
    // themselves.
    finish(SessionMsg::mpmAllDone);
}

// Changes neither State nor Msg, so a running job goes on. The window's log is saved only for a
// stray message during the jobs.
void tCommSession::unexpected()
{
    if (State != SessionState::MpsPolling) {
        trace(QString(nameOf(State)) + QStringLiteral(" - unexpected message"));
        return;
    }
    trace(QStringLiteral("MpsPolling - unexpected state"));
    if (m_window)
        m_window->SaveLog();
}

// --- opening, watchdog, pauses ------------------------------------------------------------------

void tCommSession::OpenLink()
{
    try {
        if (!m_window) {
            // Results come in through guard, so a throw while handling one ends the session in
            // order.
            m_window = std::make_unique<tCommWindow>(
                0, [this](int code) { guard([this, code] { CommCallback(code); }); },
                SessionMachine->CommType == kCommTcpIp, *SessionMachine, 0, m_setup.Lines, m_clock);
            connect(m_window.get(), &tCommWindow::openFailed, this, [this] { guard([this] { onOpenFailed(); }); });
            connect(m_window.get(), &tCommWindow::activity, this, [this] {
                // Activity extends a running watch but does not begin one; otherwise data between
                // two jobs would arm the watchdog with nothing to wait for.
                if (m_watchdog->isActive())
                    watch();
            });
        }
        watch();
        // Types 0 and 1 open a serial port, 2 and above TCP/IP.
        if (SessionMachine->CommType > kCommModem)
            m_window->OpenTcpIp(SessionMachine->RegAddress, SessionMachine->GatewayAddress);
        else
            m_window->OpenSerial(SessionMachine->CommPort, SessionMachine->Phone);
    } catch (const std::exception& e) {
        // Only the message is set; Run, which called this, sees it and finishes.
        Msg = SessionMsg::mpmLogonFailed;
        statusLine(QString::fromLocal8Bit(e.what()));
        if (SessionMachine->CommType == kCommModem)
            statusLine(QStringLiteral("Modem Failed"));
    }
}

void tCommSession::onOpenFailed()
{
    // A failure reported after the log-on is over must not end the jobs.
    if (State != SessionState::MpsLoggingon)
        return;
    Msg = SessionMsg::mpmLogonFailed;
    Run();
}

// Nothing came for longer than the module waits for anything: the log-on or job fails.
void tCommSession::onWatchdog()
{
    // A pause between jobs is not waiting: no job is running then, so silence is expected.
    const bool waiting = State == SessionState::MpsLoggingon || (State == SessionState::MpsPolling && m_jobRunning);
    if (!waiting)
        return;
    TdmCommBase* module = m_window ? m_window->Module() : nullptr;
    if (module && module->InStep()) {
        watch();   // busy storing or preparing, not silent
        return;
    }
    trace(QString(nameOf(State)) + QStringLiteral(" - watchdog"));
    statusLine(QStringLiteral("No response from the register"));
    // The module is reset before the failure is handled, because Run may start the next job on it
    // straight away.
    if (module)
        module->ResetStep();
    // During the log-on this ends the session; during a job it fails that job alone and the next
    // one follows.
    Msg = SessionMsg::mpmFailed;
    Run();
}

void tCommSession::watch()
{
    const int ticks = m_window ? m_window->WatchdogTicks() : TdmCommBase::kDefaultLongestTimeoutTicks;
    // Each call starts the count anew. The margin on top of the module's longest wait lets its own
    // timeout come first.
    m_watchdog->start(ticks + kWatchdogMarginTicks);
}

void tCommSession::unwatch()
{
    m_watchdog->stop();
}

void tCommSession::pauseThen(int ticks, std::function<void()> next)
{
    // There is one slot: a new pause replaces the step that was waiting.
    m_afterPause = std::move(next);
    m_pause->start(platform::pauseTicks(ticks));
}

// Nothing thrown in the session reaches Qt. A session that cannot go on finishes, so the
// queue behind it is never left waiting.
void tCommSession::guard(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("Session error: ") + QString::fromLocal8Bit(e.what());
        trace(text);
        statusLine(text);
        // Past these states the end is already under way, and a second finish would call
        // OnMachineDone again.
        if (State == SessionState::MpsLoggingon || State == SessionState::MpsPolling) {
            try {
                finish(State == SessionState::MpsPolling ? SessionMsg::mpmAllDone : SessionMsg::mpmLogonFailed);
            } catch (const std::exception& again) {
                qWarning() << "Communications session could not finish:" << again.what();
            }
        }
    }
}

void tCommSession::notifyItem(tCommItem& item)
{
    notify([this, &item] {
        if (OnItemDone)
            OnItemDone(item);
    });
}

// The queue's callbacks: one that fails is logged, and the session goes on to its end.
void tCommSession::notify(const std::function<void()>& callback)
{
    try {
        // Caught here and not in guard, which would end the session over a failing callback and
        // leave the remaining jobs undone.
        callback();
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("Session callback failed: ") + QString::fromLocal8Bit(e.what());
        trace(text);
        statusLine(text);
    }
}

void tCommSession::statusLine(const QString& text)
{
    // Before the window exists the text is dropped; trace writes to its file either way.
    if (m_window)
        m_window->AddStatusLine(text);
}

void tCommSession::trace(const QString& text)
{
    // A trace file that cannot be written must not stop the session, so the error goes to the
    // debug output.
    try {
        bool fresh = false;
        AppendLogLine(QStringLiteral("\\CommTrace.txt"), text, fresh);
    } catch (const EInOutError& e) {
        qWarning() << e.what();
    }
}
