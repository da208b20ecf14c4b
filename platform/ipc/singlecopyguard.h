#pragma once
// Only one copy of a program runs on a program folder. The first copy holds a lock file named
// after the program folder and the application's title; a later copy on the same folder finds
// the lock taken, asks the first copy's main window to come to the front (a window message)
// and ends once that window answers that it came. A first copy still starting (its window not
// yet made) is given a while to answer; one that never answers (stopped, hung) is told in a
// box, or only on the console to a copy the scheduler started, for whom nobody may be at the
// PC. A lock left by a copy that crashed or was ended, even while it made the lock, is taken
// over at once. A lock that can be neither taken nor found held (something else at its name, a folder that refuses it) lets no copy run:
// refusal() says why, for the program to tell the user.

#include "platform/ipc/windowmessage.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

class LockFile;

class SingleCopyGuard {
public:
    // Private message number that asks a main window to come to the front; wParam is the
    // process id of the copy that asks, whose answer window (answerWindow) the main window
    // then tells that it came, with kCameForwardMessage.
    static constexpr quint32 kActivateMessage = kWmUser + 99;
    static constexpr quint32 kCameForwardMessage = kWmUser + 98;
    // Where the copy of process `processId` waits for that answer.
    static WindowId answerWindow(qint64 processId);

    // Who started a copy: the user, who reads a box, or the scheduler (at night too), for
    // whom nobody may be at the PC.
    enum class StartedBy { User, Scheduler };

    // Tries the lock at once; it is held for the life of the object.
    explicit SingleCopyGuard(const QString& applicationTitle);
    ~SingleCopyGuard();
    SingleCopyGuard(const SingleCopyGuard&) = delete;
    SingleCopyGuard& operator=(const SingleCopyGuard&) = delete;

    bool isFirstCopy() const { return m_first; }
    // Empty unless the lock was refused: then why, naming the lock's file and what stands in
    // its way, as the end of a sentence ("norvapoll does not start: <refusal>."). This copy
    // is not the first either.
    const QString& refusal() const { return m_refusal; }
    // When the lock was refused, says so ("<program> does not start: <refusal>.") on the
    // console and in a box of the dialog service, and is true: the program then ends.
    bool toldRefusal(const QString& program) const;

    // How long a copy that found the lock taken asks the first copy's window again while it
    // does not answer: a first copy just started has no window yet.
    static constexpr int kFirstCopyWaitMs = 10000;

    // What a copy that found the lock taken does, as `program` (its name for the user): asks
    // the first copy's main window `window` to come to the front (again and again while no
    // window takes the request: a first copy just started has none yet), and waits for its
    // answer that it came, for up to `waitMs`. A request the window's socket took is no
    // answer: the system takes it for a stopped or hung program all the same. A first copy
    // that ends meanwhile leaves the lock to this one, which is the first copy then and runs:
    // nullopt. Otherwise this copy is to end with the exit code given (0: the first copy's
    // window answered that it came forward, 1: it did not answer), having said why on the
    // console; a first copy that did not answer is told to the user in a box too, waiting for
    // him, unless the scheduler started this copy. One such box at a time: a copy meeting the
    // same silent first copy while another copy's box tells it says it on the console only.
    std::optional<int> handOver(const QString& program, const WindowId& window, StartedBy startedBy = StartedBy::User,
                                int waitMs = kFirstCopyWaitMs);

    // Asks the first copy's main window `window` to come to the front and to answer this
    // process's answerWindow. True when the window's socket took the request, which says
    // nothing of whether the window came; false when no window of that name is found.
    static bool activateFirstCopy(const WindowId& window);
    // What a main window does on that message: restored when minimised, otherwise brought to
    // the front; then its open modal dialog, if any, is put on top of it.
    static void bringToFront(QWidget* window);
    // What a main window does on the request `message` of a later copy: comes to the front
    // (bringToFront), then tells the copy that asked that it came.
    static void comeForward(QWidget* window, const WindowMessage& message);
    // The answer alone, for a window that has no widget to show (the test peers).
    static void answerCameForward(const WindowMessage& message);

private:
    void tellSilentFirstCopy(const QString& program, int waitedMs, StartedBy startedBy) const;

    QString m_title;
    std::unique_ptr<LockFile> m_lock;
    bool m_first = false;
    QString m_refusal;
};

} // namespace platform
