#include "platform/ipc/singlecopyguard.h"

#include "platform/desktop/dialogservice.h"
#include "platform/drive/lockfile.h"
#include "platform/home/programfolder.h"
#include "platform/ipc/ipcfolder.h"
#include "platform/ipc/messageendpoint.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QWidget>

#include <cstdio>

namespace platform {

namespace {

constexpr int kAskAgainMs = 200;

// The lock's file of `title` on this program folder, in `folder`, named from `prefix`.
QString lockPath(const QString& folder, const QString& prefix, const QString& title)
{
    return QDir(folder).filePath(ipcFileName(prefix, {programFolderKey(), title}, QStringLiteral(".lock")));
}

QString refusalOf(const LockFile& lock)
{
    return QStringLiteral("whether another copy runs on this program folder cannot be told, as %1").arg(lock.refusal());
}

// Says `text` on the console and, when `inBox`, in a box that waits for the user.
void tell(const QString& text, bool inBox)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    if (inBox)
        messageDlg(text, MessageKind::Error, MessageButton::Ok);
}

QString seconds(int count)
{
    return count == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(count);
}

// " (process 1234)": the holder the lock's file names, for the user to find it; empty when
// the file says nothing readable of it.
QString holderNamedIn(const QString& lock)
{
    QFile file(lock);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool number = false;
    const qint64 process = file.readLine(32).trimmed().toLongLong(&number);
    return number && process > 0 ? QStringLiteral(" (process %1)").arg(process) : QString();
}

} // namespace

SingleCopyGuard::SingleCopyGuard(const QString& applicationTitle) : m_title(applicationTitle)
{
    const QString folder = ipcFolder();
    if (folder.isEmpty()) {
        // Without a private folder there is nothing safe to lock; running twice is the lesser harm.
        qWarning() << "single-copy check skipped";
        m_first = true;
        return;
    }
    // One copy per program folder: a copy on another folder is another shop's and runs.
    m_lock = std::make_unique<LockFile>(lockPath(folder, QStringLiteral("PREVINST"), applicationTitle));
    const LockFile::State state = m_lock->tryLock(0);
    m_first = state == LockFile::State::Held;
    // Running anyway could put a second copy on the same program folder.
    if (state == LockFile::State::Refused)
        m_refusal = refusalOf(*m_lock);
}

SingleCopyGuard::~SingleCopyGuard() = default;

bool SingleCopyGuard::toldRefusal(const QString& program) const
{
    if (m_refusal.isEmpty())
        return false;
    tell(QStringLiteral("%1 does not start: %2.").arg(program, m_refusal), true);
    return true;
}

std::optional<int> SingleCopyGuard::handOver(const QString& program, const WindowId& window, int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (activateFirstCopy(window)) {
            tell(QStringLiteral("%1 is already running on this program folder: its window was brought to the front.")
                     .arg(program),
                 false);
            return 0;
        }
        // A first copy that was ending (its window gone, the lock not yet let go) leaves the
        // program to this one.
        switch (m_lock ? m_lock->tryLock(0) : LockFile::State::Busy) {
        case LockFile::State::Held: m_first = true; return std::nullopt;
        case LockFile::State::Refused:
            m_refusal = refusalOf(*m_lock);
            toldRefusal(program);
            return 1;
        case LockFile::State::Busy: break;
        }
        if (waited.elapsed() >= waitMs)
            break;
        QThread::msleep(kAskAgainMs);
    }
    tellSilentFirstCopy(program, waitMs);
    return 1;
}

void SingleCopyGuard::tellSilentFirstCopy(const QString& program, int waitedMs) const
{
    const QString text =
        QStringLiteral("%1 is already running on this program folder, but its window has not answered for %2; "
                       "this copy ends. If no window of %1 comes up, the running copy%3 may have stopped responding: "
                       "end it, then start %1 again.")
            .arg(program)
            .arg(seconds((waitedMs + 999) / 1000))
            .arg(m_lock ? holderNamedIn(m_lock->path()) : QString());
    // Copies started one after another (the scheduler starts norvapoll again when it does not
    // answer) put up one box, not a pile of them.
    const QString folder = ipcFolder();
    LockFile telling(lockPath(folder, QStringLiteral("NOANSWER"), m_title));
    tell(text, !folder.isEmpty() && telling.tryLock(0) == LockFile::State::Held);
}

bool SingleCopyGuard::activateFirstCopy(const WindowId& window)
{
    return MessageEndpoint::post(window, kActivateMessage);
}

void SingleCopyGuard::bringToFront(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->show();
        window->raise();
    }
    window->activateWindow();
    QWidget* popup = QApplication::activeModalWidget();
    if (popup && popup != window && popup->isVisible() && popup->isEnabled()) {
        popup->raise();
        popup->activateWindow();
    }
}

} // namespace platform
