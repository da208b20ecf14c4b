#include "scheduler/chronovacore.h"

#include "engine/calendarkey.h"
#include "platform/clock/localzone.h"
#include "platform/clock/tickspeed.h"
#include "platform/clock/wallclock.h"
#include "platform/desktop/launcher.h"
#include "platform/home/programfolder.h"
#include "platform/ini/inierror.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/legacy/bankersround.h"
#include "platform/legacy/oledate.h"
#include "platform/legacy/shortdate.h"
#include "scheduler/autostart.h"
#include "scheduler/weeklog.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace msg = platform::scheduler;
using platform::legacy::dayListDateText;

namespace {

constexpr qint64 kClockCheckMs = 60000;   // the wall clock is looked at at least this often
const QTime kDailyTime(23, 45);

platform::WindowId norvaWindow()
{
    return platform::WindowId{QStringLiteral("TfrmMainMenu"), QStringLiteral("Vantrel Norva")};
}

bool post(quint32 message, qint64 wParam = 0, qint64 lParam = 0)
{
    return platform::MessageEndpoint::post(norvaWindow(), message, wParam, lParam);
}

void sortByTime(QList<SchItem>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const SchItem& a, const SchItem& b) { return a->PollTime < b->PollTime; });
}

void (*fireStepHook)(ChronovaCore::FireStep) = nullptr;

void reachedFireStep(ChronovaCore::FireStep step)
{
    if (fireStepHook)
        fireStepHook(step);
}

QString daysText(const QList<QDate>& days)
{
    QStringList texts;
    for (const QDate& day : days)
        texts << dayListDateText(day);
    return texts.join(QStringLiteral(", "));
}

// The lateness allowed as the status view words it: 0.04 day is 57.6 minutes, not 57.
QString lateLimitMinutes()
{
    return QString::number(double(ChronovaCore::kLateLimitMs) / 60000.0);
}

QString itemEntry(const tSchObject& item, const QString& statusText)
{
    return QStringLiteral("Schedule Id: %1\nDescription: %2\nSchedule Item Id: %3\nPoll Time: %4\nPoll Status: %5")
        .arg(item.ScheduleId)
        .arg(item.Description)
        .arg(item.ItemId)
        .arg(ChronovaDateTimeText(item.PollTime), statusText);
}

} // namespace

ChronovaCore::ChronovaCore(const platform::WallClock& clock, QString folder, QString norvaProgram, QObject* parent)
    : QObject(parent), m_clock(clock), m_folder(std::move(folder)), m_norvaProgram(std::move(norvaProgram)),
      m_sent(QDir(m_folder).filePath(QStringLiteral("ChronovaSent.txt"))), m_lockRetry(new QTimer(this)),
      m_clockTimer(new QTimer(this))
{
    m_clockTimer->setSingleShot(true);
    connect(m_clockTimer, &QTimer::timeout, this, &ChronovaCore::CheckTimers);
    m_lockRetry->setSingleShot(true);
    m_lockRetry->setInterval(kLockRetryMs);
    connect(m_lockRetry, &QTimer::timeout, this, &ChronovaCore::retryLockedWork);
    CurrentDay = now();
    DataDay = CurrentDay.date();
}

ChronovaCore::~ChronovaCore() = default;

void ChronovaCore::setFireStepHook(void (*hook)(FireStep))
{
    fireStepHook = hook;
}

QDateTime ChronovaCore::now() const
{
    return m_clock.now();
}

std::optional<QDateTime> ChronovaCore::local(const std::optional<QDateTime>& moment)
{
    return moment ? std::optional<QDateTime>(platform::heldLocalTime(*moment)) : std::nullopt;
}

void ChronovaCore::status(const QString& line)
{
    m_status << line;
    emit statusAdded(line);
}

// Every wait for norvapoll (an alive check, a start, a day's answer) goes on here: once the
// scheduler ends, no step under way takes its next one, so a poll whose alive check was
// still running when the user said Yes is not fired.
void ChronovaCore::afterTicks(int ticks, std::function<void()> work)
{
    QTimer::singleShot(platform::ticksToDuration(ticks), this, [this, work = std::move(work)] {
        if (!m_ending)
            work();
    });
}

// --- start and end ---------------------------------------------------------------------------

void ChronovaCore::Start(const QString& ownProgram)
{
    // The timers first: it runs unattended from log-on, and what it meets below is told, never
    // waited on.
    CurrentDay = now();
    SetDailyTimer(false, CurrentDay);
    m_runPendingArmed = false;
    DataDay = CurrentDay.date();
    m_restartDue = CurrentDay.addMSecs(kFirstRequestMs).toUTC();
    armClockTimer();
    if (const QString message = EnsureStartupShortcut(ownProgram, m_folder); !message.isEmpty())
        tell(message);
    // On a new account the log-on entry may start us before norvapoll ever made the folder.
    QString folderProblem;
    if (!platform::makeProgramFolder(&folderProblem))
        tell(QStringLiteral("The program folder %1 could not be made (%2): the calendar cannot be "
                            "switched on, and no poll can be scheduled.")
                 .arg(QDir::toNativeSeparators(platform::programFolder()), folderProblem));
    else
        switchCalendarOn();
}

// The settings may be held for a moment by norvapoll, or for long by a program that hung:
// the switch is tried without waiting, then again until it sticks, and the user hears both.
void ChronovaCore::switchCalendarOn()
{
    whenLocked([] { return SetCalendarOn(true, 0); },
               [this](const QString& problem) {
                   tell(problem + QStringLiteral(". It is tried again every %1 seconds until it can be written.")
                                      .arg(kLockRetryMs / 1000));
               },
               QStringLiteral("The calendar switch is turned on now."));
}

// Work under a lock another program may hold: tried at once without waiting for it, then
// every few seconds while it waits, so that the window never stops for another program.
void ChronovaCore::whenLocked(std::function<QString()> attempt, const std::function<void(const QString&)>& waiting,
                              const QString& done)
{
    const QString problem = attempt();
    if (problem.isEmpty())
        return;
    waiting(problem);
    m_lockedWork << LockedWork{std::move(attempt), done};
    if (!m_lockRetry->isActive())
        m_lockRetry->start();
}

void ChronovaCore::retryLockedWork()
{
    // Taken out first: what a piece of work says may come back here through the window.
    const QList<LockedWork> work = std::exchange(m_lockedWork, {});
    for (const LockedWork& piece : work) {
        if (piece.attempt().isEmpty())
            status(piece.done);
        else
            m_lockedWork << piece;
    }
    if (!m_lockedWork.isEmpty())
        m_lockRetry->start();
}

// Said in the status view and shown in a box that waits for nobody: whatever step told it
// goes on at once.
void ChronovaCore::tell(const QString& problem)
{
    status(problem);
    emit messageToShow(problem);
}

void ChronovaCore::EndScheduler(EndAsked by)
{
    if (std::exchange(m_ending, true))
        return;   // already ending
    stopForEnd();
    // What still waits for a lock is left: the switch turned on late would undo the end.
    m_lockedWork.clear();
    m_lockRetry->stop();
    QStringList notes;
    if (const QString kept = DeleteStartupShortcut(m_folder); !kept.isEmpty())
        notes << kept;
    endWhenSwitchedOff(by, notes, 0);
}

// The user said Yes (or norvapoll closed it): the program may stay up a while yet, for the
// settings' lock or a box he must read, and nothing fires meanwhile.
void ChronovaCore::stopForEnd()
{
    m_clockTimer->stop();
    for (std::optional<QDateTime>* moment : {&m_restartDue, &m_requestRetryDue, &m_dailyDue, &m_pollDue, &m_runPendingDue})
        moment->reset();
    status(QStringLiteral("The scheduler ends: no poll is fired from now on"));
    if (std::exchange(m_runPendingArmed, false))
        status(QStringLiteral("The run of the polls just sent is not asked for: they wait in Norva Polling's pending "
                              "polls until it runs them"));
}

// The switch off is tried without waiting, then again for a few seconds while the window is
// served; what the settings' holder does not let go by then is said.
void ChronovaCore::endWhenSwitchedOff(EndAsked by, QStringList notes, int waitedMs)
{
    const QString error = SetCalendarOn(false, 0);
    if (!error.isEmpty() && waitedMs < kEndLockWaitMs) {
        QTimer::singleShot(kLockRetryMs, this, [this, by, notes, waitedMs] { endWhenSwitchedOff(by, notes, waitedMs + kLockRetryMs); });
        return;
    }
    if (!error.isEmpty())
        notes << error;
    finishEnd(by, notes);
}

// The program ends right after: a box that does not wait would close in the same moment. The
// user who asked for the end reads it in one that does; norvapoll's close (its calendar
// switch, the uninstall) has its own words for its user, and this goes to the status view and
// the error output.
void ChronovaCore::finishEnd(EndAsked by, const QStringList& notes)
{
    for (const QString& note : notes) {
        status(note);
        qWarning().noquote() << note;
    }
    if (by == EndAsked::ByUser && !notes.isEmpty())
        emit noteBeforeEnd(notes.join(QStringLiteral("\n\n")));
    emit ended();
}

// --- timers on the wall clock ----------------------------------------------------------------

QList<QDate> ChronovaCore::wallDays(const QDateTime& at)
{
    QList<QDate> days{at.date()};
    if (at >= platform::legacy::wallMoment(at.date(), kDailyTime))
        days << at.date().addDays(1);
    return days;
}

void ChronovaCore::SetDailyTimer(bool nextDay, const QDateTime& day)
{
    const QDateTime target = platform::legacy::wallMoment(day.date().addDays(nextDay ? 1 : 0), kDailyTime);
    const QDateTime at = now();
    m_dailyMoment = target;
    m_dailyDue = at.addMSecs(std::abs(at.msecsTo(target))).toUTC();
    armClockTimer();
}

void ChronovaCore::CheckTimers()
{
    if (m_ending)
        return;
    const QDateTime at = now();
    const auto due = [&](std::optional<QDateTime>& moment) {
        if (!moment || *moment > at)
            return false;
        moment.reset();
        return true;
    };
    if (due(m_restartDue))
        RequestDayData();
    if (due(m_requestRetryDue))
        askAgain();
    if (due(m_dailyDue))
        tmrDailyTimer();
    if (due(m_pollDue))
        tmrPollTimer();
    if (due(m_runPendingDue))
        tmrRunPendingTimer();
    if (const std::optional<QDateTime> pastDue = nextPastDue(); pastDue && *pastDue <= at)
        tellPastDue(true);
    armClockTimer();
}

void ChronovaCore::armClockTimer()
{
    if (m_ending)
        return;
    const QDateTime at = now();
    qint64 wait = kClockCheckMs;
    for (const auto& moment : {m_restartDue, m_dailyDue, m_pollDue, m_runPendingDue, m_requestRetryDue, nextPastDue()})
        if (moment)
            wait = std::clamp(at.msecsTo(*moment), qint64(0), wait);
    m_clockTimer->start(int(wait));
}

void ChronovaCore::tmrDailyTimer()
{
    CurrentDay = now();
    status(QStringLiteral("Daily Timer fired: Time: ") + ChronovaDateTimeText(CurrentDay));
    // A 23:45 missed in a sleep asks for the day after it (today at the latest).
    const QDate missed = m_dailyMoment ? m_dailyMoment->date() : CurrentDay.date();
    DataDay = std::max(missed.addDays(1), CurrentDay.date());
    RequestDayData();
    // The next 23:45 still to come, even when a sleep swallowed one.
    SetDailyTimer(platform::legacy::wallMoment(CurrentDay.date(), kDailyTime) <= CurrentDay, CurrentDay);
}

void ChronovaCore::ZoneChanged()
{
    const QDateTime at = now();
    status(QStringLiteral("Time zone changed, the time is now ") + ChronovaDateTimeText(at));
    QList<SchItem> items = m_dayList;
    for (const SchItem& item : m_fired)
        if (!items.contains(item))
            items << item;
    for (const SchItem& item : items)
        if (item->TimeValue != 0)
            item->PollTime = platform::legacy::fromOleDate(item->TimeValue);
    // A wall put back past midnight serves the day before again, its evening after 23:45
    // too, though the next day was asked for already.
    const QList<QDate> days = wallDays(at);
    DataDay = days.last();
    m_dailyMoment = platform::legacy::wallMoment(DataDay, kDailyTime);
    m_dailyDue = m_dailyMoment->toUTC();
    // Every pending item is judged again on the new wall: one judged past may lie ahead now.
    PrepareNextPollEvent();
    // The days' items again: a load left out those that were past on the old wall, and the
    // day before's are not in the list at all.
    requestDays(days);
    armClockTimer();
}

QString ChronovaCore::UnreachableText(const QString& problem)
{
    return QStringLiteral("Norva Polling's answers cannot reach this scheduler: %1. No poll is fired until they can. "
                          "End that program; the scheduler tries again every %2 seconds.")
        .arg(problem)
        .arg(platform::MessageEndpoint::kRetryMs / 1000);
}

void ChronovaCore::MessagesUnreachable(const QString& problem)
{
    m_unreachable = true;
    status(UnreachableText(problem));
}

void ChronovaCore::MessagesReachAgain()
{
    if (!std::exchange(m_unreachable, false))
        return;
    status(QStringLiteral("Norva Polling's answers reach this scheduler now"));
    // Asked again as at start; a 23:45 passed meanwhile asked for the next day in vain too.
    const QList<QDate> days = wallDays(now());
    DataDay = days.last();
    requestDays(days);
}

// --- the conversation with norvapoll ---------------------------------------------------------

void ChronovaCore::WndProc(const platform::WindowMessage& message)
{
    switch (message.message) {
    case msg::kDayDataReady: WMDayDataReady(); break;
    case msg::kAliveReply: m_waiting = false; break;
    case msg::kScheduleItemAck: WMScheduleItemAck(message.wParam, message.lParam); break;
    case msg::kCloseProgram: EndScheduler(EndAsked::ByNorvapoll); break;
    default: break;   // norvapoll's numbers only
    }
}

void ChronovaCore::CheckNorvaRunning(std::function<void(bool)> done)
{
    status(QStringLiteral("CheckNorvaRunning"));
    m_waiting = true;
    post(msg::kAliveCheck);
    aliveWait(kAliveWaits, std::move(done));
}

void ChronovaCore::aliveWait(int waitsLeft, std::function<void(bool)> done)
{
    afterTicks(kWaitTicks, [this, waitsLeft, done = std::move(done)] {
        if (m_waiting && waitsLeft > 1)
            return aliveWait(waitsLeft - 1, done);
        const bool running = !m_waiting;
        status(running ? QStringLiteral("CheckNorvaRunning - Norva is running")
                       : QStringLiteral("CheckNorvaRunning - Norva is not running"));
        done(running);
    });
}

bool ChronovaCore::RunNorva()
{
    const QFileInfo program(m_norvaProgram);
    QString text = QStringLiteral("Norva is running");
    bool started = false;
    if (!program.isFile())
        text = QStringLiteral("File not found.");
    else if (!program.isExecutable())
        text = QStringLiteral("Operating System denied access to the file");
    else if (!(started = platform::startProgram(program.absoluteFilePath(), {msg::startedBySchedulerOption()},
                                                program.absolutePath())))
        text = QStringLiteral("Exe is invalid.");
    status(QStringLiteral("RunNorva status: ") + text);
    return started;
}

void ChronovaCore::EnsureNorvaRunning(std::function<void(bool)> done)
{
    CheckNorvaRunning([this, done = std::move(done)](bool running) {
        if (running)
            return done(true);
        ensureStep(0, done);
    });
}

// Starts norvapoll and checks it again; the last start is not checked.
void ChronovaCore::ensureStep(int startsDone, std::function<void(bool)> done)
{
    RunNorva();
    afterTicks(kWaitTicks, [this, startsDone, done = std::move(done)] {
        if (startsDone + 1 >= kStarts)
            return done(false);
        CheckNorvaRunning([this, startsDone, done](bool running) {
            if (running)
                return done(true);
            ensureStep(startsDone + 1, done);
        });
    });
}

void ChronovaCore::RequestDayData()
{
    requestDays({DataDay});
}

void ChronovaCore::requestDays(const QList<QDate>& days)
{
    if (m_ending)
        return;
    status(QStringLiteral("TIME:  ") + ChronovaDateTimeText(now()));
    for (const QDate& day : days) {
        status(QStringLiteral("Requesting data for ") + dayListDateText(day));
        if (!m_asked.contains(day))
            m_asked << day;
    }
    if (std::exchange(m_requesting, true))
        return;   // the request on its way asks for them too
    m_requestRetryDue.reset();
    EnsureNorvaRunning([this](bool running) {
        m_requesting = false;
        // A late answer to an earlier request came in the meantime (norvapoll let go).
        if (m_asked.isEmpty())
            return status(QStringLiteral("Norva Polling answered the data request meanwhile: it is not asked again"));
        if (!running) {
            status(QStringLiteral("Unable to open Norva Polling"));
            return askAgainIn(kUnableRetryMs);
        }
        postDayRequests();
    });
}

// Every day still waiting is asked for, in the order first asked, so that norvapoll's answers
// in turn end their waits in that order.
void ChronovaCore::postDayRequests()
{
    m_waiting = true;
    QList<QDate> notTaken;
    for (const QDate& day : std::as_const(m_asked)) {
        if (post(msg::kRequestDayData, qint64(platform::legacy::toOleDate(day))))
            m_posted << day;
        else
            notTaken << day;
    }
    if (notTaken.isEmpty())
        status(QStringLiteral("Sent Data Request to Norva Polling"));
    else
        status(QStringLiteral("Norva Polling did not take the data request for %1").arg(daysText(notTaken)));
    askAgainIn(kRequestRetryMs);
}

// Said in the status view: the day's polls wait on the answer. While norvapoll's answers
// cannot reach this window at all, the request is asked again once they can.
void ChronovaCore::askAgainIn(qint64 ms)
{
    if (m_unreachable || m_asked.isEmpty())
        return;
    const QDateTime at = now().addMSecs(ms);
    m_requestRetryDue = at.toUTC();
    status(QStringLiteral("The data request for %1 waits for Norva Polling's answer: it is asked again at %2 until "
                          "Norva Polling answers")
               .arg(daysText(m_asked), ChronovaDateTimeText(at)));
    armClockTimer();
}

// Every day waiting is asked for again: the answers still awaited are not counted on.
void ChronovaCore::askAgain()
{
    if (m_asked.isEmpty())
        return;
    status(QStringLiteral("Norva Polling has not answered the data request for %1: it is asked again").arg(daysText(m_asked)));
    const QList<QDate> days = m_asked;
    requestDays(days);
}

// An answer does not say which day it is for: every day waiting is read. norvapoll answers in
// the order it was asked, and only a day it wrote: the answer is the first request's still
// unanswered, and ends the waiting of its day, also when it comes after that day was asked
// again (norvapoll hung past the time to ask again, then let go): the request asked again is
// then no reason to wait, nor to ask once more.
void ChronovaCore::WMDayDataReady()
{
    m_waiting = false;
    const QList<QDate> days = m_asked;
    if (!m_posted.isEmpty()) {
        const QDate answered = m_posted.takeFirst();
        m_posted.removeAll(answered);
        m_asked.removeAll(answered);
    }
    if (m_asked.isEmpty())
        m_requestRetryDue.reset();
    // norvapoll has just saved the list: give its file a moment before reading it, serving
    // messages meanwhile.
    afterTicks(kWaitTicks, [this, days] {
        status(QStringLiteral("Data Sent to Tavix"));
        loadDays(days);
    });
}

void ChronovaCore::CloseNorva()
{
    post(msg::kCloseProgram);
}

void ChronovaCore::tmrRunPendingTimer()
{
    status(QStringLiteral("Requesting Run Pending, TIME:  ") + ChronovaDateTimeText(now()));
    CheckNorvaRunning([this](bool running) {
        // What was sent stays "not run" until norvapoll took the request: a later copy asks again.
        if (!running)
            return runPendingWaits(kUnableRetryMs, QStringLiteral("Norva Polling did not answer the run request"));
        if (!post(msg::kRunPending))
            return runPendingWaits(kLateFireMs, QStringLiteral("Norva Polling did not take the run request"));
        if (std::exchange(m_runPendingWaited, false))
            status(QStringLiteral("Norva Polling took the run request: the polls that waited are run now"));
        recordProblem(m_sent.markRun());
        m_runPendingArmed = false;
    });
}

// The polls sent wait in norvapoll's pending polls, which it runs only when asked: the run is
// asked again in `ms`, or with the next poll fired when that comes first (armRunPending).
void ChronovaCore::runPendingWaits(qint64 ms, const QString& why)
{
    m_runPendingWaited = true;
    const QDateTime retry = now().addMSecs(ms);
    m_runPendingDue = retry.toUTC();
    QStringList polls;
    for (const SentRecord::Key& key : m_sent.unrun())
        polls << QStringLiteral("ScheduleId: %1, %2 (%3)")
                     .arg(std::get<1>(key))
                     .arg(std::get<2>(key))
                     .arg(ChronovaDateTimeText(SentRecord::wallTimeOf(key)));
    const QString named = polls.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(polls.join(QStringLiteral(", ")));
    status(QStringLiteral("%1: the polls sent%2 wait in its pending polls. Their run is asked again with the next "
                          "poll fired, or on its own at %3, until Norva Polling runs them")
               .arg(why, named, ChronovaDateTimeText(retry)));
    armClockTimer();
}

// --- the day list ----------------------------------------------------------------------------

void ChronovaCore::LoadNextDayData()
{
    loadDays(m_asked);
}

void ChronovaCore::loadDays(QList<QDate> days)
{
    // The list being replaced, with the statuses its items reached, for the week log.
    const QList<SchItem> before = m_dayList;
    // Items still to fire today stay: the 23:45 load of the next day must not drop them.
    const QDateTime at = now();
    m_dayList.removeIf([&](const SchItem& item) {
        return item->Status != tSchObject::Pending || item->PollTime.addMSecs(kLateLimitMs) <= at;
    });
    // The days asked for (after a change of zone the wall's day and the next are asked one
    // after the other), and DataDay. Items read twice are one item.
    days << DataDay;
    days.removeIf([&](const QDate& day) { return day < DataDay.addDays(-2); });   // purged below
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    const ChronovaIni list(QDir(m_folder).filePath(QStringLiteral("Chronova.Ini")));
    purgeOldDays();
    readSentRecord();
    QList<QDate> read;
    for (const QDate& day : days) {
        status(QStringLiteral("Loading data for ") + dayListDateText(day));
        try {
            MergeDayItems(day, list.ReadDay(day));
            read << day;
        } catch (const std::exception&) {
            // The poll timer keeps its item (shared) and its time.
            status(QStringLiteral(" "));
            status(QStringLiteral("Exception in LoadNextDayData"));
            status(QStringLiteral(" "));
        }
    }
    // An error in the days asked for leaves the poll timer as it was, unless an earlier day
    // gave an item to fire.
    const bool askedRead = !read.isEmpty();
    const qsizetype listed = m_dayList.size();
    const QList<SchItem> earlier = readEarlierDays(list, days, read);
    if (askedRead || m_dayList.size() > listed)
        PrepareNextPollEvent();
    // A day that could not be read is not said to hold nothing.
    writeWeekLog(read, before, earlier);
    tellPastDue(false);
    // The days of the logs no scheduler writes again (the PC off since): their items never
    // fired read past due too.
    QString error;
    if (!MarkPastDueInLogs(m_folder, now(), [this](const QDateTime& wall, int scheduleId, int itemId) {
            return m_sent.contains({SentRecord::wallMsOf(wall), scheduleId, itemId});
        }, error))
        status(QStringLiteral("Unable to write the week log: ") + error);
}

// The days before DataDay that the list keeps and no request asked for again. A scheduler that
// ended before their last items were due (a log-out at 23:49, the item at 23:50, the log-in at
// 00:05) left those unfired: one still within the lateness allowed joins the day list and
// fires late; one past it is said in the status view and its day's entry in the week log
// says past due. Only a day the list holds items of is written to the log: one it holds none
// of was never asked for (the PC was off), and no one knows what it held.
QList<SchItem> ChronovaCore::readEarlierDays(const ChronovaIni& list, const QList<QDate>& asked, QList<QDate>& read)
{
    QList<SchItem> logged;
    const QDateTime at = now();
    for (QDate day = DataDay.addDays(-2); day < DataDay; day = day.addDays(1)) {
        if (asked.contains(day))
            continue;
        QList<SchItem> items;
        try {
            items = list.ReadDay(day);
        } catch (const std::exception& e) {
            status(QStringLiteral("The items of %1 in the day list cannot be read: %2")
                       .arg(dayListDateText(day), QString::fromStdString(e.what())));
            continue;
        }
        if (items.isEmpty())
            continue;
        QList<SchItem> stillDue;
        for (const SchItem& item : items) {
            if (m_sent.contains(SentRecord::keyOf(*item)))
                item->Status = tSchObject::Sent;
            if (StatusAt(*item, at) == tSchObject::Pending)
                stillDue << item;
        }
        if (!stillDue.isEmpty())
            MergeDayItems(day, stillDue);
        logged += items;
        read << day;
    }
    return logged;
}

// Whether the poll timer may still fire `item`, late as it is: it is the item the timer is set
// for, or the one whose fire is under way.
bool ChronovaCore::mayStillFire(const SchItem& item) const
{
    return item == m_nextItem && (m_pollDue || m_firing);
}

// When the next item of the days logged that is still pending goes past due, as the
// status view has not told yet.
std::optional<QDateTime> ChronovaCore::nextPastDue() const
{
    std::optional<QDateTime> next;
    for (const QList<SchItem>& items : m_logDays)
        for (const SchItem& item : items) {
            if (item->Status != tSchObject::Pending || m_toldPastDue.count(SentRecord::keyOf(*item)) > 0 || mayStillFire(item))
                continue;
            const QDateTime due = item->PollTime.addMSecs(kLateLimitMs);
            if (!next || due < *next)
                next = due;
        }
    return next;
}

// Each item of the days logged that went past its time and the lateness allowed unfired is said
// once in the status view; with `rewriteLog` its day's entry is written again, now saying
// " Poll Past Due" (a load has just written it).
void ChronovaCore::tellPastDue(bool rewriteLog)
{
    const QDateTime at = now();
    for (auto day = m_logDays.cbegin(); day != m_logDays.cend(); ++day) {
        bool told = false;
        for (const SchItem& item : day.value()) {
            if (StatusAt(*item, at) != tSchObject::PastDue || item->Status != tSchObject::Pending || mayStillFire(item)
                || !m_toldPastDue.insert(SentRecord::keyOf(*item)).second)
                continue;
            status(QStringLiteral("ScheduleId: %1, %2 of %3 was never fired: more than %4 minutes late, it is past due "
                                  "and is not fired")
                       .arg(item->ScheduleId)
                       .arg(item->ItemId)
                       .arg(ChronovaDateTimeText(item->PollTime))
                       .arg(lateLimitMinutes()));
            told = true;
        }
        if (told && rewriteLog)
            writeLogDay(day.key());
    }
}

// Old days are dropped when the list's lock can be had; a holder that keeps it only delays that.
void ChronovaCore::purgeOldDays()
{
    if (m_purgeWaits)
        return;
    const QString path = QDir(m_folder).filePath(QStringLiteral("Chronova.Ini"));
    whenLocked(
        [this, path] {
            try {
                ChronovaIni(path).PurgeOldSections(DataDay);
            } catch (const platform::IniError& e) {
                return QString::fromStdString(e.what());
            }
            m_purgeWaits = false;
            return QString();
        },
        [this](const QString& problem) {
            m_purgeWaits = true;
            status(problem + QStringLiteral(": its old days are dropped once it can be locked"));
        },
        QStringLiteral("The old days are dropped from the day list now."));
}

// Each day read, and each day the list held before, is written again as the list holds it
// now, with the items logged before that the list no longer holds (those fired before the 23:45
// read of the next day, when a later answer reads again).
void ChronovaCore::writeWeekLog(QList<QDate> days, const QList<SchItem>& before, const QList<SchItem>& earlier)
{
    QList<SchItem> items;
    const auto add = [&](const SchItem& item) {
        // The same item read again is one item, as the list holds it now.
        const auto same = [&](const SchItem& known) { return SentRecord::keyOf(*known) == SentRecord::keyOf(*item); };
        if (std::none_of(items.begin(), items.end(), same))
            items << item;
    };
    for (const SchItem& item : m_dayList)
        add(item);
    for (const SchItem& item : before) {
        add(item);
        if (!days.contains(item->PollTime.date()))
            days << item->PollTime.date();
    }
    for (const QList<SchItem>& logged : std::as_const(m_logDays))
        for (const SchItem& item : logged)
            add(item);
    for (const SchItem& item : earlier)
        add(item);
    // Only the days a change of zone can bring back are kept for the fires to come.
    m_logDays.removeIf([&](const auto& day) { return day.key() < SentRecord::keptFrom(now().date()); });
    std::sort(days.begin(), days.end());
    for (const QDate& day : days) {
        QList<SchItem>& dayItems = m_logDays[day];
        dayItems.clear();
        for (const SchItem& item : items)
            if (item->PollTime.date() == day)
                dayItems << item;
        writeLogDay(day);
    }
}

// The day's entry as its items stand now: a fire after the day's last read is in the log at
// once, not only at the next read (which a PC switched off in the evening never makes).
void ChronovaCore::writeLogDay(const QDate& day)
{
    QString error;
    if (!WriteDayToLog(m_folder, day, m_logDays.value(day), now(), error))
        status(QStringLiteral("Unable to write the week log: ") + error);   // polling goes on
}

void ChronovaCore::MergeDayItems(const QDate& day, const QList<SchItem>& newItems)
{
    status(QStringLiteral("Updating Current Day List for ") + dayListDateText(day));
    QList<SchItem> sorted = newItems;
    sortByTime(sorted);
    for (const SchItem& item : sorted) {
        // The same wall time is the same item, whatever moment it was read as.
        const bool known = std::any_of(m_dayList.begin(), m_dayList.end(),
                                       [&](const SchItem& old) { return SentRecord::keyOf(*old) == SentRecord::keyOf(*item); });
        if (known)
            continue;
        // Fired before, its receipt not in yet: the list still says pending.
        if (m_sent.contains(SentRecord::keyOf(*item)))
            item->Status = tSchObject::Sent;
        m_dayList << item;
        status(QStringLiteral("      Id: %1, %2 - %3").arg(item->ScheduleId).arg(item->ItemId).arg(item->Description));
        status(QStringLiteral("Poll Time: ") + ChronovaDateTimeText(item->PollTime));
    }
}

// What this copy and those before it sent is sent; what no wall clock can come back to is
// forgotten.
void ChronovaCore::readSentRecord()
{
    rereadRecord();
    recordProblem(m_sent.forget(now().date()));
    // A copy ended between firing a poll and asking for its run left it queued in norvapoll.
    if (!m_sent.unrun().isEmpty())
        armRunPending();
}

// Three seconds after the first poll of a run; polls fired meanwhile go with it, and so does a
// run waiting to be asked again, which a poll fired before then brings forward.
void ChronovaCore::armRunPending()
{
    const QDateTime due = now().addMSecs(kRunPendingMs).toUTC();
    if (m_runPendingArmed && (!m_runPendingDue || *m_runPendingDue <= due))
        return;   // being asked, or asked sooner
    m_runPendingDue = due;
    m_runPendingArmed = true;
    armClockTimer();
}

// A poll an earlier copy was ended while sending (killed, the power gone) may or may not have
// reached norvapoll: it is not sent again, and the user hears where to look.
void ChronovaCore::rereadRecord()
{
    QList<SentRecord::Key> interrupted;
    recordProblem(m_sent.read(&interrupted));
    for (const SentRecord::Key& key : interrupted)
        tell(QStringLiteral("The scheduler was ended while it sent the poll of ScheduleId: %1, %2 (%3) to Norva Polling: "
                            "whether Norva Polling got it is not known. It is not sent again, so that no poll runs "
                            "twice; Norva Polling's \"PendingLog.txt\" has a line \"PendingData : %1  %2\" of that "
                            "time when it got it.")
                 .arg(std::get<1>(key))
                 .arg(std::get<2>(key))
                 .arg(ChronovaDateTimeText(SentRecord::wallTimeOf(key))));
}

// Every problem goes to the status view; a new one is also shown in a box, as the scheduler
// usually runs hidden and a record it cannot keep can make a later copy poll twice.
void ChronovaCore::recordProblem(const QString& problem)
{
    if (problem.isEmpty())
        return;
    status(problem);
    if (std::exchange(m_recordProblem, problem) != problem)
        emit messageToShow(problem);   // a box that waits for nobody
}

void ChronovaCore::PrepareNextPollEvent()
{
    sortByTime(m_dayList);
    status(QStringLiteral("PrepareNextPollEvent"));
    m_nextItem.reset();
    const QDateTime at = now();
    forgetMissedGone(at);
    qint64 delayMs = 0;
    for (const SchItem& item : m_dayList) {
        if (item->Status != tSchObject::Pending)
            continue;
        const qint64 ahead = at.msecsTo(item->PollTime);
        if (ahead <= 0 && -ahead >= kLateLimitMs) {
            status(QStringLiteral("Id: %1, %2").arg(item->ScheduleId).arg(item->ItemId));
            status(QStringLiteral("Past Poll Time"));
            continue;
        }
        const qint64 delay = ahead > 0 ? ahead / 1000 * 1000 : kLateFireMs;
        // A poll norvapoll did not answer goes with the next one fired; it is timed on its own
        // only when its next try comes first, and while it is not past due by then.
        if (const auto missed = m_missed.find(SentRecord::keyOf(*item)); missed != m_missed.end()) {
            const qint64 retry = std::max(delay, at.msecsTo(missed->second));
            if (at.addMSecs(retry) < item->PollTime.addMSecs(kLateLimitMs) && (!m_nextItem || retry < delayMs)) {
                m_nextItem = item;
                delayMs = retry;
            }
            continue;
        }
        if (!m_nextItem || delay <= delayMs) {
            m_nextItem = item;
            delayMs = delay;
        }
        break;
    }
    if (!m_nextItem) {
        status(QStringLiteral("No Poll Items found"));
        m_pollDue.reset();
        m_pollIntervalMs = 0;
        return;
    }
    status(QStringLiteral(" "));
    status(QStringLiteral("Next Polling Item \n   Id: %1, %2\nDescription: %3\nPoll Time: %4")
               .arg(m_nextItem->ScheduleId)
               .arg(m_nextItem->ItemId)
               .arg(m_nextItem->Description, ChronovaDateTimeText(m_nextItem->PollTime)));
    const qint64 minutes = platform::legacy::bankersRound(double(delayMs) / 60000.0);
    status(QStringLiteral("Setting Poll Timer.  Time to next Poll: %1 hrs, %2 min.").arg(minutes / 60).arg(minutes % 60));
    status(QString());
    m_pollIntervalMs = delayMs;
    m_pollDue = at.addMSecs(delayMs).toUTC();
    m_pollSetFor = *m_pollDue;
    armClockTimer();
}

// The polls missed that are no longer to be fired: sent meanwhile, gone from the list, or past due.
void ChronovaCore::forgetMissedGone(const QDateTime& at)
{
    std::erase_if(m_missed, [&](const auto& missed) {
        return std::none_of(m_dayList.begin(), m_dayList.end(), [&](const SchItem& item) {
            return SentRecord::keyOf(*item) == missed.first && StatusAt(*item, at) == tSchObject::Pending;
        });
    });
}

void ChronovaCore::tmrPollTimer()
{
    const SchItem item = m_nextItem;
    if (!item)
        return;
    // A timer that comes late because the machine slept through the item's time is judged as
    // every choice is: an item more than 0.04 day late is past due and is not fired.
    const QDateTime at = now();
    if (at > item->PollTime.addMSecs(kLateLimitMs) && at > m_pollSetFor.addMSecs(kClockCheckMs))
        return PrepareNextPollEvent();
    reachedFireStep(FireStep::Due);
    m_firing = true;
    EnsureNorvaRunning([this, item](bool running) {
        m_firing = false;
        if (!running)
            return fireRefused(item);
        fireWithMissed(item);
    });
}

// norvapoll did not answer (stopped, hung, or it could not be started): the poll stays
// pending, and the next one is timed all the same. The one missed goes with the next poll
// norvapoll answers, or on its own when its next try comes first, while it is not past due.
void ChronovaCore::fireRefused(const SchItem& item)
{
    status(QStringLiteral("Unable to open Norva"));
    if (item->Status == tSchObject::Pending) {
        const QDateTime retry = now().addMSecs(kUnableRetryMs);
        m_missed[SentRecord::keyOf(*item)] = retry.toUTC();
        status(QStringLiteral("The poll of ScheduleId: %1, %2 (%3) waits for Norva Polling: it goes with the next poll "
                              "fired, or on its own at %4, unless it is more than %5 minutes late by then")
                   .arg(item->ScheduleId)
                   .arg(item->ItemId)
                   .arg(ChronovaDateTimeText(item->PollTime), ChronovaDateTimeText(retry))
                   .arg(lateLimitMinutes()));
    }
    PrepareNextPollEvent();
}

// norvapoll answers: the polls it missed that are not past due go first, in their order, then
// the one due.
void ChronovaCore::fireWithMissed(const SchItem& due)
{
    const QDateTime at = now();
    QList<SchItem> items{due};
    for (const SchItem& item : std::as_const(m_dayList))
        if (item != due && m_missed.count(SentRecord::keyOf(*item)) > 0 && StatusAt(*item, at) == tSchObject::Pending)
            items << item;
    sortByTime(items);
    bool taken = false;
    for (const SchItem& item : items) {
        if (item->Status != tSchObject::Pending)
            continue;   // fired meanwhile
        m_missed.erase(SentRecord::keyOf(*item));
        if (!fireItem(item))
            break;   // its window is gone: what is left is tried again
        taken = true;
    }
    PrepareNextPollEvent();
    if (taken)
        armRunPending();
}

// On the disk before norvapoll is told, and marked sent once it took it: a scheduler ended
// between the two never sends it twice (see SentRecord). One ended by the system (a log-out)
// ends only after the whole step (see ChronovaProcess). False when norvapoll's window did not
// take it: it stays pending, to be tried again.
bool ChronovaCore::fireItem(const SchItem& item)
{
    const SentRecord::Key key = SentRecord::keyOf(*item);
    recordProblem(m_sent.firing(key, now().date(), [] { reachedFireStep(FireStep::RecordWhole); }));
    reachedFireStep(FireStep::Recorded);
    if (!post(msg::kRunScheduleItem, item->ScheduleId, item->ItemId)) {
        recordProblem(m_sent.notPosted(key));
        status(QStringLiteral("Norva Polling did not take the poll of ScheduleId: %1, %2; it is tried again")
                   .arg(item->ScheduleId)
                   .arg(item->ItemId));
        return false;
    }
    reachedFireStep(FireStep::Posted);
    status(QStringLiteral("Poll Timer fired, ScheduleId: %1, %2").arg(item->ScheduleId).arg(item->ItemId));
    item->Status = tSchObject::Sent;
    m_fired << item;
    recordProblem(m_sent.posted(key));
    reachedFireStep(FireStep::Marked);
    if (m_logDays.contains(item->PollTime.date()))
        writeLogDay(item->PollTime.date());
    return true;
}

void ChronovaCore::WMScheduleItemAck(qint64 scheduleId, qint64 itemId)
{
    status(QStringLiteral("Update from Pending, ScheduleId: ") + QString::number(scheduleId));
    status(QStringLiteral("                         ItemId: ") + QString::number(itemId));
    const std::optional<QDate> day = receiptDay(scheduleId, itemId);
    if (!day)
        return status(QStringLiteral("No poll of these ids was sent: nothing recorded"));
    if (m_logDays.contains(*day))
        writeLogDay(*day);
    whenLocked([this, day = *day, scheduleId, itemId] { return markReceipt(day, scheduleId, itemId); },
               [this, scheduleId, itemId](const QString& problem) {
                   status(problem + QStringLiteral(": the receipt of ScheduleId: %1, %2 is written once it can be locked")
                                        .arg(scheduleId)
                                        .arg(itemId));
               },
               QStringLiteral("The receipt of ScheduleId: %1, %2 is written now.").arg(scheduleId).arg(itemId));
}

// Empty once done (or nothing to mark), else why the list cannot be written now.
QString ChronovaCore::markReceipt(const QDate& day, qint64 scheduleId, qint64 itemId)
{
    try {
        if (!ChronovaIni(QDir(m_folder).filePath(QStringLiteral("Chronova.Ini"))).MarkSent(day, scheduleId, itemId))
            status(QStringLiteral("No such item in the day list: nothing recorded"));
    } catch (const platform::IniError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// The receipt marks the section of the poll it answers, even after midnight and after a
// restart: the item this copy fired, else the one the record of polls sent names (the latest
// of those ids sent by now). Never another day's item of the same ids: that one would then
// never fire.
std::optional<QDate> ChronovaCore::receiptDay(qint64 scheduleId, qint64 itemId)
{
    const auto answers = [&](const SchItem& item) { return item->ScheduleId == scheduleId && item->ItemId == itemId; };
    if (const auto fired = std::find_if(m_fired.begin(), m_fired.end(), answers); fired != m_fired.end())
        return m_fired.takeAt(fired - m_fired.begin())->PollTime.date();
    rereadRecord();
    if (const auto sent = m_sent.lastSent(scheduleId, itemId, SentRecord::wallMsOf(now())))
        return SentRecord::dayOf(*sent);
    return std::nullopt;
}

// --- listings --------------------------------------------------------------------------------

void ChronovaCore::ShowDayList()
{
    if (m_dayList.isEmpty())
        return status(QStringLiteral("No items in this list"));
    status(QStringLiteral(" "));
    status(QStringLiteral("Polling Items in Current Day List"));
    sortByTime(m_dayList);
    for (const SchItem& item : m_dayList) {
        status(itemEntry(*item, ReadDataStatusText(StatusAt(*item, now()))));
        status(QString());
    }
}

void ChronovaCore::ShowNextPoll()
{
    status(QStringLiteral(" "));
    status(QStringLiteral("NextPollEvent: "));
    status(m_nextItem ? itemEntry(*m_nextItem, NextPollStatusText(m_nextItem->Status))
                      : QStringLiteral("No more polling events for this day"));
    status(QStringLiteral(" "));
}

QString ChronovaCore::IntervalText() const
{
    return QStringLiteral("Interval: %1 Hrs %2 Mins").arg(m_pollIntervalMs / 3600000).arg(m_pollIntervalMs / 60000 % 60);
}
