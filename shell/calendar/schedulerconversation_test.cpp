// The main window serving the calendar scheduler end to end: the peer program plays the
// scheduler over the real carrier, the queue runs against the register simulator.
#include "shell/queue/queuetestbed.h"
#include "shell/calendar/calendarswitch.h"
#include "shell/calendar/calendartab.h"
#include "shell/tfrmmainmenu.h"

#include "engine/calendarkey.h"
#include "engine/daylist.h"
#include "platform/desktop/launcher.h"
#include "platform/drive/driveprobe.h"
#include "platform/ini/inifile.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/legacy/oledate.h"
#include "platform/testing/listeningpeer.h"
#include "platform/testing/scopedenv.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

using namespace queuetest;
namespace msg = platform::scheduler;
using platform::WindowMessage;

namespace {

constexpr int kProgramWaitMs = 30000;   // upper bound only for the scheduler program's steps

// Starts programs as children of the test instead of on their own, and ends each at the
// end of the test, however the test ended: no program outlives it.
class ChildLauncher final : public platform::Launcher {
public:
    explicit ChildLauncher(QProcessEnvironment environment) : m_environment(std::move(environment)) {}
    ~ChildLauncher() override
    {
        for (const auto& process : m_children) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
    bool openUrl(const QUrl&, Verdict) override { return false; }
    bool runHelper(const QString&, const QStringList&, Ended) override { return false; }
    bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(workingFolder);
        process->setProcessEnvironment(m_environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(program, arguments);
        if (!process->waitForStarted(5000))
            return false;
        m_children.push_back(std::move(process));
        return true;
    }
    // What a log-off does to them.
    void killAll()
    {
        for (const auto& process : m_children) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_children;
};

class SchedulerConversationTest : public QueueTestBed {
protected:
    void SetUp() override
    {
        QueueTestBed::SetUp();
        options.driveProbe = &probe;
        form = std::make_unique<TfrmMainMenu>(options);
        form->show();
    }
    void TearDown() override
    {
        platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kCloseProgram);
        form.reset();
        QueueTestBed::TearDown();
    }

    // Schedule 3 "Nightly Z" of the test bed in a set that runs every day around `day`.
    void addNightlySet(QDate day)
    {
        addNightlySchedule(3, "Nightly Z");
        addEveryDaySet(day);
    }
    void addEveryDaySet(QDate day)
    {
        CalendarSetRule everyDay;
        everyDay.startDate = day.addDays(-1);
        everyDay.endDate = day.addDays(1);
        QRandomGenerator random(1);
        ASSERT_EQ(SaveCalendarSet(dataFolder(), 0, everyDay, {{3, "Nightly Z"}}, random), 1);
    }

    // The peer program posts `messages` to the main window as another program would.
    static void postFromPeer(const QList<WindowMessage>& messages)
    {
        QStringList args{"post", TfrmMainMenu::windowId().className, TfrmMainMenu::windowId().caption};
        for (const WindowMessage& m : messages)
            args << QString::number(m.message) << QString::number(m.wParam) << QString::number(m.lParam);
        QProcess poster;
        poster.start(platform::testing::peerProgram(), args);
        ASSERT_TRUE(poster.waitForFinished(platform::testing::kPeerWaitMs));
        ASSERT_EQ(poster.exitCode(), 0);
    }

    QString pendingLog() const { return QString::fromUtf8(ReadWholeFile(logPath("\\PendingLog.txt"))); }

    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::FixedAnswerProbe probe{platform::DriveType::Fixed};
    MainMenuOptions options;
    std::unique_ptr<TfrmMainMenu> form;
};

TEST_F(SchedulerConversationTest, TheSchedulersDayAndItemReachTheHistory)
{
    // The day asked is the test's own: norvapoll answers for the day asked, whatever its clock.
    const QDate day(2026, 12, 2);
    addNightlySet(day);
    simulate();
    platform::testing::ListeningPeer chronova(msg::schedulerWindow());
    ASSERT_TRUE(chronova.ready());

    postFromPeer({{msg::kRequestDayData, qint64(platform::legacy::toOleDate(day)), 0}});
    const QString list = QDir(home.path()).filePath("Chronova.Ini");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(list); }, platform::testing::kPeerWaitMs));
    const QString section = dayListSection(day, 3);
    EXPECT_EQ(platform::IniFile(list).sections(), QStringList{section});
    EXPECT_EQ(platform::IniFile(list).readString(section, "Item1"), "1");

    postFromPeer({{msg::kRunScheduleItem, 3, 1}, {msg::kRunPending, 0, 0}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history().isEmpty(); }, platform::testing::kPeerWaitMs))
        << pendingLog().toStdString();
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].machine, "REG1");
    EXPECT_EQ(h[0].status, kGood) << h[0].log.toStdString();
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);
    EXPECT_EQ(rowCount(dataFolder(), "Pending"), 0);

    ASSERT_TRUE(chronova.waitForMessages(2));
    ASSERT_TRUE(platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kCloseProgram));
    EXPECT_EQ(chronova.finish(),
              (QList<WindowMessage>{{msg::kDayDataReady, 0, 0}, {msg::kScheduleItemAck, 3, 1}, {msg::kCloseProgram, 0, 0}}));
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
}

// A second run request during a run is only logged, and a close waits for the run's end:
// closing under it would free the data it works on.
TEST_F(SchedulerConversationTest, DuringARunPendingIsOnlyLoggedAndCloseWaits)
{
    simulate();
    queue("REG1", {{kPoll, 0}});
    platform::TickTimer during(clock);
    QObject::connect(&during, &platform::TickTimer::timeout, [&] {
        during.stop();
        platform::MessageEndpoint::post(TfrmMainMenu::windowId(), msg::kRunPending);
        platform::MessageEndpoint::post(TfrmMainMenu::windowId(), msg::kCloseProgram);
    });
    during.start(10);
    form->WMRunPending();
    EXPECT_TRUE(form->isVisible());   // the run is over, the close still to come
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history()[0].status, kGood);
    const QString log = pendingLog();
    EXPECT_EQ(log.count("MainMenu - RunPending "), 1) << log.toStdString();
    EXPECT_EQ(log.count("MainMenu - Pending Is Running "), 1) << log.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, platform::testing::kPeerWaitMs));
}

// The real scheduler program, started by the calendar switch: it asks for today, fires the
// item due in a few seconds, gets it run, records the receipt, and ends on "Calendar Off".
TEST_F(SchedulerConversationTest, TheSchedulerSwitchedOnPollsOnTimeAndEndsWhenSwitchedOff)
{
    // The program reads the real clock: the day it asks for and the wall time the item is due
    // must stay as they are until the test's waits are over.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime due = now.addSecs(10);
    const QDateTime waitsOver = now.addSecs(180);
    if (waitsOver.date() != now.date() || waitsOver.offsetFromUtc() != now.offsetFromUtc())
        GTEST_SKIP() << "too close to midnight or a change of the clock";
    platform::ScopedEnv config("XDG_CONFIG_HOME", home.filePath("config"));
    platform::ScopedEnv ticks("NORVAPOLL_TICK_SPEED", "20");
    // The scheduler runs as our child and is ended with the test; were this window slow to
    // answer it, it would start a program that ends at once, never a real main window.
    platform::ScopedEnv standIn("NORVAPOLL_PROGRAM", "/bin/true");
    // Its waits for this window's answers stay long enough for a loaded machine (at the
    // test's own speed its alive check gave up after a quarter of a second).
    QProcessEnvironment schedulerEnvironment = QProcessEnvironment::systemEnvironment();
    schedulerEnvironment.insert("NORVAPOLL_TICK_SPEED", "2");
    ChildLauncher children(schedulerEnvironment);
    platform::ScopedLauncher installedLauncher(children);
    addNightlySchedule(3, "Nightly Z");
    {
        Table items(dataFolder(), "ScheduleItems.Dat");
        items.open();
        ASSERT_TRUE(items.first());
        items.edit();
        items.setValue("TimeToPoll", due.time());
        items.post();
    }
    addEveryDaySet(due.date());
    simulate();
    const QString autostartFolder = home.filePath("config/autostart");
    QString autostart;
    const auto entryWritten = [&] {
        const QStringList entries = QDir(autostartFolder).entryList({"vantrel-chronova*.desktop"}, QDir::Files);
        autostart = entries.size() == 1 ? QDir(autostartFolder).filePath(entries.first()) : QString();
        return !autostart.isEmpty();
    };
    const QString socket = platform::MessageEndpoint::socketPath(msg::schedulerWindow());

    TfraCalendarTab tab(dataFolder());
    tab.refresh();
    ASSERT_EQ(tab.btnCalendarActive->text(), "Calendar Off");
    tab.btnCalendarActive->click();
    ASSERT_EQ(tab.btnCalendarActive->text(), "Calendar On") << dialogs.messageTexts().join('|').toStdString();
    // Started: it listens, has its autostart entry and keeps the switch on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket) && entryWritten(); }, kProgramWaitMs));
    EXPECT_TRUE(CalendarOn());

    // The user logs off and on: the scheduler starts from its autostart entry, in a session
    // that knows no NORVAPOLL_HOME, and serves this folder again.
    children.killAll();
    QString exec;
    {
        QFile entry(autostart);
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        for (const QByteArray& line : entry.readAll().split('\n')) {
            if (line.startsWith("Exec="))
                exec = QString::fromUtf8(line.mid(5));
        }
    }
    ASSERT_TRUE(exec.contains(home.path())) << exec.toStdString();
    QProcessEnvironment logOnEnvironment = schedulerEnvironment;
    logOnEnvironment.remove("NORVAPOLL_HOME");
    ChildLauncher logOn(logOnEnvironment);
    ASSERT_TRUE(logOn.startProgram("/bin/sh", {"-c", "exec " + exec}, QDir::homePath()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::MessageEndpoint::post(msg::schedulerWindow(), 0); }, kProgramWaitMs));
    // A second copy only brings the first forward and ends.
    // The wait serves this window's messages: a blocking one left the scheduler's check
    // on it unanswered.
    QProcess second;
    second.start(SchedulerProgram(), {});
    const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, kProgramWaitMs);
    if (!ended)
        second.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(second.exitCode(), 0);

    const QString list = QDir(home.path()).filePath("Chronova.Ini");
    const QString section = dayListSection(due.date(), 3);
    // Normally the item fires on time, ten seconds in. A machine so busy that the scheduler
    // read its day only after that fires it as a late item, half a minute on, and the run
    // follows three seconds later: the bound leaves room for that too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history().isEmpty(); }, 90000)) << pendingLog().toStdString();
    EXPECT_EQ(history()[0].status, kGood);
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::IniFile(list).readString(section, "Status1") == "1"; }, kProgramWaitMs));
    EXPECT_GE(QDateTime::currentDateTime(), due);

    tab.btnCalendarActive->click();
    EXPECT_EQ(tab.btnCalendarActive->text(), "Calendar Off");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(socket); }, kProgramWaitMs));
    EXPECT_FALSE(QFile::exists(autostart));
    EXPECT_FALSE(CalendarOn());
}

} // namespace
