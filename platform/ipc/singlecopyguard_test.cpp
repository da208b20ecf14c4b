#include "platform/ipc/singlecopyguard.h"

#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/messagerecorder.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

    // A copy ended while it made the lock leaves its file empty: no copy runs, the next is first.
    QString lock;
    {
        SingleCopyGuard held("Vantrel Norva");
        const QStringList locks = QDir(m_dir.path()).entryList({QStringLiteral("*.lock")}, QDir::Files);
        ASSERT_EQ(locks.size(), 1);
        lock = QDir(m_dir.path()).filePath(locks.first());
    }
    QFile empty(lock);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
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

// Two shops' program folders run side by side: each has its own copy of a program and its own
// message channel, whereas the same folder however spelt is one copy and one channel.
TEST_F(SingleCopyGuardTest, EachProgramFolderHasItsOwnCopyAndItsOwnMessages)
{
    const QString shopA = m_dir.filePath("shop-a");
    const QString shopB = m_dir.filePath("shop-b");
    const QString linkA = m_dir.filePath("link-a");
    ASSERT_TRUE(QDir().mkpath(shopA) && QDir().mkpath(shopB) && QFile::link(shopA, linkA));
    platform::ScopedEnv home("NORVAPOLL_HOME", shopA);
    SingleCopyGuard first("Vantrel Norva");
    ASSERT_TRUE(first.isFirstCopy());

    const struct {
        const char* name;
        QString folder;
        QByteArray lock;
        bool reached;
    } cases[] = {
        {"the same folder", shopA, "second", true},
        {"the same folder through a link", linkA + "/", "second", true},
        {"another folder", shopB, "first", false},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NORVAPOLL_HOME", c.folder);
        QProcess locker;
        locker.setProcessEnvironment(env);
        locker.start(guardPeerProgram(), {QStringLiteral("lock"), QStringLiteral("Vantrel Norva")});
        EXPECT_EQ(firstLineOf(locker), c.lock) << c.name;
        locker.kill();
        locker.waitForFinished(kGuardWaitMs);

        QProcess window;
        window.setProcessEnvironment(env);
        window.start(guardPeerProgram(), {QStringLiteral("listen"), QStringLiteral("TfrmMainMenu"), QStringLiteral("Vantrel Norva")});
        ASSERT_EQ(firstLineOf(window), QByteArray("ready")) << c.name;
        EXPECT_EQ(SingleCopyGuard::activateFirstCopy({"TfrmMainMenu", "Vantrel Norva"}), c.reached) << c.name;
        if (c.reached) {
            EXPECT_EQ(firstLineOf(window), QByteArray::number(SingleCopyGuard::kActivateMessage) + " 0 0") << c.name;
        }
        window.kill();
        window.waitForFinished(kGuardWaitMs);
    }
}
