// The main window's side of the calendar scheduler's messages. Nobody answers a box at night,
// so everything that goes wrong here is written to "\PendingLog.txt" instead.
#include "shell/tfrmmainmenu.h"

#include "archive/tdmarchive.h"

#include "engine/daylist.h"
#include "engine/einouterror.h"
#include "engine/folders.h"
#include "engine/logfiles.h"
#include "engine/pendingtables.h"
#include "engine/tdmpending.h"
#include "platform/clock/tickspeed.h"
#include "platform/desktop/dialogservice.h"
#include "platform/ini/inierror.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/legacy/oledate.h"
#include "platform/table/tableerror.h"
#include "shell/tmainapp.h"

#include <QComboBox>
#include <QDate>
#include <QTimer>

namespace msg = platform::scheduler;

namespace {

const QString kPendingLog = QStringLiteral("\\PendingLog.txt");

void logLine(const QString& line)
{
    bool fresh = false;
    try {
        AppendLogLine(kPendingLog, line, fresh);
    } catch (const EInOutError&) {
        // a full disk must not stop the night's polls
    }
}

void postToScheduler(quint32 message, qint64 wParam = 0, qint64 lParam = 0)
{
    platform::MessageEndpoint::post(msg::schedulerWindow(), message, wParam, lParam);
}

// The day of a request: a whole date number from 1 on that names a real date.
QDate requestedDay(qint64 number)
{
    if (number < 1)
        return {};
    return platform::legacy::fromOleDate(double(number)).date();
}

// Waits between the scheduler's request and the answer run on the event loop, so the
// handler returns at once and other messages are served meanwhile.
void afterAnswerDelay(QObject* context, std::function<void()> work)
{
    QTimer::singleShot(platform::ticksToDuration(msg::kAnswerDelayTicks), context, std::move(work));
}

} // namespace

void TfrmMainMenu::showPollingForScheduler()
{
    // A pending run keeps the mode (its data is in use), and a Polling screen the user has
    // open stays: the scheduler's work needs the Polling tables, not the screen closed.
    // An archive operation waiting on a question must not lose its screen and tables either.
    if (cbProgram->currentIndex() == TMainApp::Polling || PendingRunInProgress() ||
        archive::ArchiveOperationInProgress())
        return;
    // The switch may have something to say (missing pictures, a table it cannot open): at
    // night nobody answers a box, and a box would hold the poll behind it. It goes to the
    // log and the poll goes on.
    platform::UnattendedDialogs unattended([](const QString& text) {
        logLine(QStringLiteral("MainMenu - Polling mode: ") + text.simplified() + QStringLiteral(" ") + LogTimeText());
    });
    const platform::ScopedDialogService noBoxes(unattended);
    cbProgram->setCurrentIndex(TMainApp::Polling);
    cbProgramChange();
}

void TfrmMainMenu::WMCloseProgram()
{
    // Closing under a pending run would free the data it works on: close once it has ended.
    if (PendingRunInProgress()) {
        afterAnswerDelay(this, [this] { WMCloseProgram(); });
        return;
    }
    close();
}

void TfrmMainMenu::WMAliveCheck()
{
    afterAnswerDelay(this, [] { postToScheduler(msg::kAliveReply); });
}

void TfrmMainMenu::WMRequestDayData(qint64 day)
{
    const QDate date = requestedDay(day);
    if (!date.isValid()) {
        logLine(QStringLiteral("MainMenu - RequestDayData dropped, no day: ") + QString::number(day));
        return;
    }
    showPollingForScheduler();
    afterAnswerDelay(this, [this, date] { writeDayList(date); });
}

void TfrmMainMenu::writeDayList(const QDate& day)
{
    QString error;
    bool written = false;
    try {
        written = WriteDayData(day, dataPath(QStringLiteral("Polling")), dayListPath(), error);
    } catch (const platform::IniError& e) {
        error = QString::fromStdString(e.what());
    }
    if (!error.isEmpty())
        logLine(QStringLiteral("MainMenu - RequestDayData: ") + error + QStringLiteral(" ") + LogTimeText());
    if (written)
        postToScheduler(msg::kDayDataReady);
}

void TfrmMainMenu::WMRunScheduleItem(qint64 scheduleId, qint64 scheduleItemsId)
{
    const QString ids = QString::number(scheduleId) + QStringLiteral("  ") + QString::number(scheduleItemsId);
    if (scheduleId < 1 || scheduleItemsId < 1) {
        logLine(QStringLiteral("MainMenu - RunScheduleItem dropped: ") + ids);
        return;
    }
    showPollingForScheduler();
    logLine(QStringLiteral("PendingData : ") + ids + QStringLiteral("  ") + LogTimeText());
    // The receipt follows the queueing: an item acknowledged but never queued would be lost.
    QueuedSchedule queued;
    try {
        queued = QueueScheduleItem(dataPath(QStringLiteral("Polling")), QString::number(scheduleId),
                                   QString::number(scheduleItemsId));
    } catch (const platform::TableError& e) {
        logLine(QStringLiteral("MainMenu - RunScheduleItem ") + ids + QStringLiteral(": ") + e.message());
        return;
    } catch (const platform::IniError& e) {
        logLine(QStringLiteral("MainMenu - RunScheduleItem ") + ids + QStringLiteral(": ") + QString::fromStdString(e.what()));
        return;
    }
    if (!queued.found) {
        logLine(QStringLiteral("Did not find schedule or schedule item ") + ids);
        return;
    }
    postToScheduler(msg::kScheduleItemAck, scheduleId, scheduleItemsId);
}

void TfrmMainMenu::WMRunPending()
{
    if (!dmPending)
        return;
    if (dmPending->Running()) {
        logLine(QStringLiteral("MainMenu - Pending Is Running ") + LogTimeText());
        return;
    }
    logLine(QStringLiteral("MainMenu - RunPending ") + LogTimeText());
    dmPending->RunPending(1);
}
