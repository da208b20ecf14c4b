#pragma once
// A lock file that only a live holder keeps: the program holding it keeps it open under an
// exclusive flock() for as long as it holds it, so the system lets the lock go the moment
// the holder dies, whatever the file still holds. The file takes its name only once it is
// locked (made unnamed or under a private name, then linked to the lock's name), so nobody
// ever meets a lock file that is not locked because its maker was stopped; one such file left
// by another program, or one whose holder died, is taken over.
//
// What the file says of its holder (its process, program and machine) is for whoever looks at
// it; the flock() alone decides. A disk too full to take that text leaves the file empty, and
// the lock is held all the same.
//
// Taking one over removes it under its own flock and only while the name still is that file,
// so two programs taking over the same dead lock never remove the live lock the other made
// meanwhile: at no moment do two live holders both hold it.
//
// Only a plain file is ever taken for a lock file. Anything else at the lock's name (a folder,
// a named pipe, a device, a socket, a link to anything) is never opened, so nothing there can
// keep the program waiting, and the lock is refused at once, naming it; so is a file this
// user may not open.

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
    // (at once: see refusal()).
    State tryLock(int waitMs);
    bool isHeld() const { return m_fd >= 0; }
    void unlock();
    // The system's error that refused the lock (errno), 0 when none.
    int systemError() const { return m_systemError; }
    // Why the last try was refused, in words that name the lock's file: the system's reason
    // it cannot be made or opened, or what stands at its name instead. Empty unless refused.
    const QString& refusal() const { return m_refusal; }
    const QString& path() const { return m_path; }

private:
    enum class Found { Free, Live, Refused };

    State tryOnce();
    int makeWhole(const QByteArray& name);
    Found removeIfDead(const QByteArray& name);
    Found refuse(const QString& words, int systemError = 0);

    QString m_path;
    int m_fd = -1;
    int m_systemError = 0;
    QString m_refusal;
};

} // namespace platform
