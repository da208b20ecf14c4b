#include "scheduler/autostart.h"

#include "platform/desktop/desktopentry.h"
#include "platform/desktop/entrywrite.h"
#include "platform/home/programfolder.h"

#include <QCoreApplication>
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

QByteArray AutostartEntryText(const QString& program, const QString& folder)
{
    const QFileInfo exe(program);
    // The program folder goes in the command: the log-on session knows no NORVAPOLL_HOME.
    const QString exec = platform::desktopExecValue(
        {QStringLiteral("/usr/bin/env"), QStringLiteral("NORVAPOLL_HOME=") + platform::realPath(folder), exe.absoluteFilePath()});
    // TryExec: once the program is removed (a package removed by the administrator, whose
    // removal never reaches the users' own folders) the desktop skips the entry.
    return platform::withWrittenMark(
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Vantrel Chronova\nTryExec=%1\nExec=%2\nPath=%3\n"
                       "Terminal=false\n")
            .arg(platform::desktopEntryValue(exe.absoluteFilePath()), exec, platform::desktopEntryValue(exe.absolutePath()))
            .toUtf8());
}

namespace {

enum class Found { Nothing, Ours, Users };

// An entry of before the record line, as the scheduler wrote it then, is ours too: it gets the
// line at the next start.
Found whoseEntry(const QString& path, const QByteArray& ours, QByteArray* bytes)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Found::Nothing;
    QFile entry(path);
    // Never a link, a folder or something far larger than an entry: the scheduler writes none.
    if (info.isSymLink() || !info.isFile() || info.size() > (1 << 16) || !entry.open(QIODevice::ReadOnly))
        return Found::Users;
    *bytes = entry.readAll();
    const QByteArray before = ours.left(ours.lastIndexOf("X-Vantrel-Written-Sha256="));
    return platform::holdsWrittenMark(*bytes) || *bytes == before ? Found::Ours : Found::Users;
}

QString usersEntry(const QString& path, const QString& what)
{
    return QStringLiteral("The log-on entry \"%1\" is not one the scheduler wrote: %2")
        .arg(QDir::toNativeSeparators(path), what);
}

} // namespace

QString EnsureStartupShortcut(const QString& program, const QString& folder)
{
    if (!QDir().mkpath(platform::userAutostartFolder()))
        return QStringLiteral("Non-standard configuration.  Please place chronova.exe in the startup folder.");
    const QByteArray text = AutostartEntryText(program, folder);
    const QString path = AutostartEntryPath(folder);
    platform::removeStoppedEntryWrites(path);
    QByteArray bytes;
    switch (whoseEntry(path, text, &bytes)) {
    case Found::Users:
        return usersEntry(path, QStringLiteral("it is kept as it is, and the scheduler starts at log-on only as it says. "
                                               "Remove or rename it to let the scheduler write its own."));
    case Found::Ours:
        // Written only when it changes: every start would otherwise rewrite it, and a log-out in
        // the middle would leave its temporary.
        if (bytes == text)
            return {};
        break;
    case Found::Nothing: break;
    }
    platform::writeEntryWhole(path, text, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther,
                              nullptr);
    return {};
}

QString DeleteStartupShortcut(const QString& folder)
{
    const QString path = AutostartEntryPath(folder);
    platform::removeStoppedEntryWrites(path);
    QByteArray bytes;
    // What this program would write, for an entry of before the record line.
    const Found found = whoseEntry(path, AutostartEntryText(QCoreApplication::applicationFilePath(), folder), &bytes);
    if (found == Found::Ours)
        QFile::remove(path);
    if (found != Found::Users)
        return {};
    return usersEntry(path, QStringLiteral("it is kept, so the scheduler may still start at the next log-on. Remove it "
                                           "yourself if it should not."));
}
