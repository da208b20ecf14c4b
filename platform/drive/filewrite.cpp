/*
 * Replaces a file's content by way of a temporary in the same folder, and words each failure by
 * its cause. writeThroughTemporary() clears what stands at the temporary's name, fills a new file
 * there with writeAll(), sets its rights, syncs it and renames it over the path. Removal and the
 * question asked beforehand share unremovable(), so both give the same words. Much of the cause
 * travels in errno, which has to be read before another system call changes it.
 */
#include "platform/drive/filewrite.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

QString failureReason(const QFileDevice& file)
{
    // Qt keeps "Unknown error" when the system call itself did not fail (a short count).
    if (file.error() != QFileDevice::NoError && file.error() != QFileDevice::UnspecifiedError
        && file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    // Means something only if errno was cleared before the operation, or the system call itself
    // failed.
    if (errno != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QStringLiteral("the disk took only part of the data");
}

bool makeFolder(const QString& folder, QString* error)
{
    std::error_code code;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), code);
    // The returned bool is no guide: it is false too when the folder already exists.
    if (!code)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(code.message());
    return false;
}

bool writeAllToDescriptor(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // If 4 of 10 bytes are taken, the next turn offers the 6 from offset 4.
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A count of 0 sets no errno, yet callers look there for the cause.
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool writeAll(QFileDevice& file, QByteArrayView bytes, QString* error)
{
    Q_ASSERT(file.openMode().testFlag(QIODevice::Unbuffered));
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Keeps failureReason() from reporting an older call's error after a short count.
        errno = 0;
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            if (error)
                *error = failureReason(file);
            return false;
        }
        done += written;
    }
    return true;
}

QString temporaryBeside(const QString& path)
{
    // "/data/a.ini" gives "/data/.a.ini.norva-new", and a bare "a.ini" gives "./.a.ini.norva-new".
    // Staying in the same folder lets rename() replace the path in one step.
    const QFileInfo info(path);
    const QString name = info.fileName();
    return info.path() + QLatin1Char('/') + (name.startsWith(QLatin1Char('.')) ? name : QLatin1Char('.') + name)
        + QStringLiteral(".norva-new");
}

namespace {

QString standsInTheWay(const QString& path, const QString& what)
{
    // One arg() call fills all three places, so a "%2" within a file name stays as it is.
    return QStringLiteral("\"%1\" stands where \"%2\" is written before it takes its name (%3). Only a write "
                          "stopped before its end leaves something there: move it elsewhere or delete it, then try "
                          "again.")
        .arg(temporaryBeside(path), path, what);
}

QString cannotRemove(int error)
{
    return QStringLiteral("it cannot be removed: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// What stands at the temporary of `path` that unlink() cannot take: a folder, or a file in a
// folder that does not let us remove it (not ours to write, or sticky and the file another user's).
QString unremovable(const QString& path)
{
    const QString temporary = temporaryBeside(path);
    const QByteArray name = QFile::encodeName(temporary);
    struct stat there {};
    if (::lstat(name.constData(), &there) != 0)
        return {};
    if (S_ISDIR(there.st_mode))
        return standsInTheWay(path, QStringLiteral("a folder"));
    const QByteArray folder = QFile::encodeName(QFileInfo(temporary).absolutePath());
    struct stat holder {};
    // Removing a name takes write and search rights on the folder, not on the file.
    if (::access(folder.constData(), W_OK | X_OK) != 0 || ::stat(folder.constData(), &holder) != 0)
        return standsInTheWay(path, cannotRemove(errno));
    // In a sticky folder the folder's owner may remove others' files as well, so both owners are
    // compared.
    if ((holder.st_mode & S_ISVTX) && there.st_uid != ::getuid() && holder.st_uid != ::getuid())
        return standsInTheWay(path, cannotRemove(EPERM));
    return {};
}

} // namespace

QString temporaryInTheWay(const QString& path)
{
    return unremovable(path);
}

bool removeTemporaryBeside(const QString& path, QString* why)
{
    const QString temporary = temporaryBeside(path);
    const QByteArray name = QFile::encodeName(temporary);
    struct stat there {};
    if (::lstat(name.constData(), &there) != 0 || (!S_ISDIR(there.st_mode) && ::unlink(name.constData()) == 0))
        return true;
    // Saved first, as the calls in unremovable() may overwrite errno.
    const int unlinkError = errno;
    QString cause = unremovable(path);
    // Covers causes unremovable() does not know. If the name is gone by now, the cause stays empty
    // and the result is true.
    if (cause.isEmpty() && ::lstat(name.constData(), &there) == 0)
        cause = standsInTheWay(path, cannotRemove(unlinkError));
    if (why)
        *why = cause;
    return cause.isEmpty();
}

bool writeThroughTemporary(const QString& path, QByteArrayView bytes, QFileDevice::Permissions rights, QString* error,
                           const std::function<void()>& whole)
{
    const QString temporary = temporaryBeside(path);
    const auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QString inTheWay;
    if (!removeTemporaryBeside(path, &inTheWay))
        return failed(inTheWay);
    QFile file(temporary);
    // NewOnly fails if anything took the name since the removal.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failed(failureReason(file));
    QString why;
    // Rights and sync come before the rename, so the path never names a file with other rights or
    // with data not yet synced.
    if (!writeAll(file, bytes, &why) || !file.setPermissions(rights) || ::fsync(file.handle()) != 0) {
        // Still empty when setPermissions() or fsync() failed, as writeAll() gives its own reason.
        if (why.isEmpty())
            why = failureReason(file);
        file.close();
        QFile::remove(temporary);
        return failed(why);
    }
    file.close();
    if (whole)
        whole();
    // QFile::rename() would refuse an existing target; this one replaces it. On failure the old
    // file keeps its name and content.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return failed(why);
    }
    return true;
}

}  // namespace platform
