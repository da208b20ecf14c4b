#include "platform/desktop/schedulerentry.h"

#include "platform/desktop/desktopentry.h"
#include "platform/desktop/entrywrite.h"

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

} // namespace platform
