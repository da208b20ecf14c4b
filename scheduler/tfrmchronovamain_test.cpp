// The scheduler's window offscreen, where there is no tray.
#include "scheduler/tfrmchronovamain.h"

#include "engine/calendarkey.h"
#include "platform/clock/wallclock.h"
#include "platform/desktop/helpservice.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"
#include "platform/legacy/delphifloat.h"
#include "platform/legacy/oledate.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/ipc/windowmessageevent.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/clock/tickspeed.h"
#include "platform/testing/listeningpeer.h"
#include "platform/testing/lockholder.h"
#include "platform/testing/readonlyfolder.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/secondcopy.h"
#include "platform/testing/userinput.h"
#include "scheduler/autostart.h"
#include "scheduler/chronovacore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The boxes the window shows that stop nothing (no one may be there to answer them): their
// texts, while they are up.
QStringList notices(const QWidget& window)
{
    QStringList texts;
    for (const QMessageBox* box : window.findChildren<QMessageBox*>())
        if (box->isVisible() && box->windowModality() == Qt::NonModal)
            texts << box->text();
    return texts;
}

// A program folder of a test's own for a scheduler, its messages' folder and log-on folder
// in it, its boxes scripted and its ticks fast.
struct SchedulerFolder {
    QTemporaryDir home;
    platform::ScopedEnv homeEnv{"NORVAPOLL_HOME", home.path()};
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv configEnv{"XDG_CONFIG_HOME", home.filePath("config")};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs{dialogs};
    platform::ScopedTickSpeed fastTicks{100};
};

class ChronovaWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        core.Start(home.filePath("Chronova"));
    }
    SchedulerFolder folder;
    const QTemporaryDir& home = folder.home;
    platform::ScriptedDialogs& dialogs = folder.dialogs;
    platform::FakeWallClock clock{QDateTime(QDate(2004, 3, 17), QTime(10, 0))};
    ChronovaCore core{clock, home.path(), home.filePath("norvapoll")};
    TfrmChronovaMain window{core, false};
    QSignalSpy ended{&core, &ChronovaCore::ended};
};

TEST_F(ChronovaWindowTest, TerminateAsksAndOnlyYesEndsTheSchedulerForGood)
{
    ASSERT_TRUE(QFile::exists(platform::schedulerEntryPath(home.path())));
    EXPECT_TRUE(QFile(platform::schedulerEntryPath(home.path())).open(QIODevice::ReadOnly));
    ASSERT_TRUE(CalendarOn());
    dialogs.answerMessage(platform::MessageButton::No);
    window.btnTerminate->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "This will disable your calendar, are you sure you want to \r\nproceed?");
    EXPECT_TRUE(QFile::exists(platform::schedulerEntryPath(home.path())));
    EXPECT_TRUE(CalendarOn());
    EXPECT_EQ(ended.size(), 0);

    dialogs.answerMessage(platform::MessageButton::Yes);
    window.btnTerminate->click();
    EXPECT_FALSE(QFile::exists(platform::schedulerEntryPath(home.path())));
    EXPECT_FALSE(CalendarOn());
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(window.isVisible());
}

// The user's own log-on entry at the scheduler's name stays at "Terminate", and the user reads
// so in a box that waits for him before the program ends (one that waited for nobody closed
// with the program in the same moment): with or without a working folder in it, and beside
// the settings kept locked by a live program the whole time, which is said too. norvapoll's
// close (its calendar switch, the uninstall) has its own words for its user: no box, the
// status view says it.
TEST(ChronovaTerminate, WhatTheUserMustKnowIsShownUntilHeHasReadIt)
{
    const struct {
        const char* name;
        QByteArray entry;   // the user's own at the entry's name
        bool settingsHeld;
        bool byUser;
    } cases[] = {
        {"his delay line", "[Desktop Entry]\nType=Application\nName=Later\nExec=sh -c \"sleep 60; exec Chronova\"\nPath=/opt\n", false, true},
        {"without a working folder", "[Desktop Entry]\nType=Application\nName=Later\nExec=sh -c \"sleep 60; exec Chronova\"\n", false, true},
        {"and the settings held", "[Desktop Entry]\nExec=Chronova\n", true, true},
        {"closed by norvapoll", "[Desktop Entry]\nExec=Chronova\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SchedulerFolder folder;
        const QTemporaryDir& home = folder.home;
        platform::ScriptedDialogs& dialogs = folder.dialogs;
        platform::FakeWallClock clock(QDateTime(QDate(2004, 3, 17), QTime(10, 0)));
        ChronovaCore core(clock, home.path(), home.filePath("norvapoll"));
        TfrmChronovaMain window(core, false);
        QSignalSpy ended(&core, &ChronovaCore::ended);
        window.show();
        core.Start(home.filePath("Chronova"));
        const QString entry = platform::schedulerEntryPath(home.path());
        {
            QFile own(entry);
            ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
            own.write(c.entry);
        }
        std::optional<platform::testing::LockHolder> holder;
        if (c.settingsHeld) {
            holder.emplace(home.filePath("norvapoll.INI.lock"));
            ASSERT_TRUE(holder->holds());
        }
        bool endedWhileShown = true;
        dialogs.onMessage = [&](const platform::MessageRequest&) { endedWhileShown = !ended.isEmpty(); };
        if (c.byUser) {
            dialogs.answerMessage(platform::MessageButton::Yes);
            platform::testing::userClick(window.btnTerminate);
        } else {
            ASSERT_TRUE(platform::MessageEndpoint::post(platform::scheduler::schedulerWindow(), platform::scheduler::kCloseProgram));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, 30000));   // upper bound only
        const QString kept = "The log-on entry \"" + entry + "\" is not one the scheduler wrote: it is kept, so the "
                             "scheduler may still start at the next log-on. Remove it yourself if it should not.";
        EXPECT_TRUE(core.statusLines().contains(kept));
        EXPECT_EQ(QFile(entry).exists(), true);
        if (!c.byUser) {
            EXPECT_TRUE(dialogs.messages.isEmpty());
            EXPECT_FALSE(CalendarOn());
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messageTexts().join('|').toStdString();
        EXPECT_FALSE(endedWhileShown) << "the box is read before the program ends";
        const QString note = dialogs.messages[1].text;
        EXPECT_TRUE(note.startsWith(kept)) << note.toStdString();
        EXPECT_EQ(note.contains("The calendar switch could not be turned off: "), c.settingsHeld) << note.toStdString();
        EXPECT_EQ(CalendarOn(), c.settingsHeld);
        EXPECT_TRUE(notices(window).isEmpty()) << "no box that closes with the program";
    }
}

TEST_F(ChronovaWindowTest, NorvapollsCloseEndsItWithoutAskingAndOtherNumbersDoNothing)
{
    for (quint32 foreign : {platform::scheduler::kRunPending, platform::scheduler::kRequestDayData})
        ASSERT_TRUE(platform::MessageEndpoint::post(platform::scheduler::schedulerWindow(), foreign, 1, 1));
    ASSERT_TRUE(platform::MessageEndpoint::post(platform::scheduler::schedulerWindow(), platform::scheduler::kCloseProgram));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, 10000));   // upper bound only
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(platform::schedulerEntryPath(home.path())));
    EXPECT_FALSE(CalendarOn());
}

TEST_F(ChronovaWindowTest, ALaterCopysRequestBringsTheWindowBackAndIsAnswered)
{
    platform::testing::expectTheRequestBringsTheWindowBackAndIsAnswered(window, platform::scheduler::schedulerWindow());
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
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "no box that waits for an answer";
    EXPECT_EQ(notices(window), (QStringList{"No data in Current Week Log", "No data in Previous Week Log."}));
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
    EXPECT_EQ(notices(window).last(), "Interval: 0 Hrs 0 Mins");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// "Previous Week" shows the week before at the year's turn too: on Sunday 10 January 2027
// (ISO week 1) the week of 3 January (week 53) is still there, and "Current Week" shows the
// new week. Two weeks later with nothing written since, neither file holds the weeks asked
// for: each view says so rather than show another week.
TEST(ChronovaWeekViews, ThePreviousWeekIsTheWeekBeforeAtTheYearsTurnToo)
{
    SchedulerFolder folder;
    const QTemporaryDir& home = folder.home;
    platform::FakeWallClock clock(QDateTime(QDate(2027, 1, 3), QTime(23, 0)));
    ChronovaCore core(clock, home.path(), home.filePath("norvapoll"));
    TfrmChronovaMain window(core, false);
    window.show();
    for (const QDate& day : {QDate(2027, 1, 3), QDate(2027, 1, 10)}) {
        clock.set(QDateTime(day, QTime(10, 0)));
        core.DataDay = day;
        core.LoadNextDayData();
    }
    const auto shown = [&](QRadioButton* view) {
        platform::testing::userClick(view);
        return window.views->currentWidget() == window.reLog ? window.reLog->toPlainText().section('\n', 0, 2) : QString();
    };
    EXPECT_EQ(shown(window.rbPreviousWeek), "Week Beginning 1/3/2027\n\nSunday, 1/3/2027");
    EXPECT_EQ(shown(window.rbCurrentWeek), "Week Beginning 1/10/2027\n\nSunday, 1/10/2027");
    EXPECT_TRUE(notices(window).isEmpty());

    platform::testing::userClick(window.rbDailyLog);
    clock.set(QDateTime(QDate(2027, 1, 24), QTime(10, 0)));
    EXPECT_EQ(shown(window.rbCurrentWeek), QString());
    EXPECT_EQ(shown(window.rbPreviousWeek), QString());
    EXPECT_EQ(notices(window), (QStringList{"No data in Current Week Log", "No data in Previous Week Log."}));
    EXPECT_TRUE(window.rbDailyLog->isChecked());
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
        EXPECT_TRUE(dialogs.messages.isEmpty()) << "no box that waits for an answer";
        EXPECT_EQ(notices(window), c.messages);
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

// norvapoll as another program: it answers alive checks and day requests through the
// scheduler window's socket, so its answers go to whatever program holds that name.
class NorvaElsewhere final : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != platform::WindowMessageEvent::eventType())
            return QObject::event(e);
        const platform::WindowMessage m = static_cast<platform::WindowMessageEvent*>(e)->message();
        received << m.message;
        if (m.message == platform::scheduler::kAliveCheck)
            answer(platform::scheduler::kAliveReply);
        if (m.message == platform::scheduler::kRequestDayData)
            answer(platform::scheduler::kDayDataReady);
        return true;
    }
    qsizetype count(quint32 message) const { return received.count(message); }
    QList<quint32> received;

private:
    static void answer(quint32 message)
    {
        QLocalSocket socket;
        socket.connectToServer(platform::MessageEndpoint::socketPath(platform::scheduler::schedulerWindow()));
        if (socket.waitForConnected(1000)) {
            socket.write(platform::wireframe::encode({message, 0, 0}));
            socket.waitForBytesWritten(1000);
        }
    }
    platform::MessageEndpoint m_endpoint{{"TfrmMainMenu", "Vantrel Norva"}, this, platform::MessageEndpoint::Reach::ThisProgram};
};

// A listener of the window-message tool left running holds the scheduler window's name when
// Chronova starts: norvapoll's answers go to it, each request gives up after three starts of
// norvapoll, and Chronova says in its window what is wrong. It tries again until the listener
// ends, then takes its messages, asks for the wall's day again (and the next, after 23:45)
// and fires the day's poll.
TEST(ChronovaMessageName, HeldByAnotherProgramItIsTakenOnceThatEndsAndPollsFire)
{
    const QDate day(2004, 3, 17);
    const struct {
        const char* name;
        QTime start, listenerEnds, item;
        QStringList asked;
    } cases[] = {
        {"in the morning", QTime(10, 0), QTime(10, 5), QTime(10, 10), {"3/17/2004"}},
        {"through 23:45", QTime(23, 40), QTime(23, 50), QTime(23, 55), {"3/17/2004", "3/18/2004"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SchedulerFolder folder;
        const QTemporaryDir& home = folder.home;
        platform::ScriptedDialogs& dialogs = folder.dialogs;
        {
            const QString section = "DATE: 3/17/2004 - SCHEDULEID: 1";
            platform::IniFile list(home.filePath("Chronova.Ini"));
            list.writeString(section, "Description", "Night");
            list.writeInteger(section, "Item1", 1);
            list.writeString(section, "Time1", platform::legacy::delphiStrFloat(platform::legacy::toOleDate(QDateTime(day, c.item))));
            list.writeInteger(section, "Status1", 0);
            list.save();
        }
        auto listener = std::make_unique<platform::testing::ListeningPeer>(platform::scheduler::schedulerWindow());
        ASSERT_TRUE(listener->ready());
        NorvaElsewhere norva;
        platform::FakeWallClock clock(QDateTime(day, c.start));
        ChronovaCore core(clock, home.path(), home.filePath("norvapoll"));
        TfrmChronovaMain window(core, false);
        window.show();
        const QString said = "Norva Polling's answers cannot reach this scheduler: another program already takes the "
                             "messages of TfrmChronovaMain \"Norva Calendar Poll\". No poll is fired until they can. End "
                             "that program; the scheduler tries again every 2 seconds.";
        EXPECT_TRUE(window.lblMessages->isVisible());
        EXPECT_EQ(window.lblMessages->text(), said);
        EXPECT_TRUE(window.reStatus->toPlainText().contains(said));

        core.Start(home.filePath("Chronova"));
        int givenUp = 0;
        for (const QTime& t : {c.start.addSecs(3), QTime(23, 45)}) {
            if (t < c.start || t > c.listenerEnds)
                continue;
            clock.set(QDateTime(day, t));
            core.CheckTimers();
            ++givenUp;
            ASSERT_TRUE(QTest::qWaitFor([&] { return core.statusLines().count("Unable to open Norva Polling") == givenUp; }, 30000));
        }
        EXPECT_EQ(core.statusLines().filter("RunNorva status: ").size(), 3 * givenUp);
        EXPECT_EQ(norva.count(platform::scheduler::kRequestDayData), 0);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << "said in the window, no box";

        clock.set(QDateTime(day, c.listenerEnds));
        listener.reset();   // the user ends the listener
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.lblMessages->isVisible(); }, 10000));
        EXPECT_TRUE(core.statusLines().contains("Norva Polling's answers reach this scheduler now"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return core.statusLines().contains("Loading data for " + c.asked.last()); }, 10000));
        for (const QString& asked : c.asked)
            EXPECT_TRUE(core.statusLines().contains("Loading data for " + asked)) << asked.toStdString();
        EXPECT_EQ(norva.count(platform::scheduler::kRequestDayData), c.asked.size());
        // The view does not wrap; the long line leaves it where the newest lines show from their start.
        const QScrollBar* across = window.reStatus->horizontalScrollBar();
        EXPECT_GT(across->maximum(), 0) << "the long line is wider than the view";
        EXPECT_EQ(across->value(), across->minimum());
        QScrollBar* down = window.reStatus->verticalScrollBar();
        EXPECT_EQ(down->value(), down->maximum());
        // Scrolled back by the user, the view stays where it was put as lines come.
        down->triggerAction(QAbstractSlider::SliderToMinimum);
        window.btnReadData->click();
        QTest::qWait(20);
        EXPECT_EQ(down->value(), down->minimum());
        down->triggerAction(QAbstractSlider::SliderToMaximum);
        window.btnReadData->click();
        QTest::qWait(20);
        EXPECT_EQ(down->value(), down->maximum());
        EXPECT_EQ(across->value(), across->minimum());
        EXPECT_EQ(core.pollDue(), QDateTime(day, c.item));
        clock.set(QDateTime(day, c.item));
        core.CheckTimers();
        EXPECT_TRUE(QTest::qWaitFor([&] { return norva.count(platform::scheduler::kRunScheduleItem) == 1; }, 10000));
    }
}

void writeDay(const QString& home, const QDate& day, const QList<QTime>& items)
{
    const QString section = "DATE: " + platform::legacy::dayListDateText(day) + " - SCHEDULEID: 1";
    platform::IniFile list(home + "/Chronova.Ini");
    list.writeString(section, "Description", "Night");
    for (int i = 0; i < items.size(); ++i) {
        const QString n = QString::number(i + 1);
        list.writeInteger(section, "Item" + n, i + 1);
        list.writeString(section, "Time" + n,
                         platform::legacy::delphiStrFloat(platform::legacy::toOleDate(QDateTime(day, items[i]))));
        list.writeInteger(section, "Status" + n, 0);
    }
    list.save();
}

// Chronova runs unattended from log-on: what it meets is told in its status view and in a box
// that stops nothing, while its timers run. At start a lock left empty by a scheduler ended
// while it made it is taken over without a word; the program INI kept locked by a live program
// is told once the timers are set, and the calendar switch is tried again until it sticks
// once that program lets go; a damaged record of polls sent is told at the load, and the
// day's items are timed; a record that cannot be written after a fire is told, and the run is
// still asked for and the next item fired.
TEST(ChronovaUnattended, NothingItMeetsWaitsForAnAnswer)
{
    const QDate day(2004, 3, 17);
    enum class Trouble { EmptyLock, LockHeld, DamagedRecord, RecordUnwritable };
    const struct {
        const char* name;
        Trouble trouble;
        const char* told;   // the start of the box's text; none when nothing is wrong
    } cases[] = {
        {"a lock left empty", Trouble::EmptyLock, nullptr},
        {"the program INI kept locked by a live program", Trouble::LockHeld, "The calendar switch could not be turned on: "},
        {"a damaged record of polls sent", Trouble::DamagedRecord, "The record of polls sent"},
        {"a record of polls sent that cannot be written", Trouble::RecordUnwritable, "The record of polls sent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SchedulerFolder folder;
        const QTemporaryDir& home = folder.home;
        platform::ScriptedDialogs& dialogs = folder.dialogs;
        writeDay(home.path(), day, {QTime(10, 10), QTime(10, 20)});
        const QString lock = home.filePath("norvapoll.INI.lock");
        std::optional<platform::testing::LockHolder> holder;
        if (c.trouble == Trouble::EmptyLock) {
            QFile left(lock);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        }
        if (c.trouble == Trouble::LockHeld) {
            holder.emplace(lock);
            ASSERT_TRUE(holder->holds());
        }
        if (c.trouble == Trouble::DamagedRecord) {
            QFile record(home.filePath("ChronovaSent.txt"));
            ASSERT_TRUE(record.open(QIODevice::WriteOnly));
            record.write("not a poll\n");
        }
        NorvaElsewhere norva;
        platform::FakeWallClock clock(QDateTime(day, QTime(10, 0)));
        ChronovaCore core(clock, home.path(), home.filePath("norvapoll"));
        TfrmChronovaMain window(core, false);
        window.show();
        core.Start(home.filePath("Chronova"));
        EXPECT_EQ(core.dailyDue(), QDateTime(day, QTime(23, 45))) << "the daily timer is set";
        clock.set(QDateTime(day, QTime(10, 0, 3)));
        core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return core.statusLines().contains("Loading data for 3/17/2004"); }, 30000));
        EXPECT_EQ(core.pollDue(), QDateTime(day, QTime(10, 10))) << "the day's first item is timed";

        std::optional<platform::ReadOnlyFolder> shut;
        if (c.trouble == Trouble::RecordUnwritable) {
            shut.emplace(home.path());
            if (!shut->ok())
                GTEST_SKIP() << shut->why().toStdString();
        }
        clock.set(QDateTime(day, QTime(10, 10)));
        core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(platform::scheduler::kRunScheduleItem) == 1; }, 30000));
        EXPECT_EQ(core.pollDue(), QDateTime(day, QTime(10, 20))) << "the next item is timed";
        clock.set(QDateTime(day, QTime(10, 10, 5)));
        core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(platform::scheduler::kRunPending) == 1; }, 30000));
        clock.set(QDateTime(day, QTime(10, 20)));
        core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(platform::scheduler::kRunScheduleItem) == 2; }, 30000));

        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << "no box that waits for an answer";
        const QStringList shown = notices(window);
        if (!c.told) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
            EXPECT_TRUE(CalendarOn());
            continue;
        }
        ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
        EXPECT_TRUE(shown[0].startsWith(c.told)) << shown[0].toStdString();
        EXPECT_TRUE(core.statusLines().contains(shown[0])) << "told in the status view too";
        if (c.trouble != Trouble::LockHeld)
            continue;
        EXPECT_TRUE(shown[0].endsWith(". It is tried again every 2 seconds until it can be written.")) << shown[0].toStdString();
        EXPECT_FALSE(CalendarOn());
        holder->kill();
        ASSERT_TRUE(QTest::qWaitFor([&] { return CalendarOn(); }, 30000));
        EXPECT_TRUE(core.statusLines().contains("The calendar switch is turned on now."));
    }
}

// "Chronova.Ini.lock" held by a live program for as long as it likes: the window never stops
// for it. The day is read at once (every writer replaces the list whole, so a read needs no
// lock), the old days and a receipt wait, said in the status view, and are written once the
// holder lets go.
TEST(ChronovaUnattended, ADayListLockHeldElsewhereNeverStopsTheWindow)
{
    const QDate day(2004, 3, 17);
    SchedulerFolder folder;
    const QTemporaryDir& home = folder.home;
    writeDay(home.path(), day.addDays(-5), {QTime(10, 0)});
    writeDay(home.path(), day, {QTime(10, 10), QTime(10, 20)});
    NorvaElsewhere norva;
    platform::FakeWallClock clock(QDateTime(day, QTime(10, 0)));
    ChronovaCore core(clock, home.path(), home.filePath("norvapoll"));
    TfrmChronovaMain window(core, false);
    window.show();
    platform::testing::LockHolder holder(home.filePath("Chronova.Ini.lock"));
    ASSERT_TRUE(holder.holds());
    const auto said = [&](const QString& line) { return core.statusLines().contains(line); };
    const QString locked = home.filePath("Chronova.Ini") + " is kept locked by another program";

    QElapsedTimer stopped;
    stopped.start();
    core.DataDay = day;
    core.LoadNextDayData();
    EXPECT_LT(stopped.elapsed(), platform::IniFileLock::kDefaultWaitMs) << "the window did not wait for the lock";
    EXPECT_EQ(core.pollDue(), QDateTime(day, QTime(10, 10))) << "the day is read";
    EXPECT_TRUE(said(locked + ": its old days are dropped once it can be locked"));

    clock.set(QDateTime(day, QTime(10, 10)));
    core.CheckTimers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(platform::scheduler::kRunScheduleItem) == 1; }, 30000));
    stopped.restart();
    core.WndProc({platform::scheduler::kScheduleItemAck, 1, 1});
    EXPECT_LT(stopped.elapsed(), platform::IniFileLock::kDefaultWaitMs) << "the window did not wait for the lock";
    EXPECT_TRUE(said(locked + ": the receipt of ScheduleId: 1, 1 is written once it can be locked"));
    const QString section = "DATE: 3/17/2004 - SCHEDULEID: 1";
    EXPECT_EQ(platform::IniFile(home.filePath("Chronova.Ini")).readString(section, "Status1"), "0");

    holder.kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return said("The receipt of ScheduleId: 1, 1 is written now."); }, 30000));
    EXPECT_TRUE(said("The old days are dropped from the day list now."));
    const platform::IniFile list(home.filePath("Chronova.Ini"));
    EXPECT_EQ(list.readString(section, "Status1"), "1");
    EXPECT_EQ(list.readString(section, "Status2"), "0");
    EXPECT_EQ(list.sections(), QStringList{section});
    EXPECT_TRUE(folder.dialogs.messages.isEmpty()) << "no box that waits for an answer";
}

// The questions the user asks for himself stop no timer either: while "Terminate" asks its
// question, the item due is fired.
TEST(ChronovaUnattended, WhileTerminateAsksThePollFires)
{
    const QDate day(2004, 3, 17);
    SchedulerFolder folder;
    const QTemporaryDir& home = folder.home;
    platform::ScriptedDialogs& dialogs = folder.dialogs;
    writeDay(home.path(), day, {QTime(10, 10)});
    NorvaElsewhere norva;
    platform::FakeWallClock clock(QDateTime(day, QTime(10, 0)));
    ChronovaCore core(clock, home.path(), home.filePath("norvapoll"));
    TfrmChronovaMain window(core, false);
    window.show();
    core.Start(home.filePath("Chronova"));
    clock.set(QDateTime(day, QTime(10, 0, 3)));
    core.CheckTimers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.statusLines().contains("Loading data for 3/17/2004"); }, 30000));

    bool firedWhileAsked = false;
    dialogs.onMessage = [&](const platform::MessageRequest&) {
        clock.set(QDateTime(day, QTime(10, 10)));
        core.CheckTimers();
        firedWhileAsked =
            QTest::qWaitFor([&] { return norva.count(platform::scheduler::kRunScheduleItem) == 1; }, 30000);
    };
    dialogs.answerMessage(platform::MessageButton::No);
    window.btnTerminate->click();
    EXPECT_TRUE(firedWhileAsked);
    EXPECT_TRUE(CalendarOn());
}

// Once the user says Yes to "Terminate", nothing fires, whatever box keeps the program up: the
// box that tells him his own log-on entry is kept, or the one that tells him the calendar switch
// could not be turned off (the settings kept locked by a live program, which the end waits for
// a few seconds first). The run of the poll fired a moment before Yes is not asked for, nor is
// the next poll fired at its time, nor is norvapoll asked anything.
TEST(ChronovaTerminate, AfterYesNothingFiresWhateverBoxIsUp)
{
    const QDate day(2004, 3, 17);
    const struct {
        const char* name;
        bool ownEntry, settingsHeld;
        const char* told;   // the start of the box's text
    } cases[] = {
        {"his own log-on entry kept", true, false, "The log-on entry \""},
        {"the settings kept locked", false, true, "The calendar switch could not be turned off: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SchedulerFolder folder;
        const QTemporaryDir& home = folder.home;
        platform::ScriptedDialogs& dialogs = folder.dialogs;
        writeDay(home.path(), day, {QTime(10, 0), QTime(10, 5, 1)});
        NorvaElsewhere norva;
        platform::FakeWallClock clock(QDateTime(day, QTime(9, 59, 50)));
        ChronovaCore core(clock, home.path(), home.filePath("norvapoll"));
        TfrmChronovaMain window(core, false);
        QSignalSpy ended(&core, &ChronovaCore::ended);
        window.show();
        core.Start(home.filePath("Chronova"));
        clock.set(QDateTime(day, QTime(9, 59, 53)));
        core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return core.statusLines().contains("Loading data for 3/17/2004"); }, 30000));
        clock.set(QDateTime(day, QTime(10, 0)));
        core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(platform::scheduler::kRunScheduleItem) == 1; }, 30000));
        if (c.ownEntry) {
            QFile own(platform::schedulerEntryPath(home.path()));
            ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
            own.write("[Desktop Entry]\nExec=Chronova\n");
        }
        std::optional<platform::testing::LockHolder> holder;
        if (c.settingsHeld) {
            holder.emplace(home.filePath("norvapoll.INI.lock"));
            ASSERT_TRUE(holder->holds());
        }
        clock.set(QDateTime(day, QTime(10, 0, 2)));
        const auto received = [&] { return norva.received.size(); };
        const qsizetype receivedAtYes = received();

        // While the box is up: past the run's moment and the next poll's, and past the wait of
        // an alive check and of a start of norvapoll.
        bool boxWasUp = false;
        dialogs.onMessage = [&](const platform::MessageRequest& request) {
            if (dialogs.messages.size() != 2)
                return;
            boxWasUp = request.text.startsWith(c.told);
            clock.set(QDateTime(day, QTime(10, 5, 1)));
            core.CheckTimers();
            QTest::qWait(int(platform::ticksToDuration(ChronovaCore::kWaitTicks * ChronovaCore::kAliveWaits * 4).count()));
        };
        dialogs.answerMessage(platform::MessageButton::Yes);
        platform::testing::userClick(window.btnTerminate);
        const QString endLine = "The scheduler ends: no poll is fired from now on";
        ASSERT_TRUE(platform::testing::userWaitFor([&] { return core.statusLines().contains(endLine); }));
        // Before the box: the run's moment, while the end may wait for the settings.
        clock.set(QDateTime(day, QTime(10, 0, 3)));
        core.CheckTimers();
        ASSERT_TRUE(platform::testing::userWaitFor([&] { return ended.size() == 1; }));

        ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messageTexts().join('|').toStdString();
        EXPECT_TRUE(boxWasUp) << dialogs.messages[1].text.toStdString();
        const QStringList after = core.statusLines().mid(core.statusLines().indexOf(endLine) + 1);
        for (const char* step : {"CheckNorvaRunning", "Poll Timer fired", "Requesting Run Pending", "RunNorva status", "TIME:  "})
            EXPECT_TRUE(after.filter(step).isEmpty()) << step << "\n" << after.join('\n').toStdString();
        EXPECT_EQ(received(), receivedAtYes) << "norvapoll was asked nothing more";
        EXPECT_EQ(norva.count(platform::scheduler::kRunScheduleItem), 1);
        EXPECT_EQ(norva.count(platform::scheduler::kRunPending), 0);
        EXPECT_EQ(CalendarOn(), c.settingsHeld);
    }
}

} // namespace
