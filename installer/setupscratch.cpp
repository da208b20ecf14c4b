#include "installer/setupscratch.h"

#include <QDir>
#include <QFileInfo>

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

} // namespace

QString scratchFolderFor(const QString& folder)
{
    return besideFolder(folder, ".setup-new");
}

QString setAsideFolderFor(const QString& folder)
{
    return besideFolder(folder, ".setup-old");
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
