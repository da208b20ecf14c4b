#include "platform/drive/lockfile.h"

#include "platform/testing/lockholder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::LockFile;
using State = LockFile::State;

namespace {

constexpr int kHolderWaitMs = 10000;   // upper bound only

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a stopped or dead holder leaves is no lock: an empty file (its maker ended before it
// wrote or locked it), a whole one whose holder is gone, one whose holder was killed. A live
// holder keeps it for the whole wait, and it is free the moment that holder dies.
TEST(LockFile, OnlyALiveHolderKeepsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("norvapoll.INI.lock");
    struct Left {
        const char* what;
        QByteArray bytes;
    };
    for (const Left& left : {Left{"empty", ""}, Left{"whole, holder gone", "999999\nChronova\nhost\n"}}) {
        writeFile(path, left.bytes);
        LockFile lock(path);
        EXPECT_EQ(lock.tryLock(0), State::Held) << left.what;
        EXPECT_TRUE(lock.isHeld());
        lock.unlock();
        EXPECT_FALSE(QFile::exists(path)) << left.what << ": the lock's file goes with the lock";
    }

    platform::testing::LockHolder other(path);
    ASSERT_TRUE(other.holds());
    LockFile lock(path);
    EXPECT_EQ(lock.tryLock(200), State::Busy);
    EXPECT_TRUE(QFile::exists(path)) << "a live holder's file stays";
    other.kill();
    EXPECT_EQ(lock.tryLock(0), State::Held) << "its holder killed";

    // One program holding it twice is two holders: the second waits as another program would.
    LockFile again(path);
    EXPECT_EQ(again.tryLock(0), State::Busy);
    lock.unlock();
    EXPECT_EQ(again.tryLock(0), State::Held);
}

TEST(LockFile, AFolderThatRefusesItIsNamedAsRefused)
{
    QTemporaryDir dir;
    LockFile lock(dir.filePath("gone/x.lock"));
    EXPECT_EQ(lock.tryLock(100), State::Refused);
    EXPECT_EQ(lock.systemError(), ENOENT);
    EXPECT_FALSE(lock.isHeld());
}

// Many takers at once, while stopped makers keep leaving empty files where the lock was free:
// every taker takes the dead files over, and never are two inside at the same time.
TEST(LockFile, TakersOfADeadLockNeverHoldItTogether)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("contended.lock");
    const QByteArray name = QFile::encodeName(path);
    std::atomic<int> inside{0}, overlaps{0}, taken{0}, refusals{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> takers;
    for (int t = 0; t < 6; ++t) {
        takers.emplace_back([&] {
            for (int i = 0; i < 150; ++i) {
                LockFile lock(path);
                // Five others and the stopped makers compete: on a busy machine one wait may
                // run out while the others take turns, so a busy lock is asked for again; only
                // a refusal is a fault.
                State state = State::Busy;
                while ((state = lock.tryLock(kHolderWaitMs)) == State::Busy) {
                }
                if (state != State::Held) {
                    ++refusals;
                    continue;
                }
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                ++taken;
                std::this_thread::yield();
                inside.fetch_sub(1);
            }
        });
    }
    // Makers stopped while making the lock leave its empty file again and again, a few hundred
    // times: a maker that never stops would starve every taker, which no real program does.
    std::thread stoppedMakers([&] {
        for (int made = 0; !done && made < 300;) {
            const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
                ++made;
            }
            std::this_thread::yield();
        }
    });
    for (std::thread& taker : takers)
        taker.join();
    done = true;
    stoppedMakers.join();
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(refusals, 0);
    EXPECT_EQ(taken, 6 * 150) << "every taker took it in the end";
}

} // namespace
