#include "installer/setupscratch.h"

#include "installer/uninstalllog.h"
#include "platform/drive/lockfile.h"
#include "platform/home/programfolder.h"
#include "platform/ipc/ipcfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace installer {

namespace {

const char kUninstallLeft[] = ".uninstall-left";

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

// `folder` as the disk knows it once it is made: the part that is there with its links
// followed, and the rest as spelt. The same for two setups while one makes the folders.
QString folderKey(const QString& folder)
{
    QString rest;
    QFileInfo up(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!up.exists() && up.path() != up.filePath()) {
        rest.prepend(QLatin1Char('/') + up.fileName());
        up.setFile(up.path());
    }
    return QDir::cleanPath(platform::realPath(up.filePath()) + rest);
}

const QString kListName = QStringLiteral("uninstall.log");
// Made in the copy once the earlier install's leftovers are gone: from then on the copy's
// files are moving into their places, and what is in place is the new install's.
const QString kMovingMark = QStringLiteral(".norva-moving");

// The files (with links) or the folders under `folder`, relative to it.
QStringList itemsUnder(const QString& folder, QDir::Filters kind)
{
    QStringList items;
    QDirIterator it(folder, kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        items << QDir(folder).relativeFilePath(it.next());
    return items;
}

// `path` as the disk knows it: its folder with links followed, its own name as it is.
QString onDisk(const QString& path)
{
    const QFileInfo info(path);
    return platform::realPath(info.path()) + QLatin1Char('/') + info.fileName();
}

// The earlier install's files and folders in `place` (as its list names them) that the copy
// `swap` does not bring again: the files go, the folders when empty, deepest first (one still
// holding something of the user's stays his).
void removeWhatTheCopyDropped(const QString& place, const QString& swap)
{
    QSet<QString> files;
    QSet<QString> folders{place};
    for (const QString& file : itemsUnder(swap, QDir::Files))
        files.insert(place + QLatin1Char('/') + file);
    for (const QString& folder : itemsUnder(swap, QDir::Dirs | QDir::NoSymLinks))
        folders.insert(place + QLatin1Char('/') + folder);
    QFile list(QDir(place).filePath(kListName));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList dropped;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const bool file = line.startsWith(QLatin1String("F\t"));
        if (!file && !line.startsWith(QLatin1String("D\t")))
            continue;
        const QFileInfo item(line.mid(2));
        if (!QDir::isAbsolutePath(item.filePath()) || (!item.exists() && !item.isSymLink()))
            continue;
        const QString known = onDisk(item.filePath());
        if (!known.startsWith(place + QLatin1Char('/')) || known.startsWith(swap + QLatin1Char('/')))
            continue;
        if (file && !files.contains(known) && (!item.isDir() || item.isSymLink()))
            QFile::remove(item.filePath());
        else if (!file && !folders.contains(known) && item.isDir() && !item.isSymLink())
            dropped << known;
    }
    std::sort(dropped.begin(), dropped.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : dropped)
        QDir().rmdir(folder);
}

QString renamed(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return QStringLiteral("\"%1\" cannot take its place: %2").arg(to, qt_error_string(errno));
}

} // namespace

QString copyFolderIn(const QString& folder)
{
    return QDir::cleanPath(folder) + QStringLiteral("/.norva-setup-new");
}

QString swapFolderIn(const QString& folder)
{
    return QDir::cleanPath(folder) + QStringLiteral("/.norva-setup-swap");
}

QString completeSwap(const QString& installFolder, const std::function<void(const QString&)>& moving)
{
    const QString place = platform::realPath(installFolder);
    const QString swap = swapFolderIn(place);
    if (!QFileInfo(swap).isDir() || QFileInfo(swap).isSymLink())
        return {};
    const QString newList = QDir(swap).filePath(kListName);
    if (QFileInfo::exists(newList)) {
        QFile mark(QDir(swap).filePath(kMovingMark));
        if (!mark.exists()) {
            removeWhatTheCopyDropped(place, swap);
            if (!mark.open(QIODevice::WriteOnly))
                return QStringLiteral("\"%1\" cannot be written: %2").arg(mark.fileName(), mark.errorString());
            mark.close();
        }
        for (const QString& file : itemsUnder(swap, QDir::Files)) {
            if (file == kListName || file == kMovingMark)
                continue;
            const QString target = QDir(place).filePath(file);
            // A folder the new install has where the earlier had none is made as any new
            // folder of the user's would be: in the folder's group where it hands its group down.
            if (!QDir().mkpath(QFileInfo(target).path()))
                return QStringLiteral("The folder \"%1\" cannot be made.").arg(QFileInfo(target).path());
            if (moving)
                moving(target);
            if (const QString why = renamed(QDir(swap).filePath(file), target); !why.isEmpty())
                return why;
        }
        // The new list takes the earlier one's place in one step: the install is the new one now.
        if (moving)
            moving(QDir(place).filePath(kListName));
        if (const QString why = renamed(newList, QDir(place).filePath(kListName)); !why.isEmpty())
            return why;
    }
    QDir(swap).removeRecursively();
    return {};
}

InstallFolderLock::InstallFolderLock(const QString& installFolder)
{
    const QString locks = platform::ipcFolder();
    // Without a private folder there is nothing safe to lock: two setups at once are the
    // lesser harm than none at all.
    if (locks.isEmpty())
        return;
    const QString name = platform::ipcFileName(QStringLiteral("setup"), {folderKey(installFolder)}, QStringLiteral(".lock"));
    // Held however long the copy takes: only a holder that is gone leaves it to the next, and
    // a lock file a killed setup left half made is no holder.
    m_lock = std::make_unique<platform::LockFile>(QDir(locks).filePath(name));
    const platform::LockFile::State state = m_lock->tryLock(0);
    if (state == platform::LockFile::State::Busy)
        m_problem = QStringLiteral("Another setup or uninstall is working on \"%1\" right now. Wait until it has "
                                   "ended, then try again.")
                        .arg(installFolder);
    else if (state == platform::LockFile::State::Refused)
        m_problem = QStringLiteral("Whether another setup or uninstall is working on \"%1\" right now cannot be told, "
                                   "as %2.")
                        .arg(installFolder, m_lock->refusal());
}

InstallFolderLock::~InstallFolderLock() = default;

QString scratchFolderFor(const QString& folder)
{
    return besideFolder(folder, ".setup-new");
}

QString setAsideFolderFor(const QString& folder)
{
    return besideFolder(folder, ".setup-old");
}

QString stoppedUninstallListFor(const QString& folder)
{
    return besideFolder(folder, kUninstallLeft);
}

QString folderOfStoppedUninstallList(const QString& note)
{
    const QFileInfo info(note);
    const QString name = info.fileName();
    const qsizetype end = QLatin1String(kUninstallLeft).size();
    if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(kUninstallLeft)) || name.size() <= end + 1)
        return {};
    return info.path() + QLatin1Char('/') + name.mid(1).chopped(end);
}

void recoverStoppedSetup(const QString& installFolder)
{
    if (QFileInfo(installFolder).isDir()) {
        completeSwap(installFolder);
        removeScratch(copyFolderIn(platform::realPath(installFolder)));
    }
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
    if (QFileInfo(installFolder).isDir())
        removeStoppedListWrites(installFolder);
}

} // namespace installer
