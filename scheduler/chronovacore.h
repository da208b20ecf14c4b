#pragma once
// The calendar scheduler without its window: it holds the poll items of one day, sorted by
// time, fires each into norvapoll when it is due, asks norvapoll for the next day's items at
// 23:45 and keeps the week logs. Every step adds lines to the status view (statusLines).
//
// Its timers are moments on the wall clock, checked at least once a minute, so a machine
// that slept judges what fell due meanwhile when it wakes. They are kept as moments (in
// UTC): a change of the zone moves the wall times, and only ZoneChanged() times them anew.
// The wall clock's times are held at the zone's offset of their moment, never kept as local
// QDateTimes, which the C library resolves again on each use and, in an hour the clocks
// repeat, may turn into the other moment. Waits for norvapoll's answers are counted in ticks
// and run as timer continuations, so messages are served meanwhile; nothing stops the window
// to wait for another program: a lock it holds (the settings, the day list) is tried without
// waiting, and what needs it is tried again every few seconds until it can be done.
//
// A day asked for stays asked for until norvapoll answers that it wrote it: a request its
// window did not take, or never answered (closed or restarted in between), is asked again.
// norvapoll answers in the order it was asked, so an answer ends the waiting of the first day
// asked, whichever of the requests for that day it answers (a late one too).
//
// A poll norvapoll does not answer at its time (stopped, hung, or not to be started) stays
// pending and the next poll is timed all the same: the one missed goes with the next poll
// norvapoll answers, or on its own five minutes on when that comes first, and is told past due
// once it is more than 0.04 day late.
//
// The run of the polls sent is asked for three seconds after the first of them, as norvapoll
// runs its pending polls only when asked. A run request norvapoll does not answer (stopped,
// hung, killed) is asked again as a poll missed is: with the next poll fired, three seconds
// after it, or on its own five minutes on when that comes first; one its window did not take
// (closing just then), half a minute on. So until norvapoll runs them, and a day's last poll
// is not left waiting in its pending polls until the next day's first.
//
// Once the user says Yes to "Terminate" (or norvapoll closes it), nothing more is fired or
// asked of norvapoll, whatever box keeps the program up until it ends.

#include "scheduler/chronovaini.h"
#include "scheduler/sentrecord.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <set>

class QTimer;
namespace platform {
class WallClock;
struct WindowMessage;
}

class ChronovaCore final : public QObject {
    Q_OBJECT
public:
    static constexpr int kWaitTicks = 20;          // one wait for norvapoll's answer
    static constexpr int kAliveWaits = 5;          // waits of an alive check
    static constexpr int kStarts = 3;              // starts of norvapoll at most
    static constexpr int kFirstRequestMs = 3000;   // the day is asked this long after the start
    static constexpr int kRunPendingMs = 3000;     // the run is asked this long after a first poll
    static constexpr int kLateFireMs = 30000;      // delay of an item due now or a little late
    static constexpr qint64 kLateLimitMs = ::kLateLimitMs;   // 0.04 day: later than this is past due
    static constexpr int kRequestRetryMs = 30000;      // a day request not answered is asked again
    static constexpr int kUnableRetryMs = 300000;      // ... and one norvapoll could not be opened for, a poll, a run
    static constexpr int kLockRetryMs = 2000;          // what waits for a lock is tried again this often
    static constexpr int kEndLockWaitMs = 5000;        // the end waits this long for the settings' lock

    // The moments of firing an item, in order, where a test stops the scheduler as a signal
    // would: its timer came, the record's new text lies written beside it, the record says it
    // is being sent, norvapoll took it, the record says it was sent.
    enum class FireStep { Due, RecordWhole, Recorded, Posted, Marked };
    // From now on `hook` runs at each step (null: nothing does).
    static void setFireStepHook(void (*hook)(FireStep));

    // Who ends the scheduler: the user ("Terminate", who is there to read what is said) or
    // norvapoll (its calendar switch, the uninstall).
    enum class EndAsked { ByUser, ByNorvapoll };

    // `folder`: where "Chronova.Ini", "norvapoll.INI" and the week logs lie; `norvaProgram`:
    // the main program's executable, started by absolute path.
    ChronovaCore(const platform::WallClock& clock, QString folder, QString norvaProgram, QObject* parent = nullptr);
    ~ChronovaCore() override;

    // Start-up: autostart entry (a message to show when it cannot be made), the calendar
    // switch on (tried again until the settings can be written), the daily timer, and the day
    // asked in three seconds.
    void Start(const QString& ownProgram);
    // Ends the scheduler for good: at once every timer stops and no step under way sends
    // norvapoll anything more; then autostart entry gone, calendar switch off (waiting a few
    // seconds for the settings' lock, the window served meanwhile), then ended(). What the
    // user must know (his own log-on entry kept, the switch left on) goes to noteBeforeEnd()
    // first when he asked for the end himself.
    void EndScheduler(EndAsked by);

    // Messages from norvapoll; other numbers are ignored.
    void WndProc(const platform::WindowMessage& message);

    // Buttons.
    void RequestDayData();                         // for DataDay
    void EnsureNorvaRunning(std::function<void(bool)> done);
    void CheckNorvaRunning(std::function<void(bool)> done);
    void CloseNorva();
    void ShowDayList();                            // "Read Data"
    void ShowNextPoll();                           // "Next Poll"
    QString IntervalText() const;                  // "Get Count"
    void SetDailyTimer(bool nextDay, const QDateTime& day);

    // The day list and the poll timer.
    void LoadNextDayData();
    void PrepareNextPollEvent();

    // Fires whatever is due on the wall clock, and tells the items that went past due
    // unfired; the clock timer calls it, tests too.
    void CheckTimers();
    // The system's zone changed (the wall clock shows another time for the same moment):
    // the items' wall times name other moments now. As at start, the day is worked out again
    // on the new wall (the wall put back may lie before items judged past, or on the day
    // before), its items asked for (and the next day's, once its 23:45 has passed), the next
    // poll timed and the 23:45 request set anew.
    void ZoneChanged();
    // Another program holds the scheduler window's name, so norvapoll's answers go there:
    // no alive check succeeds and no poll fires until the name is free (`problem` says why).
    void MessagesUnreachable(const QString& problem);
    // They reach it again: what was asked meanwhile went unanswered, so the day is asked again.
    void MessagesReachAgain();
    // What the window says while they cannot.
    static QString UnreachableText(const QString& problem);

    // The wall clock's time.
    QDateTime now() const;
    const QStringList& statusLines() const { return m_status; }
    const QList<SchItem>& dayList() const { return m_dayList; }
    SchItem nextItem() const { return m_nextItem; }
    QDate DataDay;
    QDateTime CurrentDay;
    // When the poll timer and the daily timer fire, as the local wall shows them (held at
    // the zone's offset then: see platform::heldLocalTime).
    std::optional<QDateTime> pollDue() const { return local(m_pollDue); }
    std::optional<QDateTime> dailyDue() const { return local(m_dailyDue); }
    QString weekLogFolder() const { return m_folder; }
    // The days asked for that norvapoll has not answered yet, and when they are asked again.
    const QList<QDate>& waitingDays() const { return m_asked; }
    std::optional<QDateTime> requestRetryDue() const { return local(m_requestRetryDue); }
    // When the run of the polls sent is asked of norvapoll (again); unset while none is waiting
    // to be asked, or while it is being asked.
    std::optional<QDateTime> runPendingDue() const { return local(m_runPendingDue); }

signals:
    void statusAdded(const QString& line);
    // A problem to show beside the status view; nothing waits for it to be read.
    void messageToShow(const QString& text);
    // What the user who ended the scheduler should read: shown so that it waits for him, as
    // the program ends right after.
    void noteBeforeEnd(const QString& text);
    void ended();

private:
    static std::optional<QDateTime> local(const std::optional<QDateTime>& moment);
    // The days the wall serves at `at`: its own date and, once its 23:45 has passed, the next.
    static QList<QDate> wallDays(const QDateTime& at);
    void status(const QString& line);
    void afterTicks(int ticks, std::function<void()> work);
    void aliveWait(int waitsLeft, std::function<void(bool)> done);
    void ensureStep(int startsDone, std::function<void(bool)> done);
    bool RunNorva();
    void requestDays(const QList<QDate>& days);
    void postDayRequests();
    void stopForEnd();
    void askAgainIn(qint64 ms);
    void askAgain();
    void WMDayDataReady();
    void loadDays(QList<QDate> days);
    void WMScheduleItemAck(qint64 scheduleId, qint64 itemId);
    QString markReceipt(const QDate& day, qint64 scheduleId, qint64 itemId);
    void MergeDayItems(const QDate& day, const QList<SchItem>& newItems);
    QList<SchItem> readEarlierDays(const ChronovaIni& list, const QList<QDate>& asked, QList<QDate>& read);
    std::optional<QDateTime> nextPastDue() const;
    bool mayStillFire(const SchItem& item) const;
    void tellPastDue(bool rewriteLog);
    void readSentRecord();
    void rereadRecord();
    void writeWeekLog(QList<QDate> days, const QList<SchItem>& before, const QList<SchItem>& earlier);
    void writeLogDay(const QDate& day);
    void forgetMissedGone(const QDateTime& at);
    void fireRefused(const SchItem& item);
    void fireWithMissed(const SchItem& due);
    bool fireItem(const SchItem& item);
    void recordProblem(const QString& problem);
    void switchCalendarOn();
    void purgeOldDays();
    void whenLocked(std::function<QString()> attempt, const std::function<void(const QString&)>& waiting, const QString& done);
    void retryLockedWork();
    void endWhenSwitchedOff(EndAsked by, QStringList notes, int waitedMs);
    void finishEnd(EndAsked by, const QStringList& notes);
    std::optional<QDate> receiptDay(qint64 scheduleId, qint64 itemId);
    void tell(const QString& problem);
    void armRunPending();
    void runPendingWaits(qint64 ms, const QString& why);
    void tmrPollTimer();
    void tmrDailyTimer();
    void tmrRunPendingTimer();
    void armClockTimer();

    const platform::WallClock& m_clock;
    QString m_folder;
    QString m_norvaProgram;
    QStringList m_status;
    QList<SchItem> m_dayList;
    QList<SchItem> m_fired;   // fired, receipt not yet in
    // Every item sent, by its wall time as the list holds it and its ids, also by a copy
    // before this one: a reload reads an item whose receipt is not in yet as pending, and a
    // section written afresh as pending too, and neither must fire again.
    SentRecord m_sent;
    QString m_recordProblem;   // the last problem with the record shown in a box
    QList<QDate> m_asked;     // days asked for whose answer has not come
    // The requests norvapoll took and has not answered, in the order posted: of days still
    // asked for only.
    QList<QDate> m_posted;
    bool m_requesting = false;   // a request is on its way (norvapoll checked or started)
    // Each day written to the week log by this copy, with all its items (those fired since
    // among them): the day's entry is written again as they are fired.
    QMap<QDate, QList<SchItem>> m_logDays;
    // The items of those said in the status view to have gone past due unfired.
    std::set<SentRecord::Key> m_toldPastDue;
    // What waits for a lock another program holds: tried again until it gives no problem,
    // then `done` said.
    struct LockedWork {
        std::function<QString()> attempt;
        QString done;
    };
    QList<LockedWork> m_lockedWork;
    QTimer* m_lockRetry = nullptr;
    bool m_purgeWaits = false;
    bool m_ending = false;
    SchItem m_nextItem;
    bool m_waiting = false;
    bool m_runPendingArmed = false;
    bool m_runPendingWaited = false;   // the run was asked for and not taken: the status view says when it goes
    bool m_firing = false;   // the poll timer fired: its item is being fired
    // The polls norvapoll did not answer, pending still, and when each is tried on its own
    // (UTC) unless another poll fired before then takes it along.
    std::map<SentRecord::Key, QDateTime> m_missed;
    bool m_unreachable = false;
    qint64 m_pollIntervalMs = 0;
    QDateTime m_pollSetFor;   // the moment the poll timer was last set for
    std::optional<QDateTime> m_pollDue, m_dailyDue, m_dailyMoment, m_runPendingDue, m_restartDue, m_requestRetryDue;
    QTimer* m_clockTimer = nullptr;
};
