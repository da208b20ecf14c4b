#pragma once
#include <QString>
#include <memory>

namespace platform {

class LockFile;

// Holds "<ini file>.lock" for a read-modify-write of an INI file that another program writes
// too (the day list "Chronova.Ini"): load the IniFile after taking the lock and save it
// before the lock goes. A lock no live program holds (its holder crashed or was ended, even
// while it was making the lock's file) is taken over at once.
class IniFileLock {
public:
    static constexpr int kDefaultWaitMs = 5000;

    explicit IniFileLock(const QString& iniPath, int waitMs = kDefaultWaitMs);
    ~IniFileLock();
    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

    // False when the lock could not be taken: see problem() for why.
    bool locked() const { return m_locked; }
    // Empty when locked; otherwise why not, naming the INI file: another program kept it
    // locked for the whole wait, its folder does not exist, the system refused the lock file
    // (its words: "Permission denied", "Read-only file system"), or something else stands at
    // the lock file's name (a folder, a named pipe), which is said at once, without the wait.
    const QString& problem() const { return m_problem; }

    static QString lockPath(const QString& iniPath) { return iniPath + QStringLiteral(".lock"); }

private:
    std::unique_ptr<LockFile> m_lock;
    bool m_locked = false;
    QString m_problem;
};

} // namespace platform
