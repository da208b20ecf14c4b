/*
 * Writes, refreshes and removes the desktop entry that starts the scheduler at log-on. Writing and
 * removing both derive the entry's path from the folder, clear what stopped writes left, and then
 * let whoseEntry decide whether the file there may be touched.
 */
#include "scheduler/autostart.h"

#include "platform/desktop/desktopentry.h"
#include "platform/desktop/entrywrite.h"
#include "platform/desktop/schedulerentry.h"
#include "platform/home/programfolder.h"

#include <QDir>
#include <QFileInfo>

QByteArray AutostartEntryText(const QString& program, const QString& folder)
{
    // The program's path is made absolute but keeps its symbolic links, and a relative one is
    // taken from the current directory.
    return platform::schedulerEntryText(QFileInfo(program).absoluteFilePath(), platform::realPath(folder));
}

namespace {

enum class Found { Nothing, Ours, Users };

Found whoseEntry(const QString& path, QByteArray* bytes)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() keeps such a link
    // from counting as a free name.
    if (!info.exists() && !info.isSymLink())
        return Found::Nothing;
    return platform::isSchedulersEntryFile(path, bytes) ? Found::Ours : Found::Users;
}

} // namespace

QString EnsureStartupShortcut(const QString& program, const QString& folder)
{
    if (!QDir().mkpath(platform::userAutostartFolder()))
        return QStringLiteral("Non-standard configuration.  Please place chronova.exe in the startup folder.");
    const QByteArray text = AutostartEntryText(program, folder);
    const QString path = platform::schedulerEntryPath(folder);
    // Done before the entry is judged, so leftovers go even when the switch returns early.
    platform::removeStoppedEntryWrites(path);
    QByteArray bytes;
    switch (whoseEntry(path, &bytes)) {
    case Found::Users:
        return platform::usersSchedulerEntryText(path, QStringLiteral("it is kept as it is, and the scheduler starts at "
                                                                      "log-on only as it says. Remove or rename it to let "
                                                                      "the scheduler write its own."));
    case Found::Ours:
        // Written only when it changes: every start would otherwise rewrite it, and a log-out in
        // the middle would leave its temporary.
        if (bytes == text)
            return {};
        break;
    case Found::Nothing: break;
    }
    // Reached with no entry or an outdated one of the scheduler's; the permissions amount to 0644.
    platform::writeEntryWhole(path, text, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther,
                              nullptr);
    return {};
}

QString DeleteStartupShortcut(const QString& folder)
{
    const QString path = platform::schedulerEntryPath(folder);
    platform::removeStoppedEntryWrites(path);
    if (whoseEntry(path, nullptr) == Found::Ours)
        QFile::remove(path);
    return platform::keptUsersEntryNote(folder);
}
