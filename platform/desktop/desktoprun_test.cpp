#include "platform/testing/userinput.h"

#include "platform/testing/desktop/desktopmotion.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QByteArray>
#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// A desktop test that no longer moves towards its end is ended within minutes, saying where it
// stands, wherever it is stuck. Each case runs this test program again on a bare X server of
// its own, where the same case plays the stuck test, with the run's limits at a few seconds.

namespace {

bool playsTheStuckTest()
{
    return !qEnvironmentVariableIsEmpty("NORVA_TEST_PLAYS_STUCK");
}

struct Ended {
    bool ended = false;
    QProcess::ExitStatus how = QProcess::NormalExit;
    int code = 0;
    std::string output;
};

// The running case played on a desktop of its own, once it has ended (or the test's own bound
// passed: a minute and a half).
Ended playStuck()
{
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NORVA_TEST_PLAYS_STUCK", "1");
    env.insert("NORVA_TEST_DESKTOP", "none");
    env.insert("NORVA_TEST_STUCK_MS", "3000");
    env.remove("QT_QPA_PLATFORM");
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DesktopRunTest.%1").arg(name)});
    Ended ended;
    ended.ended = program.waitForFinished(90000);
    if (!ended.ended)
        program.kill(), program.waitForFinished();
    ended.how = program.exitStatus();
    ended.code = program.exitCode();
    ended.output = program.readAll().toStdString();
    return ended;
}

// The running case played to its end: it ended `how` (with `code`, ended normally), saying
// each of `words`.
void expectPlayedToEnd(QProcess::ExitStatus how, std::initializer_list<std::string> words, int code = 0)
{
    const Ended ended = playStuck();
    ASSERT_TRUE(ended.ended) << ended.output;
    EXPECT_EQ(ended.how, how) << ended.output;
    if (how == QProcess::NormalExit) {
        EXPECT_EQ(ended.code, code) << ended.output;
    }
    for (const std::string& w : words)
        EXPECT_THAT(ended.output, testing::HasSubstr(w));
}

// A process that is none of this program's (its parent ends at once) takes fcntl's lock of
// `path`, as fontconfig locks its cache, and keeps it `busyMs` at work, or asleep for good
// (-1). Its process id, once it holds the lock.
pid_t holdLock(const QByteArray& path, int busyMs)
{
    int ready[2];
    if (pipe(ready) != 0)
        return 0;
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
        raise(SIGSTOP);
        ADD_FAILURE() << "the program went on after its stop";
        return;
    }
    expectPlayedToEnd(QProcess::CrashExit,
                      {"has been stopped for", "in DesktopRunTest.AWholeTestProgramStoppedIsEndedWithWhatItStarted", "Xvfb"});
}

TEST(DesktopRunTest, AProcessATestLeavesRunningIsEndedAndFailsTheRun)
{
    if (playsTheStuckTest()) {
        pid_t left = 0;
        char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("600"), nullptr};
        ASSERT_EQ(posix_spawnp(&left, "sleep", nullptr, nullptr, argv, environ), 0);
        return;
    }
    expectPlayedToEnd(QProcess::NormalExit, {"the tests left processes running, now ended:\n  sleep ("}, 1);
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
