#include "platform/home/programfolder.h"

#include "platform/drive/filewrite.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString suiteDataFolder()
{
    // The generic location, not the per-application one: that would differ between
    // norvapoll and Chronova.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .absoluteFilePath(QStringLiteral("norva"));
}

QString programFolder()
{
    const QString home = qEnvironmentVariable("NORVAPOLL_HOME");
    // QDir::absolutePath drops any trailing separator.
    return home.isEmpty() ? suiteDataFolder() : QDir(home).absolutePath();
}

bool makeProgramFolder(QString* error)
{
    return makeFolder(programFolder(), error);
}

QString programFolderKey()
{
    return realPath(programFolder());
}

QString realPath(const QString& path)
{
    if (const QString canonical = QFileInfo(path).canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    // Not there (yet, or any more): the folders of it that are there are taken as the disk
    // takes them, one after the other (a link followed, ".." the folder above where the link
    // leads), and what follows the first part missing as it is spelt.
    QString current = QDir::isAbsolutePath(path) ? QStringLiteral("/") : QDir::currentPath();
    bool onDisk = true;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        const QString next = current.endsWith(QLatin1Char('/')) ? current + part : current + QLatin1Char('/') + part;
        const QString known = onDisk ? QFileInfo(next).canonicalFilePath() : QString();
        onDisk = !known.isEmpty();
        current = onDisk ? known : next;
    }
    return QDir::cleanPath(current);
}

} // namespace platform
