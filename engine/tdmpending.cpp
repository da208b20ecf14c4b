/*
 * Works through the pending queue one row at a time: a waiting row is claimed, its jobs are built
 * into a list and given to a communications session, and a finished row is moved to the history. A
 * row's CurrentStatus in the table decides what happens to it next, and it is read again before
 * each step because rows change while a session runs. The session reports through ItemCallBack and
 * MachineCallBack, which write results into the tables while runSession waits and pumps events.
 * MachineCallBack finds its row by CurrentPendingNumber, so that must be set before a session
 * starts.
 */
#include "engine/tdmpending.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/einouterror.h"
#include "engine/folders.h"
#include "engine/logfiles.h"
#include "engine/machine.h"
#include "platform/clock/fakeclock.h"
#include "platform/desktop/dialogservice.h"
#include "platform/clock/tickspeed.h"
#include "platform/line/ticktimer.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QSysInfo>
#include <cerrno>
#include <signal.h>
#include <vector>

using platform::Filter;
using platform::Table;

TdmPending* dmPending = nullptr;

namespace {

// Counts the runs of all TdmPending objects in this process, while m_running speaks for one
// object. Only RunMark changes it.
int g_runsInProgress = 0;

const QString kPendingLog = QStringLiteral("\\PendingLog.txt");
const QString kItemLog = QStringLiteral("\\ItemCallBack.Txt");

// Logs must never stop the queue: a log that cannot be written is left out.
void appendLog(const QString& file, const QString& line, bool& fresh)
{
    try {
        AppendLogLine(file, line, fresh);
    } catch (const EInOutError&) {
    }
}

// Marks the run for the rest of the program for as long as it lives, also when the run
// ends by an exception.
class RunMark {
public:
    explicit RunMark(bool& running) : m_running(running)
    {
        m_running = true;
        ++g_runsInProgress;
    }
    ~RunMark()
    {
        m_running = false;
        --g_runsInProgress;
    }
    // A copy would count the same run down twice.
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

private:
    // The caller's own flag, not a copy, so the flag must outlive the mark.
    bool& m_running;
};

// Every item under the filter of `items` that has not finished ends as failed; `endTime` is
// written when valid. Items that finished keep their own result: their data may be in.
void failItems(Table& items, const QDateTime& endTime)
{
    // The filter must be on a field this loop does not write, or rows would drop out of it while
    // being walked. Both callers filter by PendingNumber and hold a transaction around the call.
    for (bool more = items.first(); more; more = items.next()) {
        if (items.value("CurrentStatus").toInt() == int(JobProgress::Finished))
            continue;
        items.edit();
        items.setValue("CurrentStatus", int(JobProgress::Finished));
        items.setValue("FinalStatus", int(CommStatus::Failed));
        if (endTime.isValid())
            items.setValue("EndTime", endTime);
        items.post();
    }
}

// What the user hears when finished jobs cannot go into the history; the move is all or
// nothing, so the row and its results stay in the queue.
QString historyFailureText(const platform::TableError& e)
{
    // Added for a full disk and for a folder that cannot be written; the default case names no
    // cause and goes without it.
    const QString kept = QStringLiteral(" The results of the finished jobs stay in the pending queue and go into the "
                                        "history at the next run; the polls already stored are kept.");
    switch (e.kind()) {
    case platform::TableError::DiskFull:
        return QStringLiteral("Error updating the History table: the disk is full.") + kept
             + QStringLiteral(" Free some space on the disk of the data folder.");
    case platform::TableError::ReadOnly:
        return QStringLiteral("Error updating the History table: the data folder cannot be written.") + kept;
    default:
        return QStringLiteral("Error updating the History table.");
    }
}

// A row being run says by whom in its log until its session writes the log: the computer
// and the process, so a row left running by a program that ended can be told apart.
const QString kClaimPrefix = QStringLiteral("Running in ");

// Gives "host:process", for example "till2:4711". claimedByAnEndedProgram splits this text at the
// colon, so the two must change together.
QString thisProgram()
{
    return QSysInfo::machineHostName() + QLatin1Char(':') + QString::number(QCoreApplication::applicationPid());
}

bool programIsAlive(qint64 pid)
{
    // Signal 0 is not delivered; it only asks whether the process exists. A refusal for lack of
    // rights still means it is there, so only ESRCH counts as ended. Zero and negative numbers
    // would address process groups and are ruled out first, which also covers text that is not a
    // number, as it converts to 0.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

} // namespace

// True while any TdmPending of this process is inside RunPending, whichever object was asked.
bool PendingRunInProgress()
{
    return g_runsInProgress > 0;
}

QString RunInProgressMessage()
{
    return QStringLiteral("Communications are running. Please wait until they have finished.");
}

// Tables that cannot be made are reported to the user and the object is constructed all the same.
// The first object alive becomes dmPending; a further one does not replace it.
TdmPending::TdmPending(QObject* parent) : QObject(parent)
{
    QStringList errors;   // one message for each queue table that cannot be made
    CreatePendingTables(folder(), nullptr, &errors);
    for (const QString& error : errors)
        platform::showMessage(error);
    for (const QString& machineError : tMachine::CreateTables(folder()))
        platform::showMessage(machineError);
    if (!dmPending)
        dmPending = this;
}

TdmPending::~TdmPending()
{
    // An object that was never registered must not clear the pointer to the one that is.
    if (dmPending == this)
        dmPending = nullptr;
}

QString TdmPending::folder() const
{
    return dataPath(QStringLiteral("Polling"));
}

// False means only that this object was already running. True means a run took place, not that its
// jobs succeeded: their results are in the rows, and errors have been shown to the user.
bool TdmPending::RunPending(int flag)
{
    // Can be true here because a run pumps events while it waits, and an event handler may call
    // this method again.
    if (m_running) {
        // A nested run would clear the flag the running one waits on and free its live
        // session; the rows queued now are taken by the running one instead.
        appendLog(kPendingLog, QStringLiteral("dmPending - RunPending refused, a run is going on ") + LogTimeText(),
                  m_pendingLogFresh);
        platform::showMessage(QStringLiteral("Communications are running already. The new jobs run when their turn comes."));
        return false;
    }
    appendLog(kPendingLog, QStringLiteral("dmPending - Start RunPending ") + LogTimeText(), m_pendingLogFresh);
    {
        RunMark mark(m_running);
        SessionActive = false;
        try {
            runRows(flag);
        } catch (const std::exception&) {
            platform::showMessage(QStringLiteral("Error in Run Pending"));
        }
        appendLog(kPendingLog, QStringLiteral("dmPending - End RunPending ") + LogTimeText(), m_pendingLogFresh);
    }
    return true;
}

// Repeats passes over the queue until none of its rows is left to handle, so rows queued during
// the run are taken too. A row usually needs several passes: row 12 is waiting in the first and is
// run, is found finished in the second and moved to the history, and is gone in the third.
void TdmPending::runRows(int flag)
{
    // Rows this run has given up on: their move failed, their status is none the run
    // handles, or they were started once and are still waiting.
    std::set<int> givenUp;
    // Each row is started at most once a run. Without this, a row that releaseRow puts back to
    // waiting would be started again on every pass and the loop would not end.
    std::set<int> started;
    bool firstSession = true;
    for (;;) {
        // Only the numbers are kept, and the table is closed before any row is handled, since
        // handling edits and deletes rows of that same table.
        std::vector<int> rows;
        {
            Table pending(folder(), tPending::GetPendingTableName());
            pending.open();
            for (bool more = pending.first(); more; more = pending.next()) {
                const int number = pending.value("PendingNumber").toInt();
                if (pending.value("CurrentStatus").toInt() < 4 && !givenUp.count(number))
                    rows.push_back(number);
            }
        }
        if (rows.empty())
            return;
        for (const int number : rows) {
            // Read again because sessions of earlier rows in this pass take time, and the row may
            // have been changed or deleted since it was listed.
            const int status = statusOf(number);
            if (status == int(JobProgress::Finished) || status == 3) {
                try {
                    MoveToHistory(number);
                } catch (const platform::TableError& e) {
                    platform::showMessage(historyFailureText(e));
                    givenUp.insert(number);
                } catch (const std::exception&) {
                    platform::showMessage(QStringLiteral("Error updating the History table."));
                    givenUp.insert(number);
                }
            } else if (status == int(JobProgress::Waiting)) {
                // The order matters: a row already started is given up without being claimed
                // again. One that cannot be claimed is given up too, for this run only.
                if (!started.insert(number).second || !claimRow(number)) {
                    givenUp.insert(number);
                    continue;
                }
                runWaitingRow(number, flag, firstSession);
                // Does nothing when the row has finished or was deleted; it matters for a session
                // that ended without writing a result.
                releaseRow(number);
            } else if (status == int(JobProgress::Running) && claimedByAnEndedProgram(number)) {
                // The row is now finished as failed, so a later pass can move it to the history
                // like the others.
                failRow(number, QStringLiteral("The program that ran these jobs ended before they finished"));
            } else if (status >= 0) {
                // Covers a row still running elsewhere and any unknown status. A status of -1
                // means the row is gone, and the next pass will not list it.
                givenUp.insert(number);
            }
            platform::pumpEvents();
            pause(kRowPauseTicks, platform::Pump::No);
        }
    }
}

// Ends in one of four ways: an error code fails the row with the builder's text, no list means the
// row is already gone, an empty list deletes the row, and a list with jobs is run as a session.
void TdmPending::runWaitingRow(int pendingNumber, int flag, bool& firstSession)
{
    CurrentPendingNumber = pendingNumber;
    QString text;
    int code = 0;
    std::unique_ptr<tCommList> list;
    try {
        list = BuildCommItemsList(pendingNumber, flag, text, code);
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error building CommItemsList"));
        // Keeps a code and text the builder set before it threw. Code 0 must not stay, or the
        // missing list would be taken below for a row whose jobs were all dropped.
        if (code == 0) {
            code = 3;
            text = QStringLiteral("Error creating CommItemsList");
        }
        list.reset();
    }
    try {
        if (code != 0) {
            failRow(pendingNumber, text);
            return;
        }
        if (!list)
            return;   // every job dropped: the builder deleted the row
        if (list->Items.empty()) {
            deleteRow(pendingNumber);
            return;
        }
        // The pause separates two sessions, so rows that failed or were deleted before reaching a
        // session do not cause one.
        if (!firstSession)
            pause(kMachinePauseTicks, platform::Pump::Yes);
        firstSession = false;
        runSession(pendingNumber, *list);
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error in Run Pending"));
    }
}

// Starts the session and stays here until it ends or the limit is reached, with events pumped so
// that the session's callbacks can run meanwhile.
void TdmPending::runSession(int pendingNumber, tCommList& list)
{
    SessionActive = true;
    bool started = false;
    try {
        started = DoComm(
            &list, [this](SessionMsg msg, tCommMachine& machine) { MachineCallBack(msg, machine); },
            [this](tCommItem& item) { ItemCallBack(item); }, Setup);
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Exception in DoComm"));
    }
    // A refusal, an exception in DoComm and a missing session object all end the same way, with
    // the row failed.
    if (!started || !CurSession) {
        SessionActive = false;
        failRow(pendingNumber, QStringLiteral("The communications session could not be started"));
        return;
    }
    // Becomes null if the session is destroyed while events are pumped, so the checks below never
    // touch a dead object.
    const QPointer<tCommSession> session = CurSession.get();
    connect(session, &tCommSession::finished, this, [this] { SessionActive = false; });
    int waited = 0;
    // The count adds up the pauses asked for, not the time measured. With a poll of 5 ticks and a
    // limit of 12 it would pause three times and stop at 15.
    while (SessionActive && session && session->IsActive() && waited < SessionLimitTicks) {
        pause(kSessionPollTicks, platform::Pump::Yes);
        waited += kSessionPollTicks;
    }
    // Must be worked out before the session is freed and SessionActive cleared, as both would hide
    // that it had not finished.
    const bool hung = SessionActive && session && session->IsActive();
    if (hung)
        appendLog(kPendingLog, QStringLiteral("dmPending - Session did not finish, abandoned ") + LogTimeText(),
                  m_pendingLogFresh);
    pause(kSessionPollTicks, platform::Pump::Yes);
    try {
        // Another session may have taken its place while events were pumped; that one is left
        // alone.
        if (CurSession.get() == session)
            CurSession.reset();
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Exception freeing CurSession"));
    }
    SessionActive = false;
    // An abandoned session may still have written its result through MachineCallBack. The row is
    // then no longer running and keeps that result.
    if (hung && statusOf(pendingNumber) == int(JobProgress::Running))
        failRow(pendingNumber, QStringLiteral("The communications session did not finish"));
}

// Takes a waiting row for this program. The write transaction is opened before the status is read,
// so two programs cannot both find the row waiting and claim it.
bool TdmPending::claimRow(int pendingNumber)
{
    try {
        auto session = std::make_shared<platform::TableSession>();
        Table pending(session, folder(), tPending::GetPendingTableName());
        pending.open();
        platform::Transaction transaction = session->writeTransaction();
        if (!pending.findKey({pendingNumber}) || pending.value("CurrentStatus").toInt() != int(JobProgress::Waiting))
            return false;
        pending.edit();
        pending.setValue("CurrentStatus", int(JobProgress::Running));
        pending.setValue("StartTime", QDateTime::currentDateTime());
        // Stands in CommLog only until MachineCallBack or failRow writes its own text there.
        pending.setValue("CommLog", kClaimPrefix + thisProgram());
        pending.post();
        transaction.commit();
        return true;
    } catch (const platform::TableError& e) {
        // Locked past the wait by the runner that holds it: not ours to run.
        appendLog(kPendingLog, QStringLiteral("dmPending - row %1 not taken: %2").arg(pendingNumber).arg(e.message()),
                  m_pendingLogFresh);
        return false;
    }
}

// Puts a row back to waiting if it is still marked running after its session, so that a later run
// can take it. The claim text stays in CommLog, which does no harm because it is looked at only
// for running rows.
void TdmPending::releaseRow(int pendingNumber)
{
    auto session = std::make_shared<platform::TableSession>();
    Table pending(session, folder(), tPending::GetPendingTableName());
    pending.open();
    platform::Transaction transaction = session->writeTransaction();
    if (!pending.findKey({pendingNumber}) || pending.value("CurrentStatus").toInt() != int(JobProgress::Running))
        return;
    pending.edit();
    pending.setValue("CurrentStatus", int(JobProgress::Waiting));
    pending.post();
    transaction.commit();
}

// Tells whether a running row was left behind. Where the owner cannot be made out, the answer is
// false and the row is not failed.
bool TdmPending::claimedByAnEndedProgram(int pendingNumber) const
{
    Table pending(folder(), tPending::GetPendingTableName());
    pending.open();
    if (!pending.findKey({pendingNumber}))
        return false;
    const QString log = pending.value("CommLog").toString();
    if (!log.startsWith(kClaimPrefix))
        return false;
    const QStringList where = log.mid(kClaimPrefix.size()).split(QLatin1Char(':'));
    // A process number means something only on its own computer, so a row claimed on another host
    // is never judged here. "Running in till2:4711" gives "till2" and "4711"; anything but two
    // parts is no claim.
    return where.size() == 2 && where[0] == QSysInfo::machineHostName() && !programIsAlive(where[1].toLongLong());
}

// Ends the row and its unfinished items as failed, with `text` as the log. Both tables share one
// session, so the transaction covers both and neither changes without the other. Start and end
// both become the present moment; a row that is gone is left at that.
void TdmPending::failRow(int pendingNumber, const QString& text)
{
    auto session = std::make_shared<platform::TableSession>();
    Table pending(session, folder(), tPending::GetPendingTableName());
    Table items(session, folder(), tPending::GetPendingItemsTableName());
    pending.open();
    items.open();
    if (!pending.findKey({pendingNumber}))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    platform::Transaction transaction = session->transaction();
    pending.edit();
    pending.setValue("CurrentStatus", int(JobProgress::Finished));
    pending.setValue("FinalStatus", int(CommStatus::Failed));
    pending.setValue("CommLog", text);
    pending.setValue("StartTime", now);
    pending.setValue("EndTime", now);
    pending.post();
    items.setFilter(Filter::eq("PendingNumber", pendingNumber));
    failItems(items, now);
    transaction.commit();
}

void TdmPending::deleteRow(int pendingNumber)
{
    auto session = std::make_shared<platform::TableSession>();
    Table pending(session, folder(), tPending::GetPendingTableName());
    Table items(session, folder(), tPending::GetPendingItemsTableName());
    pending.open();
    items.open();
    platform::Transaction transaction = session->transaction();
    items.setFilter(Filter::eq("PendingNumber", pendingNumber));
    // Goes back to the first remaining item after each removal, until the filter finds none.
    while (items.first())
        items.remove();
    if (pending.findKey({pendingNumber}))
        pending.remove();
    transaction.commit();
}

// Gives -1 for a row that no longer exists; a status without value reads as 0.
int TdmPending::statusOf(int pendingNumber) const
{
    Table pending(folder(), tPending::GetPendingTableName());
    pending.open();
    return pending.findKey({pendingNumber}) ? pending.value("CurrentStatus").toInt() : -1;
}

void TdmPending::pause(int ticks, platform::Pump pump)
{
    // On a test's fake clock the pause moves that clock, so sessions' timers fire in it.
    if (auto* fake = dynamic_cast<platform::FakeClock*>(Setup.Clock)) {
        // Advancing through TickTimer lets timers that fall due fire, as pumping would; the other
        // branch moves the time only.
        if (pump == platform::Pump::Yes)
            platform::TickTimer::advance(*fake, ticks);
        else
            fake->advance(ticks);
        return;
    }
    platform::delayTicks(platform::pauseTicks(ticks), pump);
}

// Stores one job's times and status as soon as the session reports them. The three key fields must
// match; an item no longer in the table is passed over.
void TdmPending::ItemCallBack(tCommItem& item)
{
    appendLog(kItemLog, QStringLiteral("PendingItem - 1"), m_itemLogFresh);
    Table items(folder(), tPending::GetPendingItemsTableName());
    items.open();
    if (items.findKey({item.PendingNumber, item.PriorityNumber, item.ClassNumber})) {
        items.edit();
        items.setValue("StartTime", item.StartTime);
        items.setValue("EndTime", item.EndTime);
        items.setValue("CurrentStatus", item.CurrentStatus);
        items.setValue("FinalStatus", item.FinalStatus);
        items.post();
    }
    // A first entry without this second one shows that the write in between threw.
    appendLog(kItemLog, QStringLiteral("PendingItem - 2"), m_itemLogFresh);
}

// Stores the machine's times, store number and log at every message, but ends the row only for the
// messages named in the switch; any other leaves its status alone. The row and its items change in
// one transaction.
void TdmPending::MachineCallBack(SessionMsg msg, tCommMachine& machine)
{
    auto session = std::make_shared<platform::TableSession>();
    Table pending(session, folder(), tPending::GetPendingTableName());
    Table items(session, folder(), tPending::GetPendingItemsTableName());
    pending.open();
    items.open();
    if (!pending.findKey({CurrentPendingNumber}))
        return;
    items.setFilter(Filter::eq("PendingNumber", CurrentPendingNumber));
    platform::Transaction transaction = session->transaction();
    pending.edit();
    pending.setValue("EndTime", machine.EndTime);
    pending.setValue("StartTime", machine.StartTime);
    pending.setValue("StoreNumber", machine.StoreNumber);
    pending.setValue("CommLog", machine.CommLog.join('\n'));
    // Works on the row already in edit; nothing is stored until the post after the switch.
    const auto finish = [&pending](CommStatus status) {
        pending.setValue("CurrentStatus", int(JobProgress::Finished));
        pending.setValue("FinalStatus", int(status));
    };
    switch (msg) {
    case SessionMsg::mpmAllDone: {
        // Judged by what ItemCallBack has stored: of three items, one that is not successful makes
        // the row SomeItemsFailed. A row without items counts as successful.
        bool allGood = true;
        for (bool more = items.first(); more; more = items.next())
            allGood = allGood && items.value("FinalStatus").toInt() == int(CommStatus::Successful);
        finish(allGood ? CommStatus::Successful : CommStatus::SomeItemsFailed);
        break;
    }
    case SessionMsg::mpmUserCancel:
    case SessionMsg::mpmUserCancelAll:
        finish(CommStatus::UserCancelled);
        for (bool more = items.first(); more; more = items.next()) {
            // Only missing values are filled in, so an item that had its result before the cancel
            // keeps it.
            if (!items.isNull("CurrentStatus") && !items.isNull("FinalStatus"))
                continue;
            items.edit();
            if (items.isNull("CurrentStatus"))
                items.setValue("CurrentStatus", int(JobProgress::Finished));
            if (items.isNull("FinalStatus"))
                items.setValue("FinalStatus", int(CommStatus::UserCancelled));
            items.post();
        }
        break;
    case SessionMsg::mpmLogonFailed:
        finish(CommStatus::Failed);
        // The invalid time leaves each item's EndTime as it was.
        failItems(items, QDateTime());
        break;
    default:
        break;
    }
    pending.post();
    transaction.commit();
}

// Hands over to the free function of the same name, which the member would otherwise hide. Its
// exceptions pass through to runRows, which tells the user and gives the row up for this run.
void TdmPending::MoveToHistory(int pendingNumber)
{
    ::MoveToHistory(folder(), pendingNumber);
}

// Puts the schedule item's jobs into the queue and starts no run itself. The result says only
// whether the schedule item was found.
bool TdmPending::RunMySchedule(const QString& scheduleId, const QString& scheduleItemsId)
{
    appendLog(kPendingLog,
              QStringLiteral("RunMySchedule, Schedule Id: ") + scheduleId + QStringLiteral("  ItemsId: ") +
                  scheduleItemsId + QStringLiteral("  Time: ") + LogTimeText(),
              m_pendingLogFresh);
    const QueuedSchedule queued = QueueScheduleItem(folder(), scheduleId, scheduleItemsId);
    if (!queued.found)
        platform::showMessage(QStringLiteral("Did not find schedule or schedule item"));
    return queued.found;
}
