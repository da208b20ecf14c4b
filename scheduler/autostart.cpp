#include "scheduler/autostart.h"

#include "platform/desktop/desktopentry.h"
#include "platform/desktop/entrywrite.h"
#include "platform/desktop/schedulerentry.h"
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

QByteArray AutostartEntryText(const QString& program, const QString& folder)
{
    return platform::schedulerEntryText(QFileInfo(program).absoluteFilePath(), platform::realPath(folder));
}

namespace {

enum class Found { Nothing, Ours, Users };

Found whoseEntry(const QString& path, QByteArray* bytes)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Found::Nothing;
    return platform::isSchedulersEntryFile(path, bytes) ? Found::Ours : Found::Users;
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
    switch (whoseEntry(path, &bytes)) {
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
    const Found found = whoseEntry(path, &bytes);
    if (found == Found::Ours)
        QFile::remove(path);
    if (found != Found::Users)
        return {};
    return usersEntry(path, QStringLiteral("it is kept, so the scheduler may still start at the next log-on. Remove it "
                                           "yourself if it should not."));
}
