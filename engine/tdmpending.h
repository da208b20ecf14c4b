#pragma once
// The communications queue: pending rows (one machine each) with their jobs, run machine by
// machine as communications sessions, and moved into the history once finished. Rows come
// from the communications selection screen, from scripts and from schedule items.
//
// A run pumps window messages while sessions talk, so screens, the scheduler and further
// insertions are served meanwhile. Hence: a second run is refused while one goes on (rows
// queued meanwhile are taken by the running one); a row that cannot be finished or moved is
// given up for the rest of the run instead of being taken again and again; sessions get
// their machine passed in and never repoint the machine the user's screens work on; and a
// session that does not finish within SessionLimitTicks is abandoned.
#include "engine/commcodes.h"
#include "engine/commsession.h"
#include "engine/pendingtables.h"
#include "platform/clock/delay.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <set>

namespace platform { class TableSession; }
class tCommItem;
class tCommMachine;

class TdmPending : public QObject {
    Q_OBJECT

public:
    static constexpr int kMachinePauseTicks = 40;   // between two machines' sessions
    static constexpr int kSessionPollTicks = 20;    // waits while a session runs, and after it
    static constexpr int kRowPauseTicks = 5;        // after each row
    static constexpr int kDefaultSessionLimitTicks = 65520;   // one hour

    // Creates or brings up to date the queue's and the machines' tables in the data folder
    // of "Polling"; a failure shows its message and the start goes on.
    explicit TdmPending(QObject* parent = nullptr);
    ~TdmPending() override;

    // Runs the queue. `flag` 0 comes from the selection screen, 1 from scripts, schedules
    // and the scheduler. False when refused because a run is going on.
    bool RunPending(int flag);
    // Queues schedule item `scheduleItemsId` of schedule `scheduleId` (it does not run it);
    // false with "Did not find schedule or schedule item" when either is unknown.
    bool RunMySchedule(const QString& scheduleId, const QString& scheduleItemsId);

    // The session's reports of a finished job and of the finished machine.
    void ItemCallBack(tCommItem& item);
    void MachineCallBack(SessionMsg msg, tCommMachine& machine);
    // Moves the pending row into the history (one transaction); throws platform::TableError.
    void MoveToHistory(int pendingNumber);

    // The job list of pending row `pendingNumber`: the machine, then its jobs (`flag` as
    // RunPending's; only logged). `code` 1 (tables) or 2 (no such machine) with `text` and
    // no list; code 0 and no list when every job was dropped (the rows are deleted then).
    // Throws on other failures.
    std::unique_ptr<tCommList> BuildCommItemsList(int pendingNumber, int flag, QString& text, int& code);

    bool Running() const { return m_running; }
    int CurrentPendingNumber = 0;
    bool SessionActive = false;
    // How sessions make their lines and count time (the program's defaults when empty).
    tCommSetup Setup;
    int SessionLimitTicks = kDefaultSessionLimitTicks;

private:
    void runRows(int flag);
    void runWaitingRow(int pendingNumber, int flag, bool& firstSession);
    void runSession(int pendingNumber, tCommList& list);
    // Takes a waiting row for this run (running, with who runs it), under the write lock:
    // false when another runner on the folder took it first or it is no longer waiting.
    bool claimRow(int pendingNumber);
    // A row this run took that its session left running goes back to waiting, as the next
    // run may take it.
    void releaseRow(int pendingNumber);
    // Whether the row runs in a program on this computer that is gone (it ended mid-run).
    bool claimedByAnEndedProgram(int pendingNumber) const;
    void failRow(int pendingNumber, const QString& text);
    void deleteRow(int pendingNumber);
    // The row's CurrentStatus, or -1 when it is gone.
    int statusOf(int pendingNumber) const;
    void pause(int ticks, platform::Pump pump);
    QString folder() const;

    bool m_running = false;
    bool m_pendingLogFresh = false;
    bool m_itemLogFresh = false;
};

// Whether a pending run is going on anywhere in the program: the data location and the
// mode switch wait until it has ended.
bool PendingRunInProgress();
// What the refused action tells the user.
QString RunInProgressMessage();

// The program's queue, made at start and alive for the whole run (nullptr before).
extern TdmPending* dmPending;
