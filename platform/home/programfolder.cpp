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
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : canonical;
}

} // namespace platform
