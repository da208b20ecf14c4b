#include "scheduler/autostart.h"

#include "platform/desktop/desktopentry.h"
#include "platform/desktop/entrywrite.h"
#include "platform/home/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

QString AutostartEntryPath(const QString& folder)
{
    const QString own = platform::realPath(folder);
    if (own == platform::realPath(platform::suiteDataFolder()))
        return platform::userAutostartFolder() + QStringLiteral("/vantrel-chronova.desktop");
    const QByteArray hash = QCryptographicHash::hash(own.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return platform::userAutostartFolder() + QStringLiteral("/vantrel-chronova-") + QString::fromLatin1(hash)
        + QStringLiteral(".desktop");
}

bool EnsureStartupShortcut(const QString& program, const QString& folder, QString& message)
{
    if (!QDir().mkpath(platform::userAutostartFolder())) {
        message = QStringLiteral("Non-standard configuration.  Please place chronova.exe in the startup folder.");
        return false;
    }
    const QFileInfo exe(program);
    // The program folder goes in the command: the log-on session knows no NORVAPOLL_HOME.
    const QString exec = platform::desktopExecValue(
        {QStringLiteral("/usr/bin/env"), QStringLiteral("NORVAPOLL_HOME=") + platform::realPath(folder), exe.absoluteFilePath()});
    // TryExec: once the program is removed (a package removed by the administrator, whose
    // removal never reaches the users' own folders) the desktop skips the entry.
    const QByteArray text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Vantrel Chronova\nTryExec=%1\nExec=%2\n"
                                           "Path=%3\nTerminal=false\n")
                                .arg(platform::desktopEntryValue(exe.absoluteFilePath()), exec,
                                     platform::desktopEntryValue(exe.absolutePath()))
                                .toUtf8();
    const QString path = AutostartEntryPath(folder);
    platform::removeStoppedEntryWrites(path);
    // Written only when it changes: every start would otherwise rewrite it, and a log-out in
    // the middle would leave its temporary.
    QFile entry(path);
    if (entry.open(QIODevice::ReadOnly) && entry.readAll() == text)
        return true;
    entry.close();
    platform::writeEntryWhole(path, text, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther,
                              nullptr);
    return true;
}

void DeleteStartupShortcut(const QString& folder)
{
    platform::removeStoppedEntryWrites(AutostartEntryPath(folder));
    QFile::remove(AutostartEntryPath(folder));
}
