#include "platform/drive/lockfile.h"

#include "platform/drive/filewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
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

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What stands at a lock's name that is no plain file, as the user is told it.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("something other than a file");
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
    m_refusal.clear();
    const QByteArray name = QFile::encodeName(m_path);
    // Twice: a dead holder's file removed, the lock is taken at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = makeWhole(name);
        if (fd >= 0) {
            m_fd = fd;
            return State::Held;
        }
        if (fd != -EEXIST) {
            refuse(QStringLiteral("the lock file %1 cannot be made: %2").arg(QDir::toNativeSeparators(m_path), systemWords(-fd)),
                   -fd);
            return State::Refused;
        }
        switch (removeIfDead(name)) {
        case Found::Free: continue;
        case Found::Live: return State::Busy;
        case Found::Refused: return State::Refused;
        }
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
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        result = failed();
    } else {
        // Whether the disk takes it or not (full), the lock is the flock's.
        writeAllToDescriptor(fd, holderText());
        errno = 0;
        if (unnamed) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0)
                result = failed();
        } else if (::link(privateName.constData(), name.constData()) != 0) {
            result = failed();
        }
    }
    if (!privateName.isEmpty())
        ::unlink(privateName.constData());
    if (result < 0)
        ::close(fd);
    return result;
}

// The lock's file, when no live program holds it (its holder died, or a program stopped it
// before it could lock it), is removed: Free, as it is when the name was let go meanwhile.
// Live while a holder lives; Refused when what stands at the name is no plain file or cannot
// be opened. Nothing but a plain file is opened, and never so that the open could wait.
LockFile::Found LockFile::removeIfDead(const QByteArray& name)
{
    const QString shown = QDir::toNativeSeparators(m_path);
    struct stat there {};
    if (::lstat(name.constData(), &there) != 0)
        return errno == ENOENT ? Found::Free
                               : refuse(QStringLiteral("the lock file %1 cannot be looked at: %2").arg(shown, systemWords(errno)), errno);
    if (!S_ISREG(there.st_mode))
        return refuse(QStringLiteral("%1 stands at the name of the lock file %2; move it away or delete it")
                          .arg(kindOf(there.st_mode), shown));
    constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(name.constData(), O_RDONLY | kOpenFlags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | kOpenFlags);   // a holder's umask may leave it unreadable
    if (fd < 0) {
        // Let go, or replaced by something else meanwhile (ELOOP: a link): looked at again.
        if (errno == ENOENT || errno == ELOOP)
            return Found::Free;
        return refuse(QStringLiteral("the lock file %1 cannot be opened: %2").arg(shown, systemWords(errno)), errno);
    }
    struct stat locked {};
    Found found = Found::Free;
    if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
        found = Found::Free;   // replaced meanwhile: looked at again
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        found = errno == EWOULDBLOCK
            ? Found::Live
            : refuse(QStringLiteral("the lock file %1 cannot be locked: %2").arg(shown, systemWords(errno)), errno);
    } else {
        // Still the file we locked: another program taking it over may have put its own there.
        struct stat named {};
        if (::lstat(name.constData(), &named) == 0 && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino
            && ::unlink(name.constData()) != 0 && errno != ENOENT)
            found = refuse(QStringLiteral("the lock file %1 cannot be removed: %2").arg(shown, systemWords(errno)), errno);
    }
    ::close(fd);
    return found;
}

LockFile::Found LockFile::refuse(const QString& words, int systemError)
{
    m_refusal = words;
    m_systemError = systemError;
    return Found::Refused;
}

} // namespace platform
