#include "installer/installengine.h"

#include "installer/runningprograms.h"
#include "installer/schedulerstate.h"
#include "installer/setupscratch.h"
#include "platform/desktop/desktopentry.h"
#include "platform/desktop/entrywrite.h"
#include "platform/drive/filewrite.h"
#include "platform/home/programfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace installer {

namespace {

const QString kShareFolder = QStringLiteral("share/norvapoll");
const QString kMenuTemplates = QStringLiteral("share/norvapoll/menu");
const QString kIconFolder = QStringLiteral("share/icons/hicolor/scalable/apps");
const QString kUninstaller = QStringLiteral("bin/uninstall");

bool sameOrInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool isInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

// At most this many of the items in a folder that stand in the way are looked for: a home
// folder chosen by mistake must not be read whole on every "Next >".
constexpr qsizetype kItemsLookedFor = 100;

// The first item in `folder` that is no folder (a file, a link), with how many more there
// are (up to the most looked for); empty when it holds nothing but folders. What lies in the
// folders `skipped` (relative to `folder`) is not looked at, nor what a stopped rewrite of
// a list left right in it (the next setup removes it).
std::pair<QString, qsizetype> firstNonFolder(const QString& folder, const QStringList& skipped = {})
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && found.size() < kItemsLookedFor) {
        const QFileInfo item(it.nextFileInfo());
        const QString relative = QDir(folder).relativeFilePath(item.filePath());
        const bool inSkipped = std::any_of(skipped.begin(), skipped.end(), [&relative](const QString& skip) {
            return relative == skip || relative.startsWith(skip + QLatin1Char('/'));
        });
        const bool listLeftover = !relative.contains(QLatin1Char('/')) && isStoppedListWrite(item.filePath());
        if (!inSkipped && !listLeftover && (!item.isDir() || item.isSymLink()))
            found << item.filePath();
    }
    found.sort();
    return {found.value(0), std::max<qsizetype>(found.size() - 1, 0)};
}

// True when the entry at `path` holds, byte for byte, what the templates of `kit` make of it
// for the folder it names: one an install of this kit wrote, whose list is gone with its
// folder (deleted by hand, or set aside by a setup that was stopped).
bool isKitsOwnEntry(const QString& path, const QString& kit)
{
    const QString named = entryInstallFolder(path);
    QFile entry(path);
    QFile filled(QDir(kit).filePath(kMenuTemplates + QLatin1Char('/') + QFileInfo(path).fileName() + QStringLiteral(".in")));
    if (kit.isEmpty() || named.isEmpty() || !entry.open(QIODevice::ReadOnly) || entry.size() > (1 << 20)
        || !filled.open(QIODevice::ReadOnly))
        return false;
    return menuEntryText(QString::fromUtf8(filled.readAll()), named, kit).toUtf8() == entry.readAll();
}

// True when the entry at `path` is free to be written: nothing is there, what an install into
// `installFolder` wrote as its list `earlier` proves (a desktop renamed since carries the
// entry along, so any listed entry of the name counts), or what an install of `kit` wrote.
bool isFreeForEntry(const QString& path, const QList<UninstallItem>& earlier, const QString& installFolder,
                    const QString& kit)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return std::any_of(earlier.begin(), earlier.end(),
                       [&](const UninstallItem& item) {
                           return item.kind == UninstallItem::Entry && QFileInfo(item.path).fileName() == info.fileName()
                               && holdsListedEntry(item, path, installFolder);
                       })
        || isKitsOwnEntry(path, kit);
}

// The places the install writes its entries into, for `entries`.
QStringList entryPlaces(const EntryFolders& entries)
{
    QStringList places;
    for (const QString& name : shippedEntryNames()) {
        if (!entries.applications.isEmpty())
            places << QDir(entries.applications).filePath(name);
        if (name == kDesktopEntryName && QFileInfo(entries.desktop).isDir())
            places << QDir(entries.desktop).filePath(name);
    }
    return places;
}

QString itemsCount(qsizetype more)
{
    return more + 1 < kItemsLookedFor ? QString::number(more) : QStringLiteral("many");
}

// The program's own folders in an install: what an install whose list is lost holds of it.
const QStringList kProgramsFolders{QStringLiteral("bin"), QStringLiteral("share")};

// Why `folder`, which holds no install's list, cannot take one: it holds files (or links), and
// the install would mix its own with them. Empty when it holds nothing but folders. An install
// of Norva Polling whose list is lost is told as such: its files are not the user's, but
// setup cannot tell them from his.
QString notAnInstall(const QString& folder)
{
    const QDir place(folder);
    const QStringList programs{QStringLiteral("bin/uninstall"), QStringLiteral("bin/norvapoll"), QStringLiteral("bin/Chronova")};
    const bool installWithoutList = std::any_of(programs.begin(), programs.end(), [&place](const QString& program) {
        return QFileInfo(place.filePath(program)).isFile();
    });
    if (installWithoutList) {
        const auto [item, more] = firstNonFolder(folder, kProgramsFolders);
        const QString yours = item.isEmpty() ? QString()
            : more == 0 ? QStringLiteral(" Move out of it too \"%1\", which is not part of an install.").arg(item)
                        : QStringLiteral(" Move out of it too \"%1\" and %2 more items that are not part of an install.")
                              .arg(item, itemsCount(more));
        return QStringLiteral("\"%1\" holds Norva Polling without its list of installed files (\"%2\"), so setup "
                              "cannot tell the program's files from yours. Delete the folders \"bin\" and \"share\" "
                              "in it (after moving out anything of yours they hold), then try again; or choose a new or "
                              "empty folder.%3")
            .arg(folder, kUninstallLogName, yours);
    }
    const auto [item, more] = firstNonFolder(folder);
    if (item.isEmpty())
        return {};
    if (more == 0)
        return QStringLiteral("\"%1\" is not empty: it holds \"%2\", which is not part of an install of Norva Polling. "
                              "Move it out of the folder, or choose a new or empty folder.")
            .arg(folder, item);
    return QStringLiteral("\"%1\" is not empty: it holds \"%2\" and %3 more items that are not part of an install of "
                          "Norva Polling. Move them out of the folder, or choose a new or empty folder.")
        .arg(folder, item, itemsCount(more));
}

QString entryInTheWay(const QString& path)
{
    return QStringLiteral("\"%1\" is not the entry an install of Norva Polling into this folder wrote there (your own "
                          "launcher, a menu editor's copy of an entry, or an entry changed since). Setup would write its "
                          "own entry in its place: move that file elsewhere or delete it, then try again.")
        .arg(path);
}

// The entries in the way, all named at once.
QString entriesInTheWay(const QStringList& paths)
{
    if (paths.size() == 1)
        return entryInTheWay(paths.first());
    return QStringLiteral("These files are not the entries an install of Norva Polling into this folder wrote there "
                          "(your own launchers, a menu editor's copies of entries, or entries changed since):\n%1\n"
                          "Setup would write its own entries in their places: move those files elsewhere or delete "
                          "them, then try again.")
        .arg(paths.join(QLatin1Char('\n')));
}

QString renameFailure(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return qt_error_string(errno);
}

} // namespace

QStringList keptBesideTheWayTo(const QString& destination, const QStringList& stay)
{
    const QString way = QDir::cleanPath(destination);
    QStringList beside;
    for (const QString& folder : stay)
        if (!sameOrInside(way, folder))
            beside << folder;
    return beside;
}

QStringList kitFiles(const QString& kit)
{
    QStringList files;
    const QDir root(kit);
    for (const QString& top : {QStringLiteral("bin"), QStringLiteral("share")}) {
        QDirIterator it(root.filePath(top), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = root.relativeFilePath(it.next());
            if (relative == QLatin1String("bin/setup") || relative.startsWith(QLatin1String("share/applications/")))
                continue;
            files << relative;
        }
    }
    files.sort();
    if (files.removeOne(kUninstaller))
        files.prepend(kUninstaller);
    return files;
}

QString defaultDestination()
{
    return QDir::homePath() + QStringLiteral("/.local/opt/vantrel/norva");
}

QString destinationProblem(const QString& destination, const EntryFolders& entries, const QString& kit)
{
    if (destination.trimmed().isEmpty() || !QDir::isAbsolutePath(destination))
        return QStringLiteral("Please enter the full path of the folder to install into.");
    if (destination.contains(QLatin1Char('\n')) || destination.contains(QLatin1Char('\t')))
        return QStringLiteral("The folder's name may not hold a line break or a tab.");
    const QString dest = platform::realPath(destination);
    const QString data = platform::realPath(platform::suiteDataFolder());
    if (sameOrInside(dest, data) || sameOrInside(data, dest))
        return QStringLiteral("\"%1\" holds your Norva data (\"%2\"): please choose another folder.").arg(destination, data);
    const QFileInfo info(destination);
    if (info.exists() && !info.isDir())
        return QStringLiteral("\"%1\" is a file: please choose a folder.").arg(destination);
    // An earlier install whose list this one cannot take over: the user is told why and what to do.
    // One it can read it takes over, with the user's own files in it.
    QList<UninstallItem> earlier;
    QString why;
    const bool earlierInstall = QFileInfo::exists(QDir(destination).filePath(kUninstallLogName));
    if (earlierInstall && !readUninstallLog(destination, entries, earlier, why))
        return QStringLiteral("\"%1\" holds an earlier install that cannot be replaced: %2").arg(destination, why);
    if (info.isDir() && !earlierInstall)
        if (const QString blocking = notAnInstall(destination); !blocking.isEmpty())
            return blocking;
    if (const QString other = otherInstallWithEntries(destination, entries); !other.isEmpty())
        return QStringLiteral("Norva Polling is installed for you in \"%1\" already, and its menu entries would be "
                              "replaced. Remove it with \"Norva uninstall\" first, or install into that folder again.")
            .arg(other);
    QStringList inTheWay;
    for (const QString& place : entryPlaces(entries))
        if (!isFreeForEntry(place, earlier, destination, kit))
            inTheWay << place;
    if (!inTheWay.isEmpty())
        return entriesInTheWay(inTheWay);
    // What a stopped write of ours left where the install writes its entries and its list
    // through goes as they are written; only what cannot go is named, before anything is copied.
    const QStringList writtenThrough = entryPlaces(entries) << QDir(destination).filePath(kUninstallLogName);
    for (const QString& place : writtenThrough)
        if (const QString blocking = platform::temporaryInTheWay(place); !blocking.isEmpty())
            return blocking;
    // The earlier install is replaced: not under a program that runs from it.
    if (QFileInfo::exists(QDir(destination).filePath(kUninstallLogName)))
        return runningProgramsProblem(destination);
    return {};
}

QString menuEntryText(const QString& templateText, const QString& destination, const QString& copiedTo)
{
    const QDir dest(destination);
    static const QRegularExpression token(QStringLiteral("@([^@\n]+)@"));
    QString text;
    qsizetype from = 0;
    for (auto it = token.globalMatch(templateText); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString target = match.captured(1);
        const QString path = target.contains(QLatin1Char('/')) ? dest.filePath(kShareFolder + QLatin1Char('/') + target)
                                                               : dest.filePath(QStringLiteral("bin/") + target);
        text += templateText.mid(from, match.capturedStart() - from) + platform::desktopExecValue({path});
        from = match.capturedEnd();
    }
    text += templateText.mid(from);
    static const QRegularExpression icon(QStringLiteral("^Icon=(.*)$"), QRegularExpression::MultilineOption);
    if (const QRegularExpressionMatch named = icon.match(text); named.hasMatch()) {
        const QString icon = kIconFolder + QLatin1Char('/') + named.captured(1) + QStringLiteral(".svg");
        const QString picture = dest.filePath(icon);
        if (QFileInfo(QDir(copiedTo.isEmpty() ? destination : copiedTo).filePath(icon)).isFile())
            text.replace(named.capturedStart(1), named.capturedLength(1), platform::desktopEntryValue(picture));
    }
    return text;
}

bool InstallEngine::run(QString& error)
{
    // Only an unpacked kit holds the shipped files in their install form; a build tree's "bin"
    // holds every test program as well.
    const bool isKit = QFileInfo(QDir(m_target.kit).filePath(kShareFolder)).isDir();
    const QStringList files = isKit ? kitFiles(m_target.kit) : QStringList();
    if (files.isEmpty()) {
        error = QStringLiteral("There is nothing to install in \"%1\".").arg(m_target.kit);
        return false;
    }
    // Held to the end: a second setup for this folder must not take what this one is writing
    // for what a stopped one left.
    const InstallFolderLock lock(m_target.destination);
    if (!lock.problem().isEmpty()) {
        error = lock.problem() + QStringLiteral(" Or choose another folder.");
        return false;
    }
    if (QDir::isAbsolutePath(m_target.destination)) {
        recoverStoppedSetup(m_target.destination);
        recoverStoppedSetup(platform::realPath(m_target.destination));
        m_leftByStoppedUninstalls = finishStoppedUninstall(m_target.destination) + finishStoppedUninstalls();
        removeStoppedCalendarWrites(m_target.destination, m_target.entries.autostart);
    }
    if (const QString problem = destinationProblem(m_target.destination, m_target.entries, m_target.kit); !problem.isEmpty()) {
        error = problem;
        return false;
    }
    m_foundEarlier = QFileInfo::exists(QDir(m_target.destination).filePath(kUninstallLogName));
    const bool done = m_foundEarlier ? replaceEarlier(files) : installFresh(files);
    if (!done)
        error = m_error;
    return done;
}

bool InstallEngine::fail(const QString& error)
{
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

// A folder the user chose that is there already (empty, or holding empty folders) stays the
// user's: only what the install makes in it is listed, and goes with it.
bool InstallEngine::installFresh(const QStringList& files)
{
    m_copyRoot = QDir::cleanPath(m_target.destination);
    if (!makeInstallFolder())
        return false;
    if (copyFiles(files) && writeEntries())
        return true;
    m_log.close();
    removeInstalled(m_target.destination, m_target.entries);
    return false;
}

// The folders missing down to the install folder are made aside, the list in the last of them
// names them, and the first takes its name: a stop leaves either nothing in place or an
// install folder whose list names every folder made for it.
bool InstallEngine::makeInstallFolder()
{
    const QString cannot = QStringLiteral("\"%1\" cannot be made or written to.").arg(m_target.destination);
    QStringList missing;
    for (QFileInfo up(m_copyRoot); !up.exists(); up.setFile(up.path()))
        missing.prepend(up.filePath());
    if (missing.isEmpty())
        return m_log.open(m_copyRoot) || fail(cannot);
    const QString top = missing.first();
    const QString aside = scratchFolderFor(top);
    const QString folderAside = aside + m_copyRoot.mid(top.size());
    bool made = QDir().mkpath(folderAside) && m_log.open(folderAside);
    for (const QString& folder : missing)
        made = made && listFolder(folder);
    m_log.close();
    if (!made || !renameFailure(aside, top).isEmpty()) {
        QDir(aside).removeRecursively();
        return fail(cannot);
    }
    return m_log.open(m_copyRoot) || fail(cannot);
}

// The copy is made inside the earlier install, out of sight, and its files take their places
// only once it is whole, with its menu entries; until then the earlier install, its entries
// and Chronova's log-on entry stay as they were, and a failure or a Cancel puts back what was
// changed. The install folder and the folders in it are never replaced: a folder of the
// user's chosen as the destination, and his folders and files in the install, keep what they
// are (the same folder, its owner, group and rights).
bool InstallEngine::replaceEarlier(const QStringList& files)
{
    QList<UninstallItem>& earlier = m_earlier;
    QString why;
    if (!readUninstallLog(m_target.destination, m_target.entries, earlier, why))
        return fail(why);
    if (!usersItemsOutOfTheWay(earlier, files))
        return false;
    m_copyRoot = copyFolderIn(platform::realPath(m_target.destination));
    if (!QDir().mkdir(m_copyRoot) || !m_log.open(m_copyRoot)) {
        QDir(m_copyRoot).removeRecursively();
        return fail(QStringLiteral("\"%1\" cannot be made or written to.").arg(m_copyRoot));
    }
    if (!carryFoldersOver(earlier) || !copyFiles(files) || !writeEntries() || !nothingRunsFromEarlier()) {
        undoReplace();
        return false;
    }
    reach(InstallStep::CopyWhole);
    if (!swapIn()) {
        undoReplace();
        return false;
    }
    reach(InstallStep::InPlace);
    removeEntriesLeftBehind(earlier);
    return true;
}

// The folders the earlier install made around its own (above it, the menu and log-on folders)
// are this install's to remove now, and the entry folders it wrote into (where Chronova of it
// may have put its log-on entry) are this install's to look into.
bool InstallEngine::carryFoldersOver(const QList<UninstallItem>& earlier)
{
    const QString inside = QDir::cleanPath(m_target.destination);
    for (const UninstallItem& item : earlier) {
        const bool listed = item.kind == UninstallItem::EntryFolder ? listEntryFolder(item)
            : item.kind == UninstallItem::Folder && !isInside(QDir::cleanPath(item.path), inside)
            ? listFolder(QDir::cleanPath(item.path))
            : true;
        if (!listed)
            return fail(QStringLiteral("The list of installed files cannot be written: %1").arg(m_log.errorString()));
    }
    return true;
}

// What the user put into the earlier install (a file manager's ".directory", a template of his
// own, a folder) stays where it is, unlisted. An item where the kit brings a file (or a
// folder, for a file of the user's) stops the install before anything is copied: the copy
// would be put in the place of the user's file.
bool InstallEngine::usersItemsOutOfTheWay(const QList<UninstallItem>& earlier, const QStringList& files)
{
    const QString place = platform::realPath(m_target.destination);
    QStringList inTheWay;
    QStringList kinds;
    for (const QString& item : unlistedItems(place, earlier)) {
        const QString relative = QDir(place).relativeFilePath(item);
        const QFileInfo info(item);
        const bool folder = info.isDir() && !info.isSymLink();
        const auto brought = [&](const QString& file) {
            return file == relative || (!folder && file.startsWith(relative + QLatin1Char('/')));
        };
        if (!std::any_of(files.begin(), files.end(), brought))
            continue;
        inTheWay << QDir::cleanPath(m_target.destination) + QLatin1Char('/') + relative;
        kinds << (folder ? QStringLiteral("a folder") : QStringLiteral("a file"));
    }
    if (inTheWay.isEmpty())
        return true;
    if (inTheWay.size() == 1)
        return fail(QStringLiteral("The new install brings \"%1\", where you keep %2 of your own. Move yours "
                                   "elsewhere, then try again.")
                        .arg(inTheWay.first(), kinds.first()));
    return fail(QStringLiteral("The new install brings files where you keep files or folders of your own:\n%1\nMove "
                               "yours elsewhere, then try again.")
                    .arg(inTheWay.join(QLatin1Char('\n'))));
}

// A program of the earlier install started while the copy was made: the earlier install stays.
bool InstallEngine::nothingRunsFromEarlier()
{
    const QString problem = runningProgramsProblem(m_target.destination);
    return problem.isEmpty() || fail(problem);
}

bool InstallEngine::swapIn()
{
    m_log.close();
    const QString place = platform::realPath(m_target.destination);
    if (const QString why = renameFailure(m_copyRoot, swapFolderIn(place)); !why.isEmpty())
        return fail(QStringLiteral("The new install cannot be put in place in \"%1\": %2").arg(place, why));
    // Whole from here on: the new install goes in, and its entries stay.
    m_copyRoot = place;
    m_goesIn = true;
    if (const QString why = completeSwap(place, [this](const QString& file) { reach(InstallStep::PuttingInPlace, file); });
        !why.isEmpty()) {
        m_partlyInPlace = true;
        return fail(QStringLiteral("The new install could not be put in place all at once: %1. Run setup again to "
                                   "finish it, or remove it with \"Norva uninstall\".")
                        .arg(why));
    }
    return true;
}

void InstallEngine::undoReplace()
{
    m_log.close();
    if (m_goesIn)
        return;
    for (auto it = m_writtenEntries.crbegin(); it != m_writtenEntries.crend(); ++it) {
        if (!it->second) {
            QFile::remove(it->first);
            continue;
        }
        platform::writeEntryWhole(it->first, *it->second, QFile::permissions(it->first), nullptr);
    }
    // Only once its entries are as they were: until then the list names what they hold.
    if (m_earlierList)
        writeListWhole(m_target.destination, *m_earlierList,
                       [this] { reach(InstallStep::ListWhole, QDir(m_target.destination).filePath(kUninstallLogName)); });
    for (auto it = m_madeOutside.crbegin(); it != m_madeOutside.crend(); ++it)
        QDir().rmdir(*it);
    if (m_copyRoot != platform::realPath(m_target.destination))
        QDir(m_copyRoot).removeRecursively();
}

// An entry of the earlier install that this one no longer ships would start a program that
// is gone.
void InstallEngine::removeEntriesLeftBehind(const QList<UninstallItem>& earlier)
{
    const QString place = platform::realPath(m_target.destination);
    for (const UninstallItem& item : earlier) {
        const bool written = std::any_of(m_writtenEntries.begin(), m_writtenEntries.end(),
                                         [&item](const auto& entry) { return entry.first == item.path; });
        if (item.kind == UninstallItem::Entry && !written && holdsListedEntry(item, item.path, place))
            QFile::remove(item.path);
    }
}

// A folder of the user's in the earlier install where the new one brings files: it stays
// his, unlisted, as the uninstall must leave it.
bool InstallEngine::isUsersFolder(const QString& listed) const
{
    if (m_earlier.isEmpty() || !QFileInfo(listed).isDir() || QFileInfo(listed).isSymLink())
        return false;
    const QString known = platform::realPath(listed);
    return std::none_of(m_earlier.begin(), m_earlier.end(), [&known](const UninstallItem& item) {
        return item.kind == UninstallItem::Folder && platform::realPath(item.path) == known;
    });
}

QString InstallEngine::listedName(const QString& path) const
{
    if (sameOrInside(path, m_copyRoot))
        return QDir::cleanPath(m_target.destination) + path.mid(m_copyRoot.size());
    return path;
}

bool InstallEngine::stopAsked()
{
    if (!cancelled || !cancelled())
        return false;
    m_cancelled = true;
    fail(QStringLiteral("The install was cancelled."));
    return true;
}

bool InstallEngine::copyFiles(const QStringList& files)
{
    int done = 0;
    for (const QString& relative : files) {
        if (!copyFile(relative))
            return false;
        if (progress)
            progress(++done, files.size(), relative);
        reach(InstallStep::FileCopied, listedName(QDir(m_copyRoot).filePath(relative)));
        if (stopAsked())
            return false;
    }
    return true;
}

bool InstallEngine::listEntryFolder(const UninstallItem& folder)
{
    const QString line = folder.entryKind + QLatin1Char('\t') + folder.path;
    if (m_listedEntryFolders.contains(line))
        return true;
    m_listedEntryFolders.insert(line);
    return m_log.addEntryFolder(folder.entryKind, folder.path);
}

bool InstallEngine::listFolder(const QString& folder)
{
    if (m_listedFolders.contains(folder))
        return true;
    m_listedFolders.insert(folder);
    return m_log.add(UninstallItem::Folder, folder);
}

bool InstallEngine::makeFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!makeFolder(QFileInfo(folder).path()))
        return false;
    if ((!isUsersFolder(listedName(folder)) && !listFolder(listedName(folder))) || !QDir().mkdir(folder))
        return fail(QStringLiteral("The folder \"%1\" cannot be made.").arg(listedName(folder)));
    if (!sameOrInside(folder, m_copyRoot))
        m_madeOutside << folder;
    return true;
}

bool InstallEngine::copyFile(const QString& relative)
{
    const QString source = QDir(m_target.kit).filePath(relative);
    const QString target = QDir(m_copyRoot).filePath(relative);
    if (!makeFolder(QFileInfo(target).path()))
        return false;
    QFile in(source);
    // Written in place: the folder is new, so no good file is replaced, and the list names the
    // file before it is begun, so a copy cut short is removed with the rest.
    QFile out(target);
    if (!m_log.add(UninstallItem::File, listedName(target)))
        return fail(QStringLiteral("The list of installed files cannot be written: %1").arg(m_log.errorString()));
    const QString failed = QStringLiteral("\"%1\" cannot be copied to \"%2\": %3");
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(failed.arg(source, listedName(target),
                               platform::failureReason(in.isOpen() ? static_cast<const QFileDevice&>(out) : in)));
    QString why;
    while (!in.atEnd() && why.isEmpty()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() && !in.atEnd())
            why = platform::failureReason(in);
        else
            platform::writeAll(out, block, &why);
    }
    if (why.isEmpty() && !out.setPermissions(in.permissions()))
        why = platform::failureReason(out);
    return why.isEmpty() || fail(failed.arg(source, listedName(target), why));
}

// Listed as a folder of the install while it is not there: Chronova of this install makes it
// for its log-on entry, and an uninstall takes it away again when nothing else is in it.
bool InstallEngine::listFolderAhead(const QString& folder)
{
    QStringList missing;
    for (QFileInfo up(folder); !folder.isEmpty() && !up.exists(); up.setFile(up.path()))
        missing.prepend(QDir::cleanPath(up.absoluteFilePath()));
    for (const QString& made : missing)
        if (!listFolder(made))
            return fail(QStringLiteral("The list of installed files cannot be written: %1").arg(m_log.errorString()));
    return true;
}

// Over an earlier install every entry is named as this install's in the earlier list before
// the first is written, and in the new list too: whatever moment stops the setup (a log-out, a
// power cut), the uninstall and the next setup, with this kit, a newer or the earlier one, find
// each entry named by what it holds, whichever install's it is, and never take it for the
// user's own nor for one changed since.
bool InstallEngine::writeEntries()
{
    // The user's folders of today, named before anything goes into them: an uninstall finds
    // the entries there however the user moves or sets the folders later.
    for (const UninstallItem& folder : entryFolderItems(m_target.entries))
        if (!listEntryFolder(folder))
            return fail(QStringLiteral("The list of installed files cannot be written: %1").arg(m_log.errorString()));
    if (!m_target.entries.applications.isEmpty() && !makeFolder(QDir::cleanPath(m_target.entries.applications)))
        return false;
    if (!listFolderAhead(m_target.entries.autostart))
        return false;
    removeStoppedChronovaEntryWrites(m_target.entries.autostart);
    QList<PlannedEntry> planned;
    if (!planEntries(planned))
        return false;
    // Checked on the destination page already; again here, as the user may have put one there since.
    QStringList inTheWay;
    for (const PlannedEntry& entry : planned)
        if (!isFreeForEntry(entry.path, m_earlier, m_target.destination, m_target.kit))
            inTheWay << entry.path;
    if (!inTheWay.isEmpty())
        return fail(entriesInTheWay(inTheWay));
    for (const PlannedEntry& entry : planned)
        if (!m_log.addEntry(entry.path, entry.text))
            return fail(QStringLiteral("The list of installed files cannot be written: %1").arg(m_log.errorString()));
    if (!listEntriesLeftBehind(planned) || !nameEntriesInEarlierList(planned))
        return false;
    for (qsizetype n = 0; n < planned.size(); ++n) {
        if (!writeEntry(planned[n]))
            return false;
        reach(InstallStep::EntryWritten, planned[n].path);
        // Asked once a menu entry is written with its desktop copy.
        const bool lastOfItsName = n + 1 == planned.size()
            || QFileInfo(planned[n + 1].path).fileName() != QFileInfo(planned[n].path).fileName();
        if (lastOfItsName && stopAsked())
            return false;
    }
    return true;
}

// The kit's entries filled in for this install, in the order they are written: each menu entry,
// and the main program's on the desktop too, where there is a desktop.
bool InstallEngine::planEntries(QList<PlannedEntry>& planned)
{
    const QDir templates(QDir(m_copyRoot).filePath(kMenuTemplates));
    for (const QString& entry : shippedEntryNames()) {
        QFile file(templates.filePath(entry + QStringLiteral(".in")));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("\"%1\" cannot be read.").arg(listedName(file.fileName())));
        const QByteArray text
            = menuEntryText(QString::fromUtf8(file.readAll()), m_target.destination, m_copyRoot).toUtf8();
        if (!m_target.entries.applications.isEmpty())
            planned.append({QDir(m_target.entries.applications).filePath(entry), text, false});
        // Launchers on the desktop run only when marked executable.
        if (entry == kDesktopEntryName && QFileInfo(m_target.entries.desktop).isDir())
            planned.append({QDir(m_target.entries.desktop).filePath(entry), text, true});
    }
    return true;
}

// The earlier install's entries this one does not write (in a desktop folder the user has
// moved on from) go once it is in place; until then the new list names them too, so that a
// stop in between leaves them to the uninstall and the next setup.
bool InstallEngine::listEntriesLeftBehind(const QList<PlannedEntry>& planned)
{
    const QString place = platform::realPath(m_target.destination);
    QSet<QString> listed;
    for (const PlannedEntry& entry : planned)
        listed.insert(entry.path);
    for (const UninstallItem& item : m_earlier) {
        if (item.kind != UninstallItem::Entry || listed.contains(item.path) || !holdsListedEntry(item, item.path, place))
            continue;
        const QString line = item.hash.isEmpty() ? item.path : item.hash + QLatin1Char('\t') + item.path;
        if (!m_log.add(UninstallItem::Entry, line))
            return fail(QStringLiteral("The list of installed files cannot be written: %1").arg(m_log.errorString()));
    }
    return true;
}

// Over an earlier install, its list in place names the entries this install is about to
// write, before the first is written: until the new install takes its place, what stands at
// an entry's name is the earlier install's or this one's, and its list says so of both.
bool InstallEngine::nameEntriesInEarlierList(const QList<PlannedEntry>& planned)
{
    if (!m_foundEarlier)
        return true;
    QFile list(QDir(m_target.destination).filePath(kUninstallLogName));
    if (!list.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The list of installed files \"%1\" cannot be read: %2")
                        .arg(list.fileName(), platform::failureReason(list)));
    const QByteArray before = list.readAll();
    QList<std::pair<QString, QByteArray>> entries;
    for (const PlannedEntry& entry : planned)
        entries.append({entry.path, entry.text});
    const QByteArray named = listNamingEntries(before, entries);
    if (named != before) {
        m_earlierList = before;
        if (const QString why = writeListWhole(m_target.destination, named,
                                               [this, &list] { reach(InstallStep::ListWhole, list.fileName()); });
            !why.isEmpty())
            return fail(QStringLiteral("The list of installed files cannot be written: %1").arg(why));
    }
    reach(InstallStep::EntriesNamed, list.fileName());
    return true;
}

bool InstallEngine::writeEntry(const PlannedEntry& entry)
{
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther
        | (entry.executable ? QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther
                            : QFileDevice::Permissions());
    // What it held before comes back when the install does not go through.
    QFile before(entry.path);
    m_writtenEntries.append(
        {entry.path, before.open(QIODevice::ReadOnly) ? std::optional(before.readAll()) : std::nullopt});
    // What an earlier write of it cut short left beside it goes first: the list names only
    // the entry, and a stray file would keep the folder from being removed with the install.
    platform::removeStoppedEntryWrites(entry.path);
    QString why;
    return platform::writeEntryWhole(entry.path, entry.text, mode, &why,
                                     [this, &entry] { reach(InstallStep::EntryWhole, entry.path); })
        || fail(QStringLiteral("The entry \"%1\" cannot be written: %2").arg(entry.path, why));
}

void InstallEngine::reach(InstallStep step, const QString& item)
{
    if (reaching)
        reaching(step, item);
}

} // namespace installer
