/*
 * Every lookup asks the disk and the environment anew, with no result stored here. The template
 * and table lookups both go through shippedFile, which takes the program folder's copy if it is a
 * file and otherwise builds a path under installFolder.
 */
#include "engine/shippedfiles.h"

#include "engine/folders.h"
#include "platform/table/tablefiles.h"

#include <QDir>
#include <QFileInfo>

#ifndef NORVAPOLL_SHARE_FROM_BIN
#define NORVAPOLL_SHARE_FROM_BIN "../share/norvapoll"
#endif

QString installFolder()
{
    const QString named = qEnvironmentVariable("NORVAPOLL_SHARE_DIR");
    return named.isEmpty() ? installFolderOf(executableFolder()) : QDir(named).absolutePath();
}

QString installFolderOf(const QString& executableFolder)
{
    // Installed, the files lie in the share folder beside "bin"; a build tree has none and
    // keeps them beside the executable.
    const QString executable = QDir(executableFolder).absolutePath();
    // cleanPath folds the "..": with the default, "/opt/bin" gives "/opt/share/norvapoll", so
    // callers get a path without a detour through "bin".
    const QString share = QDir::cleanPath(executable + QLatin1Char('/') + QStringLiteral(NORVAPOLL_SHARE_FROM_BIN));
    return QFileInfo(share).isDir() ? share : executable;
}

QString shippedFile(const QString& relative)
{
    const QString own = QDir(exeFolder()).filePath(relative);
    if (QFileInfo(own).isFile())
        return own;
    return QDir(installFolder()).filePath(relative);
}

QString shippedTemplate(const QString& name)
{
    return shippedFile(QStringLiteral("Templates/") + name);
}

QString shippedTableFolder(const QString& name)
{
    // The ".dat" file alone decides which folder is returned.
    return QFileInfo(shippedFile(platform::tablefiles::logicalName(name) + QStringLiteral(".dat"))).absolutePath();
}
