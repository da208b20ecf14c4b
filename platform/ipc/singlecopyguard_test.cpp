#include "platform/ipc/singlecopyguard.h"

#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/messagerecorder.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <QWidget>
#include <gtest/gtest.h>

using platform::SingleCopyGuard;

namespace {

constexpr int kGuardWaitMs = 10000;

class SingleCopyGuardTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    platform::ScopedEnv m_env{"NORVAPOLL_IPC_DIR", m_dir.path()};
};

QByteArray firstLineOf(QProcess& process)
{
    if (!QTest::qWaitFor([&] { return process.canReadLine(); }, kGuardWaitMs))
        return {};
    return process.readLine().trimmed();
}

QString guardPeerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/norva_ipc_peer");
}

} // namespace

TEST_F(SingleCopyGuardTest, OnlyTheFirstCopyHoldsTheLock)
{
    auto first = std::make_unique<SingleCopyGuard>("Vantrel Norva");
    SingleCopyGuard second("Vantrel Norva");
    SingleCopyGuard otherProgram("Norva Calendar Poll");
    EXPECT_TRUE(first->isFirstCopy());
    EXPECT_FALSE(second.isFirstCopy());
    EXPECT_TRUE(otherProgram.isFirstCopy());

    first.reset();   // the first copy ends
    EXPECT_TRUE(SingleCopyGuard("Vantrel Norva").isFirstCopy());
}

TEST_F(SingleCopyGuardTest, AnotherProgramSeesTheLockAndACrashReleasesIt)
{
    {
        SingleCopyGuard mine("Vantrel Norva");
        QProcess second;
        second.start(guardPeerProgram(), {QStringLiteral("lock"), QStringLiteral("Vantrel Norva")});
        EXPECT_EQ(firstLineOf(second), QByteArray("second"));
        second.kill();
        second.waitForFinished(kGuardWaitMs);
    }
    QProcess crashing;
    crashing.start(guardPeerProgram(), {QStringLiteral("lock"), QStringLiteral("Vantrel Norva")});
    ASSERT_EQ(firstLineOf(crashing), QByteArray("first"));
    crashing.kill();   // no clean-up: the lock file stays behind
    crashing.waitForFinished(kGuardWaitMs);
    EXPECT_TRUE(SingleCopyGuard("Vantrel Norva").isFirstCopy());
}

TEST_F(SingleCopyGuardTest, TheSecondCopyAsksTheFirstToComeForward)
{
    platform::MessageRecorder window;
    platform::MessageEndpoint endpoint({"TfrmMainMenu", "Vantrel Norva"}, &window);
    SingleCopyGuard::activateFirstCopy(endpoint.id());
    QCoreApplication::processEvents();
    ASSERT_EQ(window.received.size(), 1);
    EXPECT_EQ(window.received.first().message, SingleCopyGuard::kActivateMessage);
}

TEST_F(SingleCopyGuardTest, BringToFrontRestoresAMinimisedWindow)
{
    QWidget window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    SingleCopyGuard::bringToFront(&window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}
