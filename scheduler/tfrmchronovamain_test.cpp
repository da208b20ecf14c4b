// The scheduler's window offscreen, where there is no tray.
#include "scheduler/tfrmchronovamain.h"

#include "engine/calendarkey.h"
#include "platform/clock/wallclock.h"
#include "platform/desktop/helpservice.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/ini/inifile.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/testing/scopedenv.h"
#include "scheduler/autostart.h"
#include "scheduler/chronovacore.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ChronovaWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        core.Start(home.filePath("Chronova"));
    }
    QTemporaryDir home;
    platform::ScopedEnv homeEnv{"NORVAPOLL_HOME", home.path()};
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv configEnv{"XDG_CONFIG_HOME", home.filePath("config")};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs{dialogs};
    platform::FakeWallClock clock{QDateTime(QDate(2004, 3, 17), QTime(10, 0))};
    ChronovaCore core{clock, home.path(), home.filePath("norvapoll")};
    TfrmChronovaMain window{core, false};
    QSignalSpy ended{&core, &ChronovaCore::ended};
};

TEST_F(ChronovaWindowTest, TerminateAsksAndOnlyYesEndsTheSchedulerForGood)
{
    ASSERT_TRUE(QFile::exists(AutostartEntryPath(home.path())));
    EXPECT_TRUE(QFile(AutostartEntryPath(home.path())).open(QIODevice::ReadOnly));
    ASSERT_TRUE(CalendarOn());
    dialogs.answerMessage(platform::MessageButton::No);
    window.btnTerminate->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "This will disable your calendar, are you sure you want to \r\nproceed?");
    EXPECT_TRUE(QFile::exists(AutostartEntryPath(home.path())));
    EXPECT_TRUE(CalendarOn());
    EXPECT_EQ(ended.size(), 0);

    dialogs.answerMessage(platform::MessageButton::Yes);
    window.btnTerminate->click();
    EXPECT_FALSE(QFile::exists(AutostartEntryPath(home.path())));
    EXPECT_FALSE(CalendarOn());
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ChronovaWindowTest, NorvapollsCloseEndsItWithoutAskingAndOtherNumbersDoNothing)
{
    for (quint32 foreign : {platform::scheduler::kRunPending, platform::scheduler::kRequestDayData})
        ASSERT_TRUE(platform::MessageEndpoint::post(platform::scheduler::schedulerWindow(), foreign, 1, 1));
    ASSERT_TRUE(platform::MessageEndpoint::post(platform::scheduler::schedulerWindow(), platform::scheduler::kCloseProgram));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, 10000));   // upper bound only
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(AutostartEntryPath(home.path())));
    EXPECT_FALSE(CalendarOn());
}

TEST_F(ChronovaWindowTest, WithoutATrayCloseMinimisesAndTheSchedulerRunsOn)
{
    EXPECT_FALSE(window.hasTray());
    window.btnClose->click();
    EXPECT_TRUE(window.isMinimized());
    window.close();   // the desktop's close
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ended.size(), 0);
    EXPECT_TRUE(CalendarOn());
}

TEST_F(ChronovaWindowTest, TheWeekViewsShowTheLogsOrSayWhatIsMissing)
{
    window.rbCurrentWeek->click();
    window.rbPreviousWeek->click();
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[0].text, "No data in Current Week Log");
    EXPECT_EQ(dialogs.messages[1].text, "No data in Previous Week Log.");
    EXPECT_EQ(window.views->currentWidget(), window.reStatus);
    EXPECT_TRUE(window.rbDailyLog->isChecked());

    // A load writes the log of the week.
    core.LoadNextDayData();
    window.rbCurrentWeek->click();
    EXPECT_EQ(window.views->currentWidget(), window.reLog);
    EXPECT_TRUE(window.reLog->toPlainText().contains("No Polling Items on this day"));

    window.btnReadData->click();
    window.btnFireTimer->click();
    window.btnGetCount->click();
    const QString status = window.reStatus->toPlainText();
    EXPECT_TRUE(status.contains("No items in this list"));
    EXPECT_TRUE(status.contains("No more polling events for this day"));
    EXPECT_EQ(dialogs.messages.last().text, "Interval: 0 Hrs 0 Mins");
}

// The log-on entry of a new account starts Chronova before norvapoll ever ran, when the
// program folder is not there yet: Chronova makes it, as norvapoll would, and the calendar
// is On from its first start, without a word. A folder that cannot be made is named with the
// system's reason, and the scheduler runs on.
TEST(ChronovaFirstStart, MakesTheProgramFolderAndSwitchesTheCalendarOn)
{
    QTemporaryDir account;
    QFile blocker(account.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* name;
        QString folder;
        QStringList messages;
    } cases[] = {
        {"no folder yet", account.filePath("data/norva"), {}},
        {"a file in the way", account.filePath("blocker/norva"),
         {"The program folder " + account.filePath("blocker/norva") + " could not be made (Not a directory): the "
          "calendar cannot be switched on, and no poll can be scheduled."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedEnv homeEnv("NORVAPOLL_HOME", c.folder);
        platform::ScopedEnv ipcEnv("NORVAPOLL_IPC_DIR", account.filePath("ipc"));
        platform::ScopedEnv configEnv("XDG_CONFIG_HOME", account.filePath("config"));
        platform::ScriptedDialogs dialogs;
        platform::ScopedDialogService installedDialogs(dialogs);
        platform::FakeWallClock clock(QDateTime(QDate(2004, 3, 17), QTime(10, 0)));
        ChronovaCore core(clock, c.folder, c.folder + "/norvapoll");
        TfrmChronovaMain window(core, false);
        window.show();
        core.Start(account.filePath("bin/Chronova"));
        QTest::qWait(50);
        EXPECT_EQ(dialogs.messageTexts(), c.messages);
        EXPECT_EQ(CalendarOn(), c.messages.isEmpty());
        if (c.messages.isEmpty()) {
            EXPECT_EQ(platform::IniFile(c.folder + "/norvapoll.INI").readString("Calendar", "On"), "1");
        }
        EXPECT_TRUE(window.isVisible()) << "it runs on";
    }
}

// Help opens the scheduler's own page of the help the suite ships, as norvapoll's Help buttons
// open theirs; with no browser the user hears of it when the desktop gives up.
TEST_F(ChronovaWindowTest, HelpOpensTheSchedulersPage)
{
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installedLauncher(launcher);
    platform::helpService().setBaseFolder(QString());   // the build's help, beside the tests
    QTest::mouseClick(window.btnHelp, Qt::LeftButton);
    ASSERT_EQ(launcher.urls.size(), 1);
    const QString page = launcher.urls.first().toLocalFile();
    EXPECT_EQ(page, QCoreApplication::applicationDirPath() + "/help/Chronova.html");
    QFile shipped(page);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_TRUE(shipped.readAll().contains("<h1>Chronova, the calendar scheduler</h1>"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    ASSERT_EQ(launcher.verdicts.size(), 1);
    launcher.verdicts.first()(false);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().text.startsWith("The help page could not be opened: no web browser was found"));
}

} // namespace
