#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace platform {

// Holds "<ini file>.lock" for a read-modify-write of an INI file that another program writes
// too (the day list "Chronova.Ini"): load the IniFile after taking the lock and save it
// before the lock goes. A lock left behind by a crashed program is taken over.
class IniFileLock {
public:
    static constexpr int kDefaultWaitMs = 5000;

    explicit IniFileLock(const QString& iniPath, int waitMs = kDefaultWaitMs);
    ~IniFileLock();
    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

    // False when the other program kept the file locked for the whole wait.
    bool locked() const { return m_locked; }

    static QString lockPath(const QString& iniPath) { return iniPath + QStringLiteral(".lock"); }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
};

} // namespace platform
