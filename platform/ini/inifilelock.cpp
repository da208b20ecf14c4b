#include "platform/ini/inifilelock.h"

#include "platform/drive/lockfile.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// Why a lock that nobody holds could not be taken.
QString refusal(const QString& iniPath, const LockFile& lock)
{
    const QString folder = QFileInfo(iniPath).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("%1 cannot be written: its folder %2 does not exist")
            .arg(QDir::toNativeSeparators(iniPath), QDir::toNativeSeparators(folder));
    return QStringLiteral("%1 cannot be locked for writing: %2").arg(QDir::toNativeSeparators(iniPath), lock.refusal());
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
        m_problem = refusal(iniPath, *m_lock);
}

IniFileLock::~IniFileLock() = default;   // the lock goes with its file

} // namespace platform
