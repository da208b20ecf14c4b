#include "platform/desktop/schedulerentry.h"

#include "platform/desktop/desktopentry.h"
#include "platform/desktop/entrywrite.h"
#include "platform/home/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

const QString kHomeVariable = QStringLiteral("NORVAPOLL_HOME=");

// The entry as the scheduler wrote it before its last line recorded that it did.
QByteArray unmarkedText(const QString& program, const QString& folder)
{
    // The program folder goes in the command: the log-on session knows no NORVAPOLL_HOME.
    const QString exec = desktopExecValue({QStringLiteral("/usr/bin/env"), kHomeVariable + folder, program});
    // TryExec: once the program is removed (a package removed by the administrator, whose
    // removal never reaches the users' own folders) the desktop skips the entry.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Vantrel Chronova\nTryExec=%1\nExec=%2\nPath=%3\n"
                          "Terminal=false\n")
        .arg(desktopEntryValue(program), exec, desktopEntryValue(QFileInfo(program).path()))
        .toUtf8();
}

} // namespace

QByteArray schedulerEntryText(const QString& program, const QString& folder)
{
    return withWrittenMark(unmarkedText(program, folder));
}

bool isSchedulersEntry(const QByteArray& bytes)
{
    if (holdsWrittenMark(bytes))
        return true;
    // Of before the mark: what the scheduler wrote then for what the entry's command names.
    const QStringList arguments = desktopExecArguments(desktopEntryKey(QString::fromUtf8(bytes), QStringLiteral("Exec")));
    if (arguments.size() != 3 || !arguments.at(1).startsWith(kHomeVariable))
        return false;
    return bytes == unmarkedText(arguments.at(2), arguments.at(1).mid(kHomeVariable.size()));
}

bool isSchedulersEntryFile(const QString& path, QByteArray* bytes)
{
    const QFileInfo info(path);
    QFile entry(path);
    if (info.isSymLink() || !info.isFile() || info.size() > (1 << 16) || !entry.open(QIODevice::ReadOnly))
        return false;
    const QByteArray read = entry.readAll();
    if (bytes)
        *bytes = read;
    return isSchedulersEntry(read);
}

QString schedulerEntryFolder(const QByteArray& bytes)
{
    const QStringList arguments = desktopExecArguments(desktopEntryKey(QString::fromUtf8(bytes), QStringLiteral("Exec")));
    for (const QString& argument : arguments)
        if (argument.startsWith(kHomeVariable))
            return argument.mid(kHomeVariable.size());
    return {};
}

QString schedulerEntryPath(const QString& folder)
{
    const QString own = realPath(folder);
    if (own == realPath(suiteDataFolder()))
        return userAutostartFolder() + QStringLiteral("/vantrel-chronova.desktop");
    const QByteArray hash = QCryptographicHash::hash(own.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return userAutostartFolder() + QStringLiteral("/vantrel-chronova-") + QString::fromLatin1(hash)
        + QStringLiteral(".desktop");
}

QString usersSchedulerEntryText(const QString& path, const QString& what)
{
    return QStringLiteral("The log-on entry \"%1\" is not one the scheduler wrote: %2").arg(QDir::toNativeSeparators(path), what);
}

QString keptUsersEntryNote(const QString& folder)
{
    const QString path = schedulerEntryPath(folder);
    const QFileInfo info(path);
    if ((!info.exists() && !info.isSymLink()) || isSchedulersEntryFile(path))
        return {};
    return usersSchedulerEntryText(path, QStringLiteral("it is kept, so the scheduler may still start at the next log-on. "
                                                        "Remove it yourself if it should not."));
}

} // namespace platform
