#include "platform/ini/inifilelock.h"

#include <QLockFile>

namespace platform {

IniFileLock::IniFileLock(const QString& iniPath, int waitMs)
    : m_lock(std::make_unique<QLockFile>(lockPath(iniPath)))
{
    m_locked = m_lock->tryLock(waitMs);
}

IniFileLock::~IniFileLock() = default;   // QLockFile unlocks when it goes

} // namespace platform
