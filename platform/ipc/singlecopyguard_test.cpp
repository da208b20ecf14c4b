#include "platform/ipc/singlecopyguard.h"

#include "platform/desktop/scripteddialogs.h"

#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/messagerecorder.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <signal.h>
#include <sys/stat.h>

using platform::SingleCopyGuard;

namespace {

constexpr int kGuardWaitMs = 60000;   // upper bound only: a peer's start on a busy machine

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

// The request to come forward as the peer's window prints it: this process asks.
QByteArray requestLine()
{
    return QByteArray::number(SingleCopyGuard::kActivateMessage) + ' ' +
           QByteArray::number(QCoreApplication::applicationPid()) + " 0";
}

QString guardPeerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/norva_ipc_peer");
}

// The single-copy lock's file of `title` in `folder`, as the guard names it.
QString lockFileOf(const QString& folder, const QString& title)
{
    const auto before = QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::System);
    SingleCopyGuard held(title);
    const auto locks = QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::System);
    for (const QString& lock : locks)
        if (!before.contains(lock))
            return QDir(folder).filePath(lock);
    return {};
}

// A copy of the program, started as `norva_ipc_peer lock <title>` on a disk that takes no byte
// more (a size limit of nothing, as a full per-user runtime folder): the lock's text about its
// holder cannot be written.
void startOnAFullDisk(QProcess& copy, const QString& title)
{
    copy.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 0; exec \"$0\" lock \"$1\""),
                                      guardPeerProgram(), title});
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
    // The copy that asks is named, for the window to answer it.
    EXPECT_EQ(window.received,
              (QList<platform::WindowMessage>{{SingleCopyGuard::kActivateMessage, QCoreApplication::applicationPid(), 0}}));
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
            EXPECT_EQ(firstLineOf(window), requestLine()) << c.name;
        }
        window.kill();
        window.waitForFinished(kGuardWaitMs);
    }
}

// A full per-user runtime folder takes the lock's file but not the text of who holds it:
// still only one copy runs on the program folder, and the next once it has ended.
TEST_F(SingleCopyGuardTest, AFullRuntimeFolderStillLetsOneCopyRun)
{
    QProcess first;
    startOnAFullDisk(first, "Vantrel Norva");
    ASSERT_EQ(firstLineOf(first), QByteArray("first")) << first.readAllStandardError().toStdString();
    const QString lock = QDir(m_dir.path()).filePath(QDir(m_dir.path()).entryList({"*.lock"}, QDir::Files).value(0));
    EXPECT_EQ(QFile(lock).size(), 0) << "nothing of its holder written";
    QProcess second;
    startOnAFullDisk(second, "Vantrel Norva");
    EXPECT_EQ(firstLineOf(second), QByteArray("second"));
    EXPECT_FALSE(SingleCopyGuard("Vantrel Norva").isFirstCopy());

    first.kill();
    first.waitForFinished(kGuardWaitMs);
    QProcess next;
    startOnAFullDisk(next, "Vantrel Norva");
    EXPECT_EQ(firstLineOf(next), QByteArray("first"));
    for (QProcess* copy : {&second, &next}) {
        copy->kill();
        copy->waitForFinished(kGuardWaitMs);
    }
}

// Something else at the lock's name (a named pipe, a folder) lets no copy run, in this
// program or another: each is told at once why, naming what stands there, which stays.
TEST_F(SingleCopyGuardTest, SomethingElseAtTheLocksNameIsSaid)
{
    const QString lock = lockFileOf(m_dir.path(), "Vantrel Norva");
    ASSERT_FALSE(lock.isEmpty());
    const QString said = "whether another copy runs on this program folder cannot be told, as %1 stands at the name of "
                         "the lock file " + lock + "; move it away or delete it";
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a named pipe", [&] { return mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
        {"a folder", [&] { return QDir().mkdir(lock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        const SingleCopyGuard guard("Vantrel Norva");
        EXPECT_FALSE(guard.isFirstCopy());
        EXPECT_EQ(guard.refusal().toStdString(), said.arg(c.what).toStdString());
        platform::ScriptedDialogs dialogs;
        const platform::ScopedDialogService installed(dialogs);
        EXPECT_TRUE(guard.toldRefusal("norvapoll"));
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().kind, platform::MessageKind::Error);
        EXPECT_EQ(dialogs.messages.first().text.toStdString(), ("norvapoll does not start: " + said.arg(c.what) + ".").toStdString());
        QProcess other;
        other.start(guardPeerProgram(), {QStringLiteral("lock"), QStringLiteral("Vantrel Norva")});
        EXPECT_EQ(firstLineOf(other).toStdString(), ("refused: " + said.arg(c.what)).toStdString());
        other.kill();
        other.waitForFinished(kGuardWaitMs);
        EXPECT_TRUE(SingleCopyGuard("Norva Calendar Poll").isFirstCopy()) << "another program's lock is its own";
        QFileInfo(lock).isDir() ? QDir().rmdir(lock) : QFile::remove(lock);
    }
    const SingleCopyGuard first("Vantrel Norva");
    EXPECT_TRUE(first.isFirstCopy());
    platform::ScriptedDialogs dialogs;
    const platform::ScopedDialogService installed(dialogs);
    EXPECT_FALSE(first.toldRefusal("norvapoll"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A copy that found the lock taken asks the first copy's window again while it does not answer
// (a first copy just started has none yet): a window that comes up meanwhile is brought to the
// front, a first copy that ends leaves the program to this one, and one that never answers is
// told in a box, one at a time: a copy meeting it while that box is up says it on the console
// only, and the next copy after it says it in a box again.
TEST_F(SingleCopyGuardTest, ASecondCopyWaitsForTheFirstAndTellsOneThatNeverAnswersInOneBox)
{
    constexpr int kLastResortMs = 60000;   // a peer's start, on a busy machine
    const platform::WindowId window{"TfrmMainMenu", "Vantrel Norva"};
    platform::ScriptedDialogs dialogs;
    const platform::ScopedDialogService installed(dialogs);
    {
        SCOPED_TRACE("a window that comes up while the second copy waits");
        const SingleCopyGuard first("Vantrel Norva");
        SingleCopyGuard second("Vantrel Norva");
        QProcess late;
        late.start(guardPeerProgram(), {QStringLiteral("listen"), window.className, window.caption});
        EXPECT_EQ(second.handOver("norvapoll", window, SingleCopyGuard::StartedBy::User, kLastResortMs), 0);
        EXPECT_EQ(firstLineOf(late), QByteArray("ready"));
        EXPECT_EQ(firstLineOf(late), requestLine());
        late.kill();
        late.waitForFinished(kGuardWaitMs);
    }
    {
        SCOPED_TRACE("a first copy that ends");
        QProcess holder;
        holder.start(guardPeerProgram(), {QStringLiteral("lock"), QStringLiteral("Vantrel Norva")});
        ASSERT_EQ(firstLineOf(holder), QByteArray("first"));
        SingleCopyGuard second("Vantrel Norva");
        ASSERT_FALSE(second.isFirstCopy());
        holder.kill();
        holder.waitForFinished(kGuardWaitMs);
        EXPECT_EQ(second.handOver("norvapoll", window, SingleCopyGuard::StartedBy::User, kLastResortMs), std::nullopt);
        EXPECT_TRUE(second.isFirstCopy());
        EXPECT_FALSE(SingleCopyGuard("Vantrel Norva").isFirstCopy()) << "it holds the lock now";
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());

    SCOPED_TRACE("a first copy that never answers");
    const SingleCopyGuard first("Vantrel Norva");
    SingleCopyGuard second("Vantrel Norva");
    SingleCopyGuard third("Vantrel Norva");
    std::optional<int> thirdEnds;
    dialogs.onMessage = [&](const platform::MessageRequest&) {
        thirdEnds = third.handOver("norvapoll", window, SingleCopyGuard::StartedBy::User, 0);
    };
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(second.handOver("norvapoll", window, SingleCopyGuard::StartedBy::User, 1000), 1);
    EXPECT_GE(waited.elapsed(), 1000);
    ASSERT_EQ(dialogs.messages.size(), 1) << "one box for both copies";
    EXPECT_EQ(dialogs.messages.first().kind, platform::MessageKind::Error);
    EXPECT_EQ(dialogs.messages.first().text.toStdString(),
              ("norvapoll is already running on this program folder, but its window has not answered for 1 second; "
               "this copy ends. If no window of norvapoll comes up, the running copy (process " +
               QString::number(QCoreApplication::applicationPid()) +
               ") may have stopped responding: end it, then start norvapoll again.")
                  .toStdString());
    EXPECT_EQ(thirdEnds, 1);
    dialogs.onMessage = {};
    EXPECT_EQ(SingleCopyGuard("Vantrel Norva").handOver("norvapoll", window, SingleCopyGuard::StartedBy::User, 0), 1);
    EXPECT_EQ(dialogs.messages.size(), 2) << "the next copy after the box was answered";
}

// A first copy stopped after its window came up (SIGSTOP, as a long job or a swap storm stops
// it): its window's socket still takes the request, which is no answer. The second copy waits
// the whole ten seconds for one, then tells the user in a box naming the stopped process and
// ends with a failure; one the scheduler started says it on the console only. Once the first
// copy goes on, it comes forward and answers, and a copy that asks then ends at once.
TEST_F(SingleCopyGuardTest, AFirstCopyStoppedAfterItsWindowCameUpIsNoAnswer)
{
    constexpr int kLastResortMs = 60000;
    const platform::WindowId window{"TfrmMainMenu", "Vantrel Norva"};
    platform::ScriptedDialogs dialogs;
    const platform::ScopedDialogService installed(dialogs);
    QProcess first;
    first.start(guardPeerProgram(), {QStringLiteral("lock"), QStringLiteral("Vantrel Norva"), window.className, window.caption});
    ASSERT_EQ(firstLineOf(first), QByteArray("first"));
    ASSERT_EQ(firstLineOf(first), QByteArray("ready"));
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);

    SingleCopyGuard second("Vantrel Norva");
    ASSERT_FALSE(second.isFirstCopy());
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(second.handOver("norvapoll", window), 1);
    EXPECT_GE(waited.elapsed(), SingleCopyGuard::kFirstCopyWaitMs);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().kind, platform::MessageKind::Error);
    EXPECT_EQ(dialogs.messages.first().text.toStdString(),
              ("norvapoll is already running on this program folder, but its window has not answered for 10 seconds; "
               "this copy ends. If no window of norvapoll comes up, the running copy (process " +
               QString::number(first.processId()) + ") may have stopped responding: end it, then start norvapoll again.")
                  .toStdString());
    EXPECT_EQ(second.handOver("norvapoll", window, SingleCopyGuard::StartedBy::Scheduler, 1000), 1);
    EXPECT_EQ(dialogs.messages.size(), 1) << "a box for a copy the scheduler started";

    ASSERT_EQ(::kill(pid_t(first.processId()), SIGCONT), 0);
    EXPECT_EQ(firstLineOf(first), requestLine()) << "the request it took while stopped";
    EXPECT_EQ(second.handOver("norvapoll", window, SingleCopyGuard::StartedBy::User, kLastResortMs), 0);
    EXPECT_EQ(dialogs.messages.size(), 1);
    first.kill();
    first.waitForFinished(kGuardWaitMs);
}
