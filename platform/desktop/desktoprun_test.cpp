#include "platform/testing/userinput.h"

#include "platform/testing/desktop/desktopmotion.h"
#include "platform/testing/desktop/xserversession.h"
#include "platform/testing/outsidewatch.h"
#include "platform/testing/processtree.h"
#include "platform/testing/standinprogram.h"
#include "platform/testing/startedprocesses.h"
#include "platform/testing/waitfor.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QByteArray>
#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A desktop test that no longer moves towards its end is ended within minutes, saying where it
// stands, wherever it is stuck; and however a test program ends, nothing it started is left
// running. Each case runs this test program again (on a bare X server of its own unless it
// says otherwise), where the same case plays the test, with the run's limits at a few seconds.

namespace {

// The case played, in the program started to play it; empty in the test itself.
QString playedCase()
{
    return qEnvironmentVariable("NORVA_TEST_PLAYS_STUCK");
}

bool playsTheStuckTest()
{
    return !playedCase().isEmpty();
}

struct Ended {
    bool ended = false;
    QProcess::ExitStatus how = QProcess::NormalExit;
    int code = 0;
    std::string output;
    std::string leftRunning;   // what the program started, still running after it and its watch
};

// How the running case is played: which of its cases, on which desktop ("" offscreen).
struct Play {
    QString what = QStringLiteral("1");
    QString windowManager = QStringLiteral("none");
};

// The running case played in a program of its own, once it has ended (or the test's own bound
// passed: a minute and a half), with the words it and its outside watch said. What it started
// comes to this program as it ends (this program adopts what its children leave) and must be
// ended by the played program's harness: what still runs a minute later is named, and ended.
Ended playStuck(const Play& play = {})
{
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NORVA_TEST_PLAYS_STUCK", play.what);
    env.insert("NORVA_TEST_STUCK_MS", "3000");
    if (play.windowManager.isEmpty()) {
        env.remove("NORVA_TEST_DESKTOP");
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("NORVA_TEST_DESKTOP", play.windowManager);
        env.remove("QT_QPA_PLATFORM");
    }
    // (a file rather than a pipe: the outside watch may still speak once the program is gone)
    QTemporaryDir folder;
    const QString outputFile = folder.filePath("output");
    const platform::testing::StartedProcesses started;
    QProcess program;
    program.setProcessEnvironment(env);
    // (a process group of its own, as a terminal gives a program it runs: a stop sent to the
    // group stops the program, and nothing here; its planned crashes leave no core file, and
    // nothing else of it lands in the build's folder either)
    program.setChildProcessModifier([] {
        setpgid(0, 0);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    });
    program.setWorkingDirectory(folder.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setStandardOutputFile(outputFile);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DesktopRunTest.%1").arg(name)});
    Ended ended;
    ended.ended = program.waitForFinished(90000);
    if (!ended.ended)
        program.kill(), program.waitForFinished();
    ended.how = program.exitStatus();
    ended.code = program.exitCode();
    ended.leftRunning = started.waitForEnd(60000);
    if (!ended.leftRunning.empty())
        started.endRunning();
    QFile output(outputFile);
    if (output.open(QIODevice::ReadOnly))
        ended.output = output.readAll().toStdString();
    return ended;
}

// The running case played to its end: it ended `how` (with `code`, ended normally), saying
// each of `words`, and left nothing running.
void expectPlayedToEnd(QProcess::ExitStatus how, std::initializer_list<std::string> words, int code = 0,
                       const Play& play = {})
{
    const Ended ended = playStuck(play);
    ASSERT_TRUE(ended.ended) << ended.output;
    EXPECT_EQ(ended.how, how) << ended.output;
    if (how == QProcess::NormalExit) {
        EXPECT_EQ(ended.code, code) << ended.output;
    }
    for (const std::string& w : words)
        EXPECT_THAT(ended.output, testing::HasSubstr(w));
    EXPECT_EQ(ended.leftRunning, "") << "still running after the program ended:\n" << ended.leftRunning
                                     << ended.output;
}

// A process that is none of this program's (its parent ends at once) takes fcntl's lock of
// `path`, as fontconfig locks its cache, and keeps it `busyMs` at work, or asleep for good
// (-1). Its process id, once it holds the lock.
pid_t holdLock(const QByteArray& path, int busyMs)
{
    int ready[2];
    if (pipe(ready) != 0)
        return 0;
    // (this program adopts what its children leave: not while the holder is left)
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    const pid_t middle = fork();
    if (middle == 0) {
        if (fork() == 0) {
            const int fd = open(path.constData(), O_RDWR | O_CREAT, 0600);
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            fcntl(fd, F_SETLK, &whole);
            const pid_t holder = getpid();
            [[maybe_unused]] const ssize_t told = write(ready[1], &holder, sizeof holder);
            if (busyMs < 0)
                for (;;)
                    pause();
            timespec start{}, now{};
            clock_gettime(CLOCK_MONOTONIC, &start);
            do
                clock_gettime(CLOCK_MONOTONIC, &now);
            while ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 < busyMs);
            _exit(0);
        }
        _exit(0);
    }
    close(ready[1]);
    waitpid(middle, nullptr, 0);
    platform::testing::adoptOrphans();
    pid_t holder = 0;
    [[maybe_unused]] const ssize_t heard = read(ready[0], &holder, sizeof holder);
    close(ready[0]);
    return holder;
}

// Waits, as a wait of the harness does, for a process of this program's that asks for the
// same lock and sleeps until it gets it.
platform::testing::DesktopWait waitForLock(const QByteArray& path, int stillMs)
{
    const pid_t waiter = fork();
    if (waiter == 0) {
        const int fd = open(path.constData(), O_RDWR);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        fcntl(fd, F_SETLKW, &whole);
        _exit(0);
    }
    const platform::testing::DesktopWait wait =
        platform::testing::waitWhileMoving([&] { return waitpid(waiter, nullptr, WNOHANG) == waiter; }, false, stillMs);
    if (!wait) {
        kill(waiter, SIGKILL);
        waitpid(waiter, nullptr, 0);
    }
    return wait;
}

[[gnu::noinline]] void spinForever()
{
    for (volatile bool spin = true; spin;) {
    }
}

// A window with one button whose press runs `pressed`, pressed as a user does.
void pressButtonThat(const std::function<void(QWidget&)>& pressed)
{
    QPushButton button("Press");
    QObject::connect(&button, &QPushButton::clicked, [&] { pressed(button); });
    button.resize(200, 100);
    button.show();
    platform::testing::userActivate(&button);
    platform::testing::userClick(&button);
}

} // namespace

TEST(DesktopRunTest, AClickWhoseHandlerKeepsBusyForeverEndsTheTestSayingWhereItStands)
{
    if (playsTheStuckTest()) {
        pressButtonThat([](QWidget&) { spinForever(); });
        ADD_FAILURE() << "the handler came back";
        return;
    }
    expectPlayedToEnd(QProcess::CrashExit, {"event loop has not turned, nor a wait of the test",
                                            "in DesktopRunTest.AClickWhoseHandler", "spinForever()"});
}

TEST(DesktopRunTest, ADialogNobodyAnswersEndsTheTestSayingWhereItStands)
{
    if (playsTheStuckTest()) {
        pressButtonThat([](QWidget& button) {
            QDialog nobodyAnswers(&button);
            nobodyAnswers.exec();
        });
        ADD_FAILURE() << "the dialog came back";
        return;
    }
    expectPlayedToEnd(QProcess::CrashExit, {"nothing has moved and no wait of the test has turned", "QDialog::exec()"});
}

TEST(DesktopRunTest, AWholeTestProgramStoppedIsEndedWithWhatItStarted)
{
    if (playsTheStuckTest()) {
        QWidget window;
        window.show();
        platform::testing::userActivate(&window);
        // (its X server and window manager held too, as a debugger holds them; then as Ctrl+Z
        // in a terminal stops the program)
        kill(platform::testing::XServerSession::runningWindowManager(), SIGSTOP);
        kill(platform::testing::XServerSession::runningServer(), SIGSTOP);
        kill(0, SIGSTOP);
        ADD_FAILURE() << "the program went on after its stop";
        return;
    }
    expectPlayedToEnd(QProcess::CrashExit, {"has been stopped for",
                                            "in DesktopRunTest.AWholeTestProgramStoppedIsEndedWithWhatItStarted",
                                            "Xvfb (", ", stopped too, is ended", "openbox ("},
                      0, {"1", "openbox"});
}

// A process a test leaves running, however it was started, is ended as the tests end, named,
// and fails the run: offscreen too.
TEST(DesktopRunTest, AProcessATestLeavesRunningIsEndedAndFailsTheRun)
{
    struct Case {
        const char* what;
        const char* windowManager;
        const char* words;
    };
    const Case cases[] = {
        {"a child", "none", "now ended:\n  sleep ("},
        {"a child stopped", "none", "), which is stopped"},
        {"started detached", "none", "now ended:\n  sleep ("},
        {"started detached offscreen", "", "now ended:\n  sleep ("},
    };
    if (playsTheStuckTest()) {
        char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("600"), nullptr};
        const QString what = playedCase();
        if (what.startsWith("started detached")) {
            ASSERT_TRUE(QProcess::startDetached("sleep", {"600"}));
            return;
        }
        pid_t left = 0;
        ASSERT_EQ(posix_spawnp(&left, "sleep", nullptr, nullptr, argv, environ), 0);
        if (what == "a child stopped") {
            kill(left, SIGSTOP);
            ASSERT_TRUE(platform::waitFor([&] { return platform::testing::processNow(left).state == 'T'; }, 60000));
        }
        return;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectPlayedToEnd(QProcess::NormalExit, {"the tests left processes running, now ended:", c.words}, 1,
                          {c.what, c.windowManager});
    }
}

// A process a test killed as it ended, the kill not yet taken (it has not run since: a busy
// machine), is not left running: the run's end gives it the moment it needs and passes.
// Played offscreen: the killed sleep waits, pinned to the program's own processor at the
// lowest priority a user can give, while the program goes on to its end check.
TEST(DesktopRunTest, AProcessKilledAsTheTestEndsIsGivenTheMomentToGo)
{
    if (playsTheStuckTest()) {
        char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("600"), nullptr};
        pid_t killed = 0;
        ASSERT_EQ(posix_spawnp(&killed, "sleep", nullptr, nullptr, argv, environ), 0);
        ASSERT_TRUE(platform::waitFor([&] { return platform::testing::processNow(killed).state == 'S'; }, 60000));
        // (only to make the moment likelier: where the machine refuses either, the case is
        // played all the same)
        if (const int cpu = sched_getcpu(); cpu >= 0) {
            cpu_set_t here;
            CPU_ZERO(&here);
            CPU_SET(cpu, &here);
            sched_setaffinity(0, sizeof here, &here);
            sched_setaffinity(killed, sizeof here, &here);
        }
        setpriority(PRIO_PROCESS, id_t(killed), 19);
        ASSERT_EQ(kill(killed, SIGKILL), 0);
        return;
    }
    const Ended ended = playStuck({"1", ""});
    ASSERT_TRUE(ended.ended) << ended.output;
    EXPECT_EQ(ended.how, QProcess::NormalExit) << ended.output;
    EXPECT_EQ(ended.code, 0) << ended.output;
    EXPECT_THAT(ended.output, testing::Not(testing::HasSubstr("left processes running"))) << ended.output;
    EXPECT_EQ(ended.leftRunning, "") << ended.output;
}

// A test program that crashes while its X server and window manager are stopped (a window
// manager held at a box) leaves neither: its outside watch ends them, naming them.
TEST(DesktopRunTest, AStoppedXServerAndWindowManagerEndWithTheProgramThatCrashed)
{
    if (playsTheStuckTest()) {
        const pid_t held[] = {platform::testing::XServerSession::runningWindowManager(),
                              platform::testing::XServerSession::runningServer()};
        for (const pid_t pid : held)
            ASSERT_EQ(kill(pid, SIGSTOP), 0);
        // a signal is taken when its process next runs: on a busy machine the crash would
        // come first, and the watch find them running (no events served meanwhile: the X
        // server is stopped)
        for (const pid_t pid : held)
            for (int waited = 0; waited < 60000 && platform::testing::processNow(pid).state != 'T'; ++waited)
                usleep(1000);
        std::abort();   // (as a failed check ends a program)
        return;
    }
    expectPlayedToEnd(QProcess::CrashExit,
                      {"ended in DesktopRunTest.AStoppedXServerAndWindowManagerEndWithTheProgramThatCrashed leaving "
                       "processes running, now ended:",
                       "Xvfb (", "openbox (", "which is stopped"},
                      0, {"1", "openbox"});
}

// A process started just before a crash, before the outside watch looked at the program's
// processes again, is ended and named too: it carries the program's mark.
TEST(DesktopRunTest, AProcessStartedJustBeforeACrashIsEndedAndNamed)
{
    if (playsTheStuckTest()) {
        ASSERT_TRUE(QProcess::startDetached("sleep", {"600"}));
        std::abort();   // (as a failed check ends a program)
        return;
    }
    expectPlayedToEnd(QProcess::CrashExit, {"leaving processes running, now ended:", "\n  sleep ("});
}

// A test ended as it no longer moves, while the window manager is held at the box it waits
// on, leaves nothing running.
TEST(DesktopRunTest, AStuckTestWhoseWindowManagerIsHeldAtABoxLeavesNothingRunning)
{
    if (playsTheStuckTest()) {
        const platform::testing::BusyWindowManager busy;
        pressButtonThat([](QWidget& button) {
            QDialog nobodyAnswers(&button);
            nobodyAnswers.exec();
        });
        ADD_FAILURE() << "the dialog came back";
        return;
    }
    expectPlayedToEnd(QProcess::CrashExit, {"nothing has moved and no wait of the test has turned"}, 0, {"1", "openbox"});
}

// An X server stopped as the desktop is set up hangs the program in an X call, before any
// test runs: it is ended within minutes, as a stuck test is, naming the stopped server.
// Played with a window manager that stops the X server as it starts.
TEST(DesktopRunTest, AnXServerStoppedAsTheDesktopIsSetUpEndsTheProgramNamingIt)
{
    if (playsTheStuckTest()) {
        ADD_FAILURE() << "the desktop came up with its X server stopped";
        return;
    }
    QTemporaryDir folder;
    ASSERT_TRUE(platform::testing::writeStandInProgram(
        folder.path(), "stopping-openbox",
        "for child in $(cat /proc/$PPID/task/*/children); do\n"
        "  [ \"$(cat /proc/$child/comm)\" = Xvfb ] && kill -STOP $child\n"
        "done\n"
        "exec openbox \"$@\"\n"));
    expectPlayedToEnd(QProcess::CrashExit,
                      {"nothing has moved and no wait of the test has turned for",
                       "as the test desktop was set up: the test is ended", ") is stopped", "Xvfb ("},
                      0, {"1", folder.filePath("stopping-openbox")});
}

// A window manager that does not end when asked (openbox waits on its font thread while that
// sleeps on a lock) is killed a few seconds later, saying so: the run ends.
TEST(DesktopRunTest, AWindowManagerThatDoesNotEndWhenAskedIsKilled)
{
    if (playsTheStuckTest())
        return;
    QTemporaryDir folder;
    // (openbox under a shell that takes no SIGTERM and waits on a pipe nobody writes)
    ASSERT_TRUE(platform::testing::writeStandInProgram(
        folder.path(), "deaf-openbox", "trap '' TERM\nopenbox \"$@\" &\nmkfifo \"$0.never\"\nread never < \"$0.never\"\n"));
    expectPlayedToEnd(QProcess::NormalExit,
                      {"the test desktop did not end when asked:\n  deaf-openbox (", "had not ended 5 s after SIGTERM"}, 0,
                      {"1", folder.filePath("deaf-openbox")});
}

// A program asleep on a file lock that another program holds waits on that program: the
// desktop moves while the holder does, wherever it runs (another test program writing
// fontconfig's cache as a window manager starts); a holder that does nothing itself leaves
// the desktop still, and the wait that gives up says who holds the lock.
TEST(DesktopRunTest, AProgramAsleepOnAnotherProgramsLockMovesAsTheHolderDoes)
{
    if (!playsTheStuckTest()) {
        expectPlayedToEnd(QProcess::NormalExit, {});
        return;
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray lock = folder.filePath("cache.lock").toLocal8Bit();

    SCOPED_TRACE("a holder at work for three seconds");
    holdLock(lock, 3000);
    const platform::testing::DesktopWait waited = waitForLock(lock, 1500);
    EXPECT_TRUE(waited) << waited.stopped;

    SCOPED_TRACE("a holder asleep");
    const pid_t sleeper = holdLock(lock, -1);
    const platform::testing::DesktopWait still = waitForLock(lock, 1500);
    EXPECT_FALSE(still);
    EXPECT_THAT(still.stopped, testing::HasSubstr("waiting for a file lock held by ")) << still.stopped;
    EXPECT_THAT(still.stopped, testing::HasSubstr("(" + std::to_string(sleeper) + "), which sleeps")) << still.stopped;
    kill(sleeper, SIGKILL);
}

#ifdef __SANITIZE_ADDRESS__
// A test of the sanitized build run alone (`ctest -R NAME` there) runs as make sanitize runs
// it: leak checking reads our suppressions, the runtime leaves __tls_get_addr alone, and
// undefined behaviour is reported with its stack.
TEST(SanitizedRunTest, ATestRunAloneHasTheRuntimesOptions)
{
    EXPECT_THAT(qEnvironmentVariable("ASAN_OPTIONS").toStdString(), testing::HasSubstr("intercept_tls_get_addr=0"));
    EXPECT_THAT(qEnvironmentVariable("UBSAN_OPTIONS").toStdString(), testing::HasSubstr("print_stacktrace=1"));
    const QString leaks = qEnvironmentVariable("LSAN_OPTIONS");
    ASSERT_TRUE(leaks.startsWith("suppressions=")) << leaks.toStdString();
    EXPECT_TRUE(QFile::exists(leaks.mid(int(qstrlen("suppressions="))).section(':', 0, 0))) << leaks.toStdString();
}
#endif
