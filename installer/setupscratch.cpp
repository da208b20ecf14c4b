#include "installer/setupscratch.h"

#include "platform/home/programfolder.h"
#include "platform/ipc/ipcfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace installer {

namespace {

QString besideFolder(const QString& folder, const char* suffix)
{
    const QFileInfo info(QDir::cleanPath(folder));
    return info.path() + QStringLiteral("/.") + info.fileName() + QLatin1String(suffix);
}

void removeScratch(const QString& folder)
{
    // removeRecursively takes links away without following them.
    if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
        QDir(folder).removeRecursively();
}

// `folder` as the disk knows it once it is made: the part that is there with its links
// followed, and the rest as spelt. The same for two setups while one makes the folders.
QString folderKey(const QString& folder)
{
    QString rest;
    QFileInfo up(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!up.exists() && up.path() != up.filePath()) {
        rest.prepend(QLatin1Char('/') + up.fileName());
        up.setFile(up.path());
    }
    return QDir::cleanPath(platform::realPath(up.filePath()) + rest);
}

} // namespace

InstallFolderLock::InstallFolderLock(const QString& installFolder)
{
    const QString locks = platform::ipcFolder();
    // Without a private folder (or where the lock cannot be made there) there is nothing safe
    // to lock: two setups at once are the lesser harm than none at all.
    if (locks.isEmpty())
        return;
    const QString name = platform::ipcFileName(QStringLiteral("setup"), {folderKey(installFolder)}, QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(QDir(locks).filePath(name));
    // Held however long the copy takes: only a holder that is gone leaves it to the next.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0) && m_lock->error() == QLockFile::LockFailedError)
        m_problem = QStringLiteral("Another setup or uninstall is working on \"%1\" right now. Wait until it has "
                                   "ended, then try again.")
                        .arg(installFolder);
}

InstallFolderLock::~InstallFolderLock() = default;

QString scratchFolderFor(const QString& folder)
{
    return besideFolder(folder, ".setup-new");
}

QString setAsideFolderFor(const QString& folder)
{
    return besideFolder(folder, ".setup-old");
}

QString stoppedUninstallListFor(const QString& folder)
{
    return besideFolder(folder, ".uninstall-left");
}

void recoverStoppedSetup(const QString& installFolder)
{
    const QString setAside = setAsideFolderFor(installFolder);
    if (QFileInfo(setAside).isDir() && !QFileInfo(setAside).isSymLink()) {
        if (!QFileInfo::exists(installFolder))
            QDir().rename(setAside, installFolder);
        else
            removeScratch(setAside);
    }
    removeScratch(scratchFolderFor(installFolder));
    // A new chain of folders is made aside of the topmost one missing.
    for (QFileInfo up(QDir::cleanPath(installFolder)); !up.exists() && up.path() != up.filePath(); up.setFile(up.path()))
        removeScratch(scratchFolderFor(up.filePath()));
}

} // namespace installer
