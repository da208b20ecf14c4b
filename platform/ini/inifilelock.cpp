/*
 * Ties a lock file beside an INI file to a per-thread set of locked paths. The constructor tries
 * the lock, then records either the path or a problem text; the destructor takes the path out
 * again. updateIniFile runs load, change and save within one such lock.
 */
#include "platform/ini/inifilelock.h"

#include "platform/drive/lockfile.h"
#include "platform/ini/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace platform {

namespace {

// The INI files whose locks this thread holds, as absolute paths.
thread_local QSet<QString> t_held;

// Makes "/a/../b.ini" and "/b.ini" one key; links are not resolved, so a link and its target
// differ.
QString heldKey(const QString& iniPath)
{
    return QDir::cleanPath(QFileInfo(iniPath).absoluteFilePath());
}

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
    if (m_locked) {
        // Kept because a relative path would give another key after a change of working directory.
        m_held = heldKey(iniPath);
        t_held.insert(m_held);
    }
    if (state == LockFile::State::Busy)
        m_problem = QStringLiteral("%1 is kept locked by another program").arg(QDir::toNativeSeparators(iniPath));
    else if (state == LockFile::State::Refused)
        m_problem = refusal(iniPath, *m_lock);
}

// The lock goes with its file.
IniFileLock::~IniFileLock()
{
    // The set is per thread, so the lock must be destroyed in the thread that made it.
    if (m_locked)
        t_held.remove(m_held);
}

bool IniFileLock::heldByThisThread(const QString& iniPath)
{
    return t_held.contains(heldKey(iniPath));
}

void updateIniFile(const QString& path, const std::function<void(IniFile&)>& change, int lockWaitMs)
{
    const IniFileLock lock(path, lockWaitMs);
    if (!lock.locked())
        throw IniError(lock.problem());
    // Declared after the lock and so destroyed before it: if `change` throws, a save by the
    // destructor still runs locked.
    IniFile ini(path);
    change(ini);
    ini.save();
}

} // namespace platform
