#include "platform/drive/lockfile.h"

#include "platform/drive/filewrite.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kRetryMs = 50;

// For whoever looks at a lock: who holds it. Nobody reads it to judge the lock.
QByteArray holderText()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
}

bool procFdsReachable()
{
    static const bool reachable = ::access("/proc/self/fd", X_OK) == 0;
    return reachable;
}

} // namespace

LockFile::State LockFile::tryLock(int waitMs)
{
    if (isHeld())
        return State::Held;
    const QDeadlineTimer deadline(std::max(waitMs, 0));
    for (;;) {
        const State state = tryOnce();
        if (state != State::Busy || deadline.hasExpired())
            return state;
        QThread::msleep(std::min<qint64>(kRetryMs, std::max<qint64>(deadline.remainingTime(), 1)));
    }
}

void LockFile::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still locked: whoever waits for it meets no file, or a file of a new holder.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

LockFile::State LockFile::tryOnce()
{
    m_systemError = 0;
    const QByteArray name = QFile::encodeName(m_path);
    // Twice: a dead holder's file removed, the lock is taken at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = makeWhole(name);
        if (fd >= 0) {
            m_fd = fd;
            return State::Held;
        }
        if (fd != -EEXIST) {
            m_systemError = -fd;
            return State::Refused;
        }
        if (!removeIfDead(name))
            return State::Busy;
    }
    return State::Busy;
}

// A file holding who we are, locked before it takes the lock's name: -EEXIST when the name is
// taken, -errno when it cannot be made, else its descriptor.
int LockFile::makeWhole(const QByteArray& name)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    int fd = procFdsReachable() ? ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644) : -1;
    const bool unnamed = fd >= 0;
    QByteArray privateName;
    if (!unnamed) {
        if (procFdsReachable() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return -errno;
        // A file system without unnamed files: a name nobody else uses, gone again at once.
        static std::atomic<int> counter{0};
        privateName = name + ".norva-new-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(++counter);
        fd = ::open(privateName.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
        if (fd < 0)
            return -errno;
    }
    const auto failed = [] { return errno != 0 ? -errno : -EIO; };
    int result = fd;
    errno = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !writeAllToDescriptor(fd, holderText()))
        result = failed();
    else if (unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0)
            result = failed();
    } else if (::link(privateName.constData(), name.constData()) != 0) {
        result = failed();
    }
    if (!privateName.isEmpty())
        ::unlink(privateName.constData());
    if (result < 0)
        ::close(fd);
    return result;
}

// The lock's file, when no live program holds it (its holder died, or a program stopped it
// before it could lock it), is removed: true. False while a holder lives.
bool LockFile::removeIfDead(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;   // let go meanwhile
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Still the file we locked: another program taking it over may have put its own there.
        struct stat locked {}, named {};
        if (::fstat(fd, &locked) == 0 && ::stat(name.constData(), &named) == 0 && locked.st_dev == named.st_dev
            && locked.st_ino == named.st_ino)
            removed = ::unlink(name.constData()) == 0;
        else
            removed = true;   // replaced or gone: try again
    }
    ::close(fd);
    return removed;
}

} // namespace platform
