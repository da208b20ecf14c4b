#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class IniFile;
class LockFile;

// Holds "<ini file>.lock" for a read-modify-write of an INI file that another program writes
// too (the day list "Chronova.Ini"): load the IniFile after taking the lock and save it
// before the lock goes. A lock no live program holds (its holder crashed or was ended, even
// while it was making the lock's file) is taken over at once. Every save of an INI file is made
// under its lock: the one its caller holds in the same thread, or one the save takes.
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
    // Whether an IniFileLock of this thread holds the lock of `iniPath` now. A second
    // IniFileLock of the file is never taken while one is held, in this thread or not.
    static bool heldByThisThread(const QString& iniPath);

private:
    std::unique_ptr<LockFile> m_lock;
    bool m_locked = false;
    QString m_problem;
    QString m_held;   // the INI file as this thread's held locks name it
};

// Loads the INI file `path` after taking its lock (waiting up to `lockWaitMs` for it), lets
// `change` write and saves it before the lock goes, so that no other program's change made
// meanwhile is lost. Throws IniError naming the cause when the lock cannot be taken (held
// elsewhere for its whole wait, no folder, no right to write there), or the file cannot be
// read or saved.
void updateIniFile(const QString& path, const std::function<void(IniFile&)>& change,
                   int lockWaitMs = IniFileLock::kDefaultWaitMs);

} // namespace platform
