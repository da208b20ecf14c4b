#include "platform/ipc/singlecopyguard.h"

#include "platform/desktop/dialogservice.h"
#include "platform/drive/lockfile.h"
#include "platform/home/programfolder.h"
#include "platform/ipc/ipcfolder.h"
#include "platform/ipc/messageendpoint.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QWidget>

#include <cstdio>

namespace platform {

SingleCopyGuard::SingleCopyGuard(const QString& applicationTitle)
{
    const QString folder = ipcFolder();
    if (folder.isEmpty()) {
        // Without a private folder there is nothing safe to lock; running twice is the lesser harm.
        qWarning() << "single-copy check skipped";
        m_first = true;
        return;
    }
    // One copy per program folder: a copy on another folder is another shop's and runs.
    const QString name =
        ipcFileName(QStringLiteral("PREVINST"), {programFolderKey(), applicationTitle}, QStringLiteral(".lock"));
    m_lock = std::make_unique<LockFile>(QDir(folder).filePath(name));
    const LockFile::State state = m_lock->tryLock(0);
    m_first = state == LockFile::State::Held;
    // Running anyway could put a second copy on the same program folder.
    if (state == LockFile::State::Refused)
        m_refusal = QStringLiteral("whether another copy runs on this program folder cannot be told, as %1")
                        .arg(m_lock->refusal());
}

SingleCopyGuard::~SingleCopyGuard() = default;

bool SingleCopyGuard::toldRefusal(const QString& program) const
{
    if (m_refusal.isEmpty())
        return false;
    const QString text = QStringLiteral("%1 does not start: %2.").arg(program, m_refusal);
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    messageDlg(text, MessageKind::Error, MessageButton::Ok);
    return true;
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
