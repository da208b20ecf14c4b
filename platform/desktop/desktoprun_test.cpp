#include "platform/testing/userinput.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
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

// The case `name` of this suite played on a desktop of its own, once it has ended (or the
// test's own bound passed: a minute and a half past the run's limit).
Ended playStuck(const char* name)
{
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
    const Ended ended = playStuck("AClickWhoseHandlerKeepsBusyForeverEndsTheTestSayingWhereItStands");
    ASSERT_TRUE(ended.ended) << ended.output;
    EXPECT_EQ(ended.how, QProcess::CrashExit) << ended.output;
    EXPECT_THAT(ended.output, testing::HasSubstr("event loop has not turned, nor a wait of the test"));
    EXPECT_THAT(ended.output, testing::HasSubstr("in DesktopRunTest.AClickWhoseHandler"));
    EXPECT_THAT(ended.output, testing::HasSubstr("spinForever()"));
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
    const Ended ended = playStuck("ADialogNobodyAnswersEndsTheTestSayingWhereItStands");
    ASSERT_TRUE(ended.ended) << ended.output;
    EXPECT_EQ(ended.how, QProcess::CrashExit) << ended.output;
    EXPECT_THAT(ended.output, testing::HasSubstr("nothing has moved and no wait of the test has turned"));
    EXPECT_THAT(ended.output, testing::HasSubstr("QDialog::exec()"));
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
    const Ended ended = playStuck("AWholeTestProgramStoppedIsEndedWithWhatItStarted");
    ASSERT_TRUE(ended.ended) << ended.output;
    EXPECT_EQ(ended.how, QProcess::CrashExit) << ended.output;
    EXPECT_THAT(ended.output, testing::HasSubstr("has been stopped for"));
    EXPECT_THAT(ended.output, testing::HasSubstr("in DesktopRunTest.AWholeTestProgramStoppedIsEndedWithWhatItStarted"));
    EXPECT_THAT(ended.output, testing::HasSubstr("Xvfb"));
}

TEST(DesktopRunTest, AProcessATestLeavesRunningIsEndedAndFailsTheRun)
{
    if (playsTheStuckTest()) {
        pid_t left = 0;
        char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("600"), nullptr};
        ASSERT_EQ(posix_spawnp(&left, "sleep", nullptr, nullptr, argv, environ), 0);
        return;
    }
    const Ended ended = playStuck("AProcessATestLeavesRunningIsEndedAndFailsTheRun");
    ASSERT_TRUE(ended.ended) << ended.output;
    EXPECT_EQ(ended.how, QProcess::NormalExit) << ended.output;
    EXPECT_EQ(ended.code, 1) << ended.output;
    EXPECT_THAT(ended.output, testing::HasSubstr("the tests left processes running, now ended:\n  sleep ("));
}
