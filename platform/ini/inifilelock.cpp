#include "platform/ini/inifilelock.h"

#include "platform/drive/lockfile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Why a lock that nobody holds could not be taken, in the system's words.
QString refusal(const QString& iniPath, int systemError)
{
    const QString folder = QFileInfo(iniPath).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("%1 cannot be written: its folder %2 does not exist")
            .arg(QDir::toNativeSeparators(iniPath), QDir::toNativeSeparators(folder));
    QString reason;
    if (systemError != 0)
        reason = QString::fromLocal8Bit(std::strerror(systemError));
    else
        reason = QStringLiteral("the lock file %1 cannot be made").arg(QDir::toNativeSeparators(IniFileLock::lockPath(iniPath)));
    return QStringLiteral("%1 cannot be locked for writing: %2").arg(QDir::toNativeSeparators(iniPath), reason);
}

} // namespace

IniFileLock::IniFileLock(const QString& iniPath, int waitMs)
    : m_lock(std::make_unique<LockFile>(lockPath(iniPath)))
{
    const LockFile::State state = m_lock->tryLock(waitMs);
    m_locked = state == LockFile::State::Held;
    if (state == LockFile::State::Busy)
        m_problem = QStringLiteral("%1 is kept locked by another program").arg(QDir::toNativeSeparators(iniPath));
    else if (state == LockFile::State::Refused)
        m_problem = refusal(iniPath, m_lock->systemError());
}

IniFileLock::~IniFileLock() = default;   // the lock goes with its file

} // namespace platform
