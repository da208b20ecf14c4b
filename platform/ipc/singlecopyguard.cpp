#include "platform/ipc/singlecopyguard.h"

#include "platform/desktop/dialogservice.h"
#include "platform/drive/lockfile.h"
#include "platform/home/programfolder.h"
#include "platform/ipc/ipcfolder.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/windowmessageevent.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

// Where a later copy waits for the first copy's answer that its window came forward.
class AnswerWindow final : public QObject {
public:
    bool answered() const { return m_answered; }
    // Serves the events until the answer comes, for up to `ms`.
    void waitForAnswer(int ms)
    {
        if (m_answered)
            return;
        QEventLoop loop;
        m_waiting = &loop;
        QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
        loop.exec();
        m_waiting = nullptr;
    }
    bool event(QEvent* e) override
    {
        if (e->type() != WindowMessageEvent::eventType())
            return QObject::event(e);
        if (static_cast<WindowMessageEvent*>(e)->message().message == SingleCopyGuard::kCameForwardMessage) {
            m_answered = true;
            if (m_waiting)
                m_waiting->quit();
        }
        return true;
    }

private:
    bool m_answered = false;
    QEventLoop* m_waiting = nullptr;
};

} // namespace

WindowId SingleCopyGuard::answerWindow(qint64 processId)
{
    return WindowId{QStringLiteral("NorvaSecondCopy"), QString::number(processId)};
}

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

std::optional<int> SingleCopyGuard::handOver(const QString& program, const WindowId& window, StartedBy startedBy,
                                             int waitMs)
{
    AnswerWindow answer;
    new MessageEndpoint(answerWindow(QCoreApplication::applicationPid()), &answer);
    QElapsedTimer waited;
    waited.start();
    bool asked = false;
    for (;;) {
        // Asked once its window took the request: a stopped first copy finds them all when it
        // goes on, and would come forward once for each.
        if (!asked)
            asked = activateFirstCopy(window);
        answer.waitForAnswer(int(std::min<qint64>(kAskAgainMs, waitMs - waited.elapsed())));
        if (answer.answered()) {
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
    }
    tellSilentFirstCopy(program, waitMs, startedBy);
    return 1;
}

void SingleCopyGuard::tellSilentFirstCopy(const QString& program, int waitedMs, StartedBy startedBy) const
{
    const QString text =
        QStringLiteral("%1 is already running on this program folder, but its window has not answered for %2; "
                       "this copy ends. If no window of %1 comes up, the running copy%3 may have stopped responding: "
                       "end it, then start %1 again.")
            .arg(program)
            .arg(seconds((waitedMs + 999) / 1000))
            .arg(m_lock ? holderNamedIn(m_lock->path()) : QString());
    // The scheduler starts norvapoll at night too: a box would wait for nobody, and the
    // scheduler says itself that norvapoll did not answer.
    if (startedBy == StartedBy::Scheduler)
        return tell(text, false);
    // Copies started one after another put up one box, not a pile of them.
    const QString folder = ipcFolder();
    LockFile telling(lockPath(folder, QStringLiteral("NOANSWER"), m_title));
    tell(text, !folder.isEmpty() && telling.tryLock(0) == LockFile::State::Held);
}

bool SingleCopyGuard::activateFirstCopy(const WindowId& window)
{
    return MessageEndpoint::post(window, kActivateMessage, QCoreApplication::applicationPid());
}

void SingleCopyGuard::comeForward(QWidget* window, const WindowMessage& message)
{
    bringToFront(window);
    answerCameForward(message);
}

void SingleCopyGuard::answerCameForward(const WindowMessage& message)
{
    // A request without a copy to answer (posted by hand) only brings the window forward.
    if (message.wParam > 0)
        MessageEndpoint::post(answerWindow(message.wParam), kCameForwardMessage);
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
