#pragma once
// A lock file that only a live holder keeps: the program holding it keeps it open under an
// exclusive flock() for as long as it holds it, so the system lets the lock go the moment
// the holder dies, whatever the file still holds. The file takes its name only once it is
// whole and locked (made unnamed or under a private name, then linked to the lock's name),
// so nobody ever meets a lock file that is empty or half-written because its maker was
// stopped; one such file left by another program, or one whose holder died, is taken over.
//
// Taking one over removes it under its own flock and only while the name still is that file,
// so two programs taking over the same dead lock never remove the live lock the other made
// meanwhile: at no moment do two live holders both hold it.

#include <QString>

namespace platform {

class LockFile {
public:
    enum class State { Held, Busy, Refused };

    explicit LockFile(QString path) : m_path(std::move(path)) {}
    ~LockFile() { unlock(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Tries for up to `waitMs`: Held, Busy (a live holder kept it the whole time) or Refused
    // (the file cannot be made: see systemError()).
    State tryLock(int waitMs);
    bool isHeld() const { return m_fd >= 0; }
    void unlock();
    // The system's error that refused the lock (errno), 0 when none.
    int systemError() const { return m_systemError; }
    const QString& path() const { return m_path; }

private:
    State tryOnce();
    int makeWhole(const QByteArray& name);
    bool removeIfDead(const QByteArray& name);

    QString m_path;
    int m_fd = -1;
    int m_systemError = 0;
};

} // namespace platform
