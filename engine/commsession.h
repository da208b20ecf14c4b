#pragma once
// One communications session serves one machine: it opens the line through the
// communications window, waits for the protocol module's log-on, runs the machine's jobs
// one after another, reports each finished job and then the machine, and closes the window.
// The session lives on events: the module's and the window's result codes, and its own
// pauses, all counted in ticks of its clock.
//
// Every job ends with exactly one result; a watchdog fails a log-on or job that sees no
// event for longer than the module's longest time-out, so no session waits for ever.
#include "engine/commcodes.h"
#include "engine/commwindow.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace platform { class TickTimer; }
class tCommItem;
class tCommMachine;

// The job list the pending queue builds: the machine (entry 0) and its jobs in running order.
struct tCommList {
    tCommList();
    ~tCommList();
    tCommList(tCommList&&) noexcept;
    tCommList& operator=(tCommList&&) noexcept;

    std::unique_ptr<tCommMachine> Machine;
    std::vector<std::unique_ptr<tCommItem>> Items;
    int Count() const { return (Machine ? 1 : 0) + int(Items.size()); }
};

// How a session makes its lines and counts its time: the program's lines on the system
// clock unless a test or demo says otherwise.
struct tCommSetup {
    CommLineFactory Lines;
    platform::TickClock* Clock = nullptr;
};

using TMachineDoneEvent = std::function<void(SessionMsg msg, tCommMachine& machine)>;
using TItemDoneEvent = std::function<void(tCommItem& item)>;

class tCommSession : public QObject {
    Q_OBJECT

public:
    static constexpr int kCancelPauseTicks = 36;       // after a cancelled job
    static constexpr int kClosePauseTicks = 40;        // before the window closes
    static constexpr int kSpacedJobPauseTicks = 90;    // before a spaced job that is not the first
    static constexpr int kWatchdogMarginTicks = 36;    // beyond the longest time-out

    // Takes the machine out of `list` (the session owns it from now on); the jobs stay the
    // list's, which must outlive the session.
    tCommSession(tCommList& list, TItemDoneEvent onItemDone, TMachineDoneEvent onMachineDone, tCommSetup setup = {});
    // Closes and frees the window (errors there are swallowed) and the machine. Never from
    // inside one of the session's own callbacks: wait for finished().
    ~tCommSession() override;

    // The state machine on (State, Msg).
    void Run();
    // A result code of the module or the window.
    void CommCallback(int code);
    // The next job, or nullptr (Index stays) when none is left.
    tCommItem* NextItem();
    // Creates the window on first use and opens the machine's line.
    void OpenLink();
    // Until the window has been closed at the end.
    bool IsActive() const { return State != SessionState::MpsDone; }

    tCommItem* CurItem = nullptr;
    tCommMachine* SessionMachine = nullptr;
    TMachineDoneEvent OnMachineDone;
    TItemDoneEvent OnItemDone;
    SessionMsg Msg = SessionMsg::mpmInitial;
    SessionState State = SessionState::MpsLogon;
    tCommWindow* Window() const { return m_window.get(); }
    QList<tCommItem*> Items;
    int Index = -1;

signals:
    // The window is closed and the session is over.
    void finished();

private:
    void runLoggingOn();
    void runPolling();
    void runFinish();
    void finish(SessionMsg msg);
    void startJob(tCommItem* item, bool enableCancel);
    void runJob(tCommItem* item, bool enableCancel);
    void endJob(CommStatus status);
    // After a save that completes a poll (tEcrPrg::FillTransReport) ended or was cancelled:
    // the file writes into the poll, then the poll's held export and print run; both logged.
    void completeFollowedPoll(tCommItem& item);
    void nextOrFinish(bool enableCancel, const QString& foundTrace, const QString& noneTrace);
    void cancelAll();
    void unexpected();
    bool traceJobResult(const QString& line, bool jobThere);
    void onOpenFailed();
    void onWatchdog();
    void watch();
    void unwatch();
    void pauseThen(int ticks, std::function<void()> next);
    void guard(const std::function<void()>& work);
    void notifyItem(tCommItem& item);
    void notify(const std::function<void()>& callback);
    void statusLine(const QString& text);
    void trace(const QString& text);

    std::unique_ptr<tCommMachine> m_machine;
    tCommSetup m_setup;
    platform::TickClock& m_clock;
    std::unique_ptr<tCommWindow> m_window;
    std::unique_ptr<platform::TickTimer> m_pause;
    std::function<void()> m_afterPause;
    std::unique_ptr<platform::TickTimer> m_watchdog;
    bool m_jobOpen = false;      // CurItem chosen and not yet ended
    bool m_jobRunning = false;   // ... and handed to the module
};

// Jobs that need the register to settle first (Sharp 600/700 files and reports): before
// each that is not the session's first job the session pauses kSpacedJobPauseTicks. The
// family registers how to recognise its jobs.
void RegisterSpacedJobKind(std::function<bool(const tCommItem&)> isSpaced);
void ClearSpacedJobKinds();
bool IsSpacedJob(const tCommItem& item);

// Starts a session on `list` when it holds the machine and at least one job, and no
// session is running; returns whether it started. It returns once the line is opening; the
// session then lives on events. The caller frees CurSession after its finished().
bool DoComm(tCommList* list, TMachineDoneEvent onMachineDone, TItemDoneEvent onItemDone, tCommSetup setup = {});

extern std::unique_ptr<tCommSession> CurSession;
// The machine of the running session (owned by it).
extern tCommMachine* CurCommMachine;
