// The main window answering the calendar scheduler: a recorder stands in for the
// scheduler's window and the ticks run fast.
#include "shell/tfrmmainmenu.h"

#include "engine/calendartables.h"
#include "engine/daylist.h"
#include "engine/folders.h"
#include "engine/pendingtables.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/drive/driveprobe.h"
#include "platform/ini/inifile.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/messagerecorder.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/table/table.h"
#include "platform/testing/listeningpeer.h"
#include "platform/testing/scopedenv.h"
#include "shell/pollingmode.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace msg = platform::scheduler;
using platform::Table;
using platform::WindowMessage;

namespace {

// A wait ends as soon as its condition holds, so this long limit costs time only in a failing run.
constexpr int kMessageWaitMs = 20000;   // upper bound only; a busy machine may be slow to answer
// Whole OLE date number, counted in days from 30 December 1899. The same evening at 23:30 is 46368
// + 23.5/24 = 46368.979166..., the value the day list test looks for.
constexpr qint64 k12Dec2026 = 46368;

// Each test gets a main window with its own home and message folder. Window, recorder and test
// share one thread, so posted messages are served only while a test runs the event loop, and a
// test must wait before it checks a result.
class MainMenuMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options keep a pointer to the probe, and the window is built from them, so both are
        // members declared before the form and outlive it.
        options.driveProbe = &probe;
        form = std::make_unique<TfrmMainMenu>(options);
        form->show();
        folder = dataPath("Polling");
    }

    // A failed assertion here leaves only this helper. The test goes on, and its next wait for an
    // answer then fails too.
    void post(quint32 message, qint64 w = 0, qint64 l = 0)
    {
        ASSERT_TRUE(platform::MessageEndpoint::post(TfrmMainMenu::windowId(), message, w, l));
    }

    // Waits for the scheduler's window to receive `message`; false when it did not come.
    bool answered(quint32 message, int waitMs = kMessageWaitMs)
    {
        // The wait runs the event loop between checks. That is what delivers the request to the
        // form, fires its delay timer and brings the answer back to the recorder.
        return QTest::qWaitFor([&] { return received(message); }, waitMs);
    }
    // Looks through everything recorded since the test began, and nothing clears the list. An
    // answer that came before the call counts, so this cannot tell a second answer of the same
    // kind from the first.
    bool received(quint32 message) const
    {
        for (const WindowMessage& m : scheduler.received)
            if (m.message == message)
                return true;
        return false;
    }

    QString pendingLog() const
    {
        // The file is read afresh on each call, so take the text only after the handlers have run.
        // A missing log gives an empty string, which fails a check for a line instead of stopping
        // the test.
        QFile f(QDir(home.path()).filePath("PendingLog.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Schedule 3 with items at 08:30 and 23:30 (script "Z" of machine REG1), in an every-day set.
    void addNightlySchedule()
    {
        Table schedule(folder, tSchedule::GetScheduleTableName()), items(folder, tSchedule::GetScheduleItemsTableName());
        ASSERT_TRUE(OpenScheduleTables(folder, schedule, items));
        schedule.append();
        schedule.setValue("ScheduleId", 3);
        schedule.setValue("Description", "Nightly Z");
        schedule.post();
        // Item 1 polls at 08:30 and item 2 at 23:30; the tests name these ids in their requests.
        for (int i : {1, 2}) {
            items.append();
            items.setValue("ScheduleItemsId", i);
            items.setValue("MachineId", "REG1");
            items.setValue("ScriptId", "Z");
            items.setValue("TimeToPoll", i == 1 ? QTime(8, 30) : QTime(23, 30));
            items.post();
        }
        Table calendar(folder, tCalendar::GetCalendarTableName()), setItems(folder, tCalendar::GetCalendarItemsTableName());
        ASSERT_TRUE(OpenCalendarTables(folder, calendar, setItems));
        calendar.append();
        calendar.setValue("SetId", 1);
        // The range covers all of December 2026, so the requested 12 December falls inside it.
        calendar.setValue("StartDate", QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        calendar.setValue("EndDate", QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
        calendar.setValue("Frequency", kFreqDaily);
        calendar.setValue("ScheduleBy", kByEveryDay);
        calendar.post();
        setItems.append();
        setItems.setValue("SetItemId", 1);
        // Must equal the ScheduleId appended above, or the day would have no schedule to list.
        setItems.setValue("Schedule", 3);
        setItems.post();
    }

    // Members are built in this order and destroyed in reverse. The folder exists before the
    // variables that point to it, and these are set before SetUp builds the form. The form goes
    // before the dialogs, options and folder it works with.
    QTemporaryDir home;
    platform::ScopedEnv homeEnv{"NORVAPOLL_HOME", home.path()};
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedTickSpeed fastTicks{20};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs{dialogs};
    platform::FixedAnswerProbe probe{platform::DriveType::Fixed};
    MainMenuOptions options;
    platform::MessageRecorder scheduler;
    // The endpoint takes the scheduler's window identity and hands what arrives to the recorder,
    // so the recorder is declared first. It is held by pointer so that a test can drop it and
    // leave the scheduler absent.
    std::unique_ptr<platform::MessageEndpoint> schedulerEndpoint =
        std::make_unique<platform::MessageEndpoint>(msg::schedulerWindow(), &scheduler);
    std::unique_ptr<TfrmMainMenu> form;
    QString folder;
};

TEST_F(MainMenuMessagesTest, ADayRequestWritesTheDayListSwitchesToPollingAndAnswers)
{
    addNightlySchedule();
    post(msg::kRequestDayData, k12Dec2026);
    ASSERT_TRUE(answered(msg::kDayDataReady));
    EXPECT_EQ(form->modeList()->currentIndex(), 0);
    const platform::IniFile list(QDir(home.path()).filePath("Chronova.Ini"));
    EXPECT_EQ(list.sections(), QStringList{"DATE: 12/12/2026 - SCHEDULEID: 3"});
    // The second time of the day is item 2: 0.9791666667 of a day is 23:30.
    EXPECT_EQ(list.readString("DATE: 12/12/2026 - SCHEDULEID: 3", "Time2"), "4.63689791666667E+0004");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainMenuMessagesTest, AFailedOrMeaninglessDayRequestIsLoggedAndNotAnswered)
{
    // A data folder that cannot be made: its parent is a file.
    QFile blocker(QDir(home.path()).filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetDataPath(blocker.fileName() + "/Data", "Polling");
    // This day is valid, so it passes the first check and fails only when the tables are opened
    // after the delay. The 0 that follows is dropped at once, before any mode switch.
    post(msg::kRequestDayData, k12Dec2026);
    post(msg::kRequestDayData, 0);
    // No answer is expected, so this waits the full second, which also gives both requests time to
    // write their log lines.
    EXPECT_FALSE(answered(msg::kDayDataReady, 1000));
    EXPECT_TRUE(pendingLog().contains("Unable to open Calendar Tables"));
    EXPECT_TRUE(pendingLog().contains("RequestDayData dropped, no day: 0"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainMenuMessagesTest, AScheduleItemIsQueuedThenAcknowledgedWithItsParameters)
{
    addNightlySchedule();
    ASSERT_TRUE(CreatePendingTables(folder));
    Table script(folder, tScript::GetScriptTableName()), scriptItems(folder, tScript::GetScriptItemsTableName());
    ASSERT_TRUE(OpenScriptTables(folder, script, scriptItems));
    post(msg::kRunScheduleItem, 3, 2);
    post(msg::kRunScheduleItem, 3, 7);    // no such item
    post(msg::kRunScheduleItem, -1, 2);   // no id at all
    ASSERT_TRUE(answered(msg::kScheduleItemAck)) << pendingLog().toStdString();
    // The first receipt may arrive before the other two requests are served. The extra wait lets
    // them write to the log, and lets a wrong receipt show up in the exact comparison below.
    QTest::qWait(200);
    EXPECT_EQ(scheduler.received, (QList<WindowMessage>{{msg::kScheduleItemAck, 3, 2}}));

    Table pending(folder, tPending::GetPendingTableName());
    pending.open();
    ASSERT_EQ(pending.recordCount(), 1);   // queued before the receipt went out
    EXPECT_EQ(pending.value("MachineId").toString(), "REG1");
    const QString log = pendingLog();
    EXPECT_TRUE(log.contains("PendingData : 3  2  ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Did not find schedule or schedule item 3  7"));
    EXPECT_TRUE(log.contains("RunScheduleItem dropped: -1  2"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The scheduler's item switches to Polling, whose start has something to say (pictures
// missing, a table it cannot open): it goes to the log, no box waits for anybody, and the
// item is queued and acknowledged.
TEST_F(MainMenuMessagesTest, AFailingModeSwitchShowsNoBoxAndTheItemIsQueued)
{
    addNightlySchedule();
    ASSERT_TRUE(CreatePendingTables(folder));
    Table script(folder, tScript::GetScriptTableName()), scriptItems(folder, tScript::GetScriptItemsTableName());
    ASSERT_TRUE(OpenScriptTables(folder, script, scriptItems));
    // The old window has to go first: a plain assignment would build the new one while the old
    // still held the same window identity.
    form.reset();
    options.pollingMode = []() -> std::unique_ptr<PollingMode> {
        platform::showMessage("There was an error loading image files. Please make sure the \r\nImages folder exists.");
        platform::showMessage("Error opening or creating AllPolls table");
        return nullptr;
    };
    form = std::make_unique<TfrmMainMenu>(options);
    form->show();
    // If the window already stood on Polling, the request would skip the switch and the messages
    // under test would never be raised.
    ASSERT_NE(form->modeList()->currentIndex(), 0);
    post(msg::kRunScheduleItem, 3, 2);
    ASSERT_TRUE(answered(msg::kScheduleItemAck)) << pendingLog().toStdString();
    EXPECT_EQ(form->modeList()->currentIndex(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    const QString log = pendingLog();
    // The log line is simplified before it is written, so the space and line break after "the"
    // become one space.
    EXPECT_TRUE(log.contains("MainMenu - Polling mode: There was an error loading image files. Please make sure the "
                             "Images folder exists.")) << log.toStdString();
    EXPECT_TRUE(log.contains("MainMenu - Polling mode: Error opening or creating AllPolls table")) << log.toStdString();
    Table pending(folder, tPending::GetPendingTableName());
    pending.open();
    EXPECT_EQ(pending.recordCount(), 1);
}

TEST_F(MainMenuMessagesTest, TheAliveCheckIsAnsweredAfterTwentyTicks)
{
    QElapsedTimer clock;
    clock.start();
    post(msg::kAliveCheck);
    ASSERT_TRUE(answered(msg::kAliveReply));
    // The clock starts before the post, so the elapsed time covers the whole delay. Both sides use
    // the fast ticks. Only the lower bound is checked, since a busy machine may answer late.
    EXPECT_GE(clock.elapsed(), platform::ticksToDuration(msg::kAnswerDelayTicks).count());
}

TEST_F(MainMenuMessagesTest, WithoutASchedulerTheAnswersGoNowhere)
{
    schedulerEndpoint.reset();
    addNightlySchedule();
    post(msg::kAliveCheck);
    post(msg::kRequestDayData, k12Dec2026);
    // With nobody to receive an answer, the written day list is the sign that the request was
    // carried out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(QDir(home.path()).filePath("Chronova.Ini")); }, kMessageWaitMs));
    // The file appears before the answer is posted, so the loop runs a little longer to take in
    // that post as well.
    QTest::qWait(100);
    EXPECT_TRUE(scheduler.received.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainMenuMessagesTest, AnotherProgramAsTheSchedulerGetsItsDayAndItsReceipt)
{
    schedulerEndpoint.reset();   // the peer program is the scheduler here
    addNightlySchedule();
    ASSERT_TRUE(CreatePendingTables(folder));
    Table script(folder, tScript::GetScriptTableName()), scriptItems(folder, tScript::GetScriptItemsTableName());
    ASSERT_TRUE(OpenScriptTables(folder, script, scriptItems));

    platform::testing::ListeningPeer chronova(msg::schedulerWindow());
    ASSERT_TRUE(chronova.ready());
    QProcess poster;
    const WindowMessage asks[] = {{msg::kRequestDayData, k12Dec2026, 0}, {msg::kRunScheduleItem, 3, 1}};
    // The peer program takes the target window's class and caption, then three numbers for each
    // message.
    QStringList args{"post", TfrmMainMenu::windowId().className, TfrmMainMenu::windowId().caption};
    for (const WindowMessage& m : asks)
        args << QString::number(m.message) << QString::number(m.wParam) << QString::number(m.lParam);
    poster.start(platform::testing::peerProgram(), args);
    // The wait must keep the event loop running, because the window being posted to lives in this
    // thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return poster.state() == QProcess::NotRunning; }, kMessageWaitMs));

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(QDir(home.path()).filePath("Chronova.Ini")); }, kMessageWaitMs));
    // Both answers reach the peer before it is told to close. Which comes first is not
    // settled: the day's answer waits its delay, the receipt goes once the item is queued,
    // and on a busy machine the second message may come after that delay.
    ASSERT_TRUE(chronova.waitForMessages(2));
    // Posted only after both answers have arrived, so it is the last of the three messages and
    // ends the peer's listening.
    ASSERT_TRUE(platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kCloseProgram));
    const QList<WindowMessage> got = chronova.finish();
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(got.contains(WindowMessage{msg::kScheduleItemAck, 3, 1}));
    EXPECT_TRUE(got.contains(WindowMessage{msg::kDayDataReady, 0, 0}));
    EXPECT_EQ(got.last(), (WindowMessage{msg::kCloseProgram, 0, 0}));
}

} // namespace
