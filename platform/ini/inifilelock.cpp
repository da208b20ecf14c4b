#include "platform/ini/inifilelock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Why a lock that nobody holds could not be taken: QLockFile says only "permission" or
// "unknown", the system's error of its open() says what.
QString refusal(const QString& iniPath, QLockFile::LockError error, int systemError)
{
    const QString folder = QFileInfo(iniPath).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("%1 cannot be written: its folder %2 does not exist")
            .arg(QDir::toNativeSeparators(iniPath), QDir::toNativeSeparators(folder));
    QString reason;
    if (systemError != 0)
        reason = QString::fromLocal8Bit(std::strerror(systemError));
    else if (error == QLockFile::PermissionError)
        reason = QStringLiteral("no right to write in its folder");
    else
        reason = QStringLiteral("the lock file %1 cannot be made").arg(QDir::toNativeSeparators(IniFileLock::lockPath(iniPath)));
    return QStringLiteral("%1 cannot be locked for writing: %2").arg(QDir::toNativeSeparators(iniPath), reason);
}

} // namespace

IniFileLock::IniFileLock(const QString& iniPath, int waitMs)
    : m_lock(std::make_unique<QLockFile>(lockPath(iniPath)))
{
    errno = 0;
    m_locked = m_lock->tryLock(waitMs);
    const int systemError = errno;   // of the lock file's open(), before anything else runs
    if (m_locked)
        return;
    if (m_lock->error() == QLockFile::LockFailedError)
        m_problem = QStringLiteral("%1 is kept locked by another program").arg(QDir::toNativeSeparators(iniPath));
    else
        m_problem = refusal(iniPath, m_lock->error(), systemError);
}

IniFileLock::~IniFileLock() = default;   // QLockFile unlocks when it goes

} // namespace platform
