#include "platform/drive/lockfile.h"

#include "platform/testing/filesizelimit.h"
#include "platform/testing/lockholder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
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

// What a try at the lock came to, told by a child process that makes it, so that a try that
// never ends fails the test instead of stopping it.
struct Tried {
    QByteArray state;   // "held", "busy", "refused", or "no answer" when it hung
    QString refusal;
};

Tried tryInAChild(const QString& path, int waitMs)
{
    int answer[2];
    if (::pipe(answer) != 0)
        return {"no pipe", {}};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        LockFile lock(path);
        const State state = lock.tryLock(waitMs);
        const QByteArray told = (state == State::Held ? "held" : state == State::Busy ? "busy" : "refused") + QByteArray("\n")
            + lock.refusal().toUtf8();
        ::write(answer[1], told.constData(), size_t(told.size()));
        _exit(0);
    }
    ::close(answer[1]);
    QByteArray told;
    pollfd readable{answer[0], POLLIN, 0};
    // Far beyond any wait asked for: only a try that never ends runs into it.
    while (::poll(&readable, 1, 4 * kHolderWaitMs) > 0) {
        char buffer[512];
        const ssize_t got = ::read(answer[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        told.append(buffer, got);
    }
    ::close(answer[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!told.contains('\n'))
        return {"no answer", {}};
    return {told.left(told.indexOf('\n')), QString::fromUtf8(told.mid(told.indexOf('\n') + 1))};
}

// What an item at `path` is: its kind and identity, to see that a refusal left it alone.
std::pair<mode_t, ino_t> itemAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {st.st_mode, st.st_ino};
}

// Whatever stands at a lock's name, the lock is taken or refused within its wait, saying
// why: a plain file nobody holds is taken over; anything else (a folder, a named pipe, a
// socket, a device, a link to any of them or to nothing) is refused at once, naming it, and
// stays as it was, as does a file this user may not open. Nothing there can keep the program
// waiting past its wait (a named pipe opened to read waits for a writer for ever).
TEST(LockFile, WhateverStandsAtItsNameItIsTakenOrRefusedInWords)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString notes = elsewhere.filePath("notes.txt");
    writeFile(notes, "mine");
    const QString path = dir.filePath("Chronova.Ini.lock");
    const QByteArray name = QFile::encodeName(path);
    const QString thing = "%1 stands at the name of the lock file " + path + "; move it away or delete it";
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        std::function<bool()> make;   // false when this system cannot make it
        QByteArray state;
        QString refusal;
    } cases[] = {
        {"a file whose holder is gone", [&] { writeFile(path, "4242\nChronova\nhost\n"); return true; }, "held", {}},
        {"an empty file", [&] { writeFile(path, ""); return true; }, "held", {}},
        {"a file this user may not open",
         [&] {
             writeFile(path, "4242\n");
             return ::chmod(name.constData(), 0) == 0;
         },
         root ? "held" : "refused", root ? QString() : "the lock file " + path + " cannot be opened: Permission denied"},
        {"a named pipe", [&] { return ::mkfifo(name.constData(), 0600) == 0; }, "refused", thing.arg("a named pipe")},
        {"a folder", [&] { return QDir().mkpath(path + "/inside"); }, "refused", thing.arg("a folder")},
        {"a socket",
         [&] {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (size_t(name.size()) >= sizeof address.sun_path)
                 return false;
             std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
             const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(listening);
             return bound;
         },
         "refused", thing.arg("a socket")},
        {"a device", [&] { return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; }, "refused",
         thing.arg("a device")},
        {"a link to a plain file",
         [&] { return QFile::link(notes, path); },
         "refused", thing.arg("a link")},
        {"a link to a named pipe",
         [&] {
             return ::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600) == 0
                 && QFile::link(dir.filePath("pipe"), path);
         },
         "refused", thing.arg("a link")},
        {"a link to a folder", [&] { return QDir().mkpath(dir.filePath("folder")) && QFile::link(dir.filePath("folder"), path); },
         "refused", thing.arg("a link")},
        {"a link to a device", [&] { return QFile::link("/dev/null", path); }, "refused", thing.arg("a link")},
        {"a link to nothing", [&] { return QFile::link(dir.filePath("gone"), path); }, "refused", thing.arg("a link")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(dir.remove());
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        if (!c.make()) {
            std::printf("[ SKIPPED ] %s: cannot be made here\n", c.what);
            continue;
        }
        const auto before = itemAt(path);
        const Tried tried = tryInAChild(path, 2000);
        EXPECT_EQ(tried.state.toStdString(), c.state.toStdString());
        EXPECT_EQ(tried.refusal.toStdString(), c.refusal.toStdString());
        if (c.state == "refused")
            EXPECT_EQ(itemAt(path), before) << "left as it was";
        else
            EXPECT_TRUE(S_ISREG(itemAt(path).first)) << "the taker's own file";
    }
    EXPECT_EQ(QFile(notes).size(), 4) << "a link's target is never touched";
}

// The text of who holds the lock is for whoever looks at it: a disk that takes no byte more
// (full, or a size limit, as here) leaves the file empty, and the lock is held all the same.
TEST(LockFile, AFullDiskLeavesTheHolderUnnamedAndTheLockHeld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PREVINST-shop.lock");
    const platform::FileSizeLimit full(0);
    LockFile first(path);
    ASSERT_EQ(first.tryLock(0), State::Held) << first.refusal().toStdString();
    EXPECT_EQ(QFile(path).size(), 0);
    LockFile second(path);
    EXPECT_EQ(second.tryLock(100), State::Busy);
    EXPECT_EQ(second.refusal(), QString());
    first.unlock();
    EXPECT_EQ(second.tryLock(0), State::Held);
}

TEST(LockFile, AFolderThatRefusesItIsNamedAsRefused)
{
    QTemporaryDir dir;
    LockFile lock(dir.filePath("gone/x.lock"));
    EXPECT_EQ(lock.tryLock(100), State::Refused);
    EXPECT_EQ(lock.systemError(), ENOENT);
    EXPECT_EQ(lock.refusal(), "the lock file " + dir.filePath("gone/x.lock") + " cannot be made: No such file or directory");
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
