#include "installer/uninstalllog.h"

#include "installer/installengine.h"
#include "installer/schedulerstate.h"
#include "installer/setupscratch.h"
#include "platform/desktop/desktopentry.h"
#include "platform/desktop/entrywrite.h"
#include "platform/desktop/schedulerentry.h"
#include "platform/drive/filewrite.h"
#include "platform/home/programfolder.h"
#include "platform/text/messagetext.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <unistd.h>

namespace installer {

namespace {

QChar kindLetter(UninstallItem::Kind kind)
{
    switch (kind) {
    case UninstallItem::Folder: return QLatin1Char('D');
    case UninstallItem::File: return QLatin1Char('F');
    case UninstallItem::Entry: return QLatin1Char('L');
    case UninstallItem::EntryFolder: return QLatin1Char('E');
    }
    return QLatin1Char('?');
}

const QString kApplications = QStringLiteral("applications");
const QString kDesktop = QStringLiteral("desktop");
const QString kAutostart = QStringLiteral("autostart");

bool isPlainAbsolute(const QString& path)
{
    if (!QDir::isAbsolutePath(path) || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\t')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString& p) { return p == QLatin1String(".") || p == QLatin1String(".."); });
}

// Inside `root` (not `root` itself) once links in the path's folders are followed.
bool liesInside(const QString& path, const QString& root)
{
    const QString parent = platform::realPath(QFileInfo(path).path());
    const QString base = platform::realPath(root);
    return parent == base || parent.startsWith(base + QLatin1Char('/'));
}

// `folder` is `root` or a folder above it (but never "/"), both as the disk knows them.
bool isFolderOrAbove(const QString& folder, const QString& root)
{
    return folder == root || (root.startsWith(folder + QLatin1Char('/')) && folder != QLatin1String("/"));
}

// The user's entry folders an install may have written into, as the disk knows them: those of
// today and those the list's "E" lines name (the user's when the install wrote into them).
struct KnownEntryFolders {
    QStringList applications;
    QStringList desktops;
    QStringList autostarts;

    KnownEntryFolders(const EntryFolders& today, const QList<UninstallItem>& listed)
    {
        add(kApplications, today.applications);
        add(kDesktop, today.desktop);
        add(kAutostart, today.autostart);
        for (const UninstallItem& item : listed)
            if (item.kind == UninstallItem::EntryFolder)
                add(item.entryKind, item.path);
    }
    void add(const QString& kind, const QString& folder)
    {
        if (folder.isEmpty())
            return;
        QStringList& list = kind == kApplications ? applications : kind == kDesktop ? desktops : autostarts;
        if (const QString known = platform::realPath(folder); !list.contains(known))
            list << known;
    }
    // Where the install puts its menu and desktop entries.
    bool holdsEntries(const QString& folder) const { return applications.contains(folder) || desktops.contains(folder); }
    // The kind of folder `folder` was or is, or empty.
    QString kindOf(const QString& folder) const
    {
        return applications.contains(folder) ? kApplications
            : desktops.contains(folder)       ? kDesktop
            : autostarts.contains(folder)     ? kAutostart
                                              : QString();
    }
    // The folders the user shares with every other program, which an install may have made:
    // the menu folder and Chronova's log-on folder, with the folders above them.
    bool isMadeFolderOrAbove(const QString& folder) const
    {
        for (const QStringList* roots : {&applications, &autostarts})
            for (const QString& root : *roots)
                if (isFolderOrAbove(folder, root))
                    return true;
        return false;
    }
};

bool isKnownEntryKind(const QString& kind)
{
    return kind == kApplications || kind == kDesktop || kind == kAutostart;
}

bool isInsideHome(const QString& folder)
{
    const QString home = platform::realPath(QDir::homePath());
    return folder.startsWith(home + QLatin1Char('/'));
}

// For a list written before its "E" lines: an entry folder of the user's when the install
// wrote the item, that the user has moved on since (a desktop renamed with a change of
// language, XDG_DATA_HOME or XDG_CONFIG_HOME set elsewhere): the user's own folders, where the
// install puts nothing else. The menu and log-on folders are named "applications" and
// "autostart" wherever they lie in the home folder; the desktop is the home folder or a folder
// in it, and holds only the kit's "Norva Polling".
bool isFormerEntryFolder(const UninstallItem& item)
{
    const QFileInfo info(item.path);
    if (item.kind == UninstallItem::Entry) {
        const QString folder = platform::realPath(info.path());
        const QString home = platform::realPath(QDir::homePath());
        const bool desktop = folder == home || isInsideHome(folder);
        return shippedEntryNames().contains(info.fileName())
            && ((isInsideHome(folder) && QFileInfo(folder).fileName() == QLatin1String("applications"))
                || (desktop && info.fileName() == kDesktopEntryName));
    }
    return item.kind == UninstallItem::Folder && isInsideHome(platform::realPath(item.path))
        && (info.fileName() == QLatin1String("applications") || info.fileName() == QLatin1String("autostart"));
}

bool isAllowed(const UninstallItem& item, const QString& installFolder, const KnownEntryFolders& known,
               const QStringList& formerFolders)
{
    if (!isPlainAbsolute(item.path))
        return false;
    // Says where the install wrote; removes nothing itself.
    if (item.kind == UninstallItem::EntryFolder)
        return isKnownEntryKind(item.entryKind);
    if (item.kind == UninstallItem::Entry) {
        static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
        if (!item.hash.isEmpty() && !sha256.match(item.hash).hasMatch())
            return false;
        const QString folder = platform::realPath(QFileInfo(item.path).path());
        return (known.holdsEntries(folder) && shippedEntryNames().contains(QFileInfo(item.path).fileName()))
            || isFormerEntryFolder(item);
    }
    // The install folder, the entry folders (now or when the install made them) and the folders
    // above them that the install made: only ever removed when empty.
    if (item.kind == UninstallItem::Folder) {
        const QString folder = platform::realPath(item.path);
        if (isFolderOrAbove(folder, platform::realPath(installFolder)) || known.isMadeFolderOrAbove(folder))
            return true;
        if (isInsideHome(folder)
            && std::any_of(formerFolders.begin(), formerFolders.end(),
                           [&folder](const QString& former) { return isFolderOrAbove(folder, former); }))
            return true;
    }
    return liesInside(item.path, installFolder);
}

// Where the entry `item` names is now: in the folder of the same kind the user has today when
// the one it was written into is no longer the user's applications or desktop folder (the kind
// as the list's "E" lines say, or, in an older list, by the folder's name).
QString entryNow(const UninstallItem& item, const EntryFolders& entries, const KnownEntryFolders& known)
{
    const QFileInfo info(item.path);
    const QString folder = platform::realPath(info.path());
    for (const QString& now : {entries.applications, entries.desktop})
        if (!now.isEmpty() && folder == platform::realPath(now))
            return item.path;
    QString kind = known.kindOf(folder);
    if (kind.isEmpty())
        kind = QFileInfo(folder).fileName() == kApplications ? kApplications : kDesktop;
    const QString now = kind == kApplications ? entries.applications : entries.desktop;
    return now.isEmpty() ? item.path : QDir(now).filePath(info.fileName());
}

// A path as the list spells it, with links in its folders followed (the item itself is not).
QString asListed(const QString& path)
{
    const QFileInfo info(path);
    return platform::realPath(info.path()) + QLatin1Char('/') + info.fileName();
}

// The log-on entry `text` starts a program of the install whose programs lie in `bin` (as the
// disk knows it), however its command spells the program's path: through a link, with "//",
// "/./" or "..", by "~" or "$HOME" in a shell's line, relative to its working folder, as an
// assignment's value ("/usr/bin/env LANG=C ..."). One that is "Hidden" starts nothing.
bool startsProgramIn(const QString& text, const QString& bin)
{
    const QStringList paths = platform::desktopEntryCommandPaths(text);
    return std::any_of(paths.begin(), paths.end(), [&bin](const QString& path) {
        return QFileInfo(platform::realPath(path)).path() == bin;
    });
}

// "<installFolder>/bin" as the disk knows it.
QString installBin(const QString& installFolder)
{
    return platform::realPath(QDir(installFolder).absoluteFilePath(QStringLiteral("bin")));
}

// The text of the entry at `path`, as much of it as an entry holds.
QString entryText(const QString& path)
{
    QFile entry(path);
    return entry.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(entry.read(1 << 16)) : QString();
}

// `text` without its "Hidden" keys: what it would start once shown again.
QString unhidden(const QString& text)
{
    static const QRegularExpression hidden(QStringLiteral("^[ \\t]*Hidden[ \\t]*=.*$"), QRegularExpression::MultilineOption);
    return QString(text).remove(hidden);
}

void reach(const UninstallReaching& reaching, UninstallStep step, const QString& item)
{
    if (reaching)
        reaching(step, item);
}

// Chronova's log-on entries `entries` of this install, found while its programs were there
// (an entry may start one through a link of the user's to it). One of the user's that starts
// the install's Chronova stays, and is named.
void removeAutostartEntries(const QStringList& entries, UninstallResult& result, const UninstallReaching& reaching)
{
    for (const QString& entry : entries) {
        if (!platform::isSchedulersEntryFile(entry))
            result.usersLogOnEntries << entry;
        else if (!QFile::remove(entry))
            result.notRemoved << entry;
        else
            reach(reaching, UninstallStep::ItemGone, entry);
    }
}

// An entry that holds something else by now than any of its lines `lines` names stays:
// another install's that took its place, a file of the user's put there, or the entry as the
// user changed it since, which is named when it starts a program that goes with the install
// (however its command spells it), or is one of them hidden since, which starts nothing.
void removeEntry(const QList<UninstallItem>& lines, const QString& path, const QString& installFolder,
                 UninstallResult& result, const UninstallReaching& reaching)
{
    platform::removeStoppedEntryWrites(path);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    const bool listed = std::any_of(lines.begin(), lines.end(), [&](const UninstallItem& line) {
        return holdsListedEntry(line, path, installFolder);
    });
    if (!listed) {
        const QString bin = installBin(installFolder);
        if (const QString text = entryText(path); startsProgramIn(text, bin))
            result.changedEntries << path;
        else if (startsProgramIn(unhidden(text), bin))
            result.hiddenEntries << path;
        return;
    }
    if (!QFile::remove(path))
        result.notRemoved << path;
    else
        reach(reaching, UninstallStep::ItemGone, path);
}

// The folders the desktop gives the user (documents, desktop, downloads,
// music, pictures, videos, public, templates): lists of setups of before named such a folder
// as the install's when it was chosen as the destination, though it was there before.
bool isUsersStandardFolder(const QString& folder)
{
    static const QStandardPaths::StandardLocation kinds[] = {
        QStandardPaths::DesktopLocation,  QStandardPaths::DocumentsLocation,
        QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,       QStandardPaths::PicturesLocation,
        QStandardPaths::MoviesLocation,   QStandardPaths::PublicShareLocation, QStandardPaths::TemplatesLocation};
    return std::any_of(std::begin(kinds), std::end(kinds), [&folder](QStandardPaths::StandardLocation kind) {
        const QString standard = QStandardPaths::writableLocation(kind);
        return !standard.isEmpty() && platform::realPath(standard) == folder;
    });
}

// Deepest first; a folder that still holds something of the user's stays, and so does a
// menu or log-on folder other programs use too, without a word, and one of the user's
// standard folders.
void removeEmptyFolders(QStringList folders, const QString& root, QStringList& notRemoved,
                        const UninstallReaching& reaching)
{
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString& folder : folders) {
        const QString known = platform::realPath(folder);
        if (isUsersStandardFolder(known))
            continue;
        const bool shared = !isFolderOrAbove(known, root) && !known.startsWith(root + QLatin1Char('/'));
        if (!QFileInfo(folder).isDir())
            continue;
        if (QDir().rmdir(folder))
            reach(reaching, UninstallStep::ItemGone, folder);
        else if (!shared)
            notRemoved << folder;
    }
}

// One line of the list as written; kind File for a line of no known form (refused on reading).
UninstallItem itemOfLine(const QString& line)
{
    const QChar kind = line.isEmpty() ? QChar() : line.at(0);
    if (kind == QLatin1Char('E')) {
        const QString rest = line.mid(2);
        const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
        return {UninstallItem::EntryFolder, tab < 0 ? QString() : rest.mid(tab + 1), rest.left(std::max<qsizetype>(tab, 0)), {}};
    }
    if (kind == QLatin1Char('L') && !line.mid(2).startsWith(QLatin1Char('/'))) {
        const QString rest = line.mid(2);
        const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            return {UninstallItem::Entry, rest.mid(tab + 1), {}, rest.left(tab)};
    }
    return {kind == QLatin1Char('D')   ? UninstallItem::Folder
            : kind == QLatin1Char('L') ? UninstallItem::Entry
                                       : UninstallItem::File,
            line.mid(2), {}, {}};
}

QByteArray lineOf(UninstallItem::Kind kind, const QString& path)
{
    return QString(kindLetter(kind) + QLatin1Char('\t') + path + QLatin1Char('\n')).toUtf8();
}

QByteArray entryLine(const QString& path, const QByteArray& text)
{
    return lineOf(UninstallItem::Entry, contentHash(text) + QLatin1Char('\t') + path);
}

bool isFormedLine(const QString& line)
{
    const QChar kind = line.isEmpty() ? QChar() : line.at(0);
    return line.size() > 2 && line.at(1) == QLatin1Char('\t')
        && (kind == QLatin1Char('D') || kind == QLatin1Char('F') || kind == QLatin1Char('L') || kind == QLatin1Char('E'));
}

// What a file holds as the lines of a list.
struct ListLines {
    QStringList whole;   // the lines that end
    bool cut = false;    // a last line without its end follows
};

// The lines of `path` when it is a plain file of the user's, of a list's size, that holds
// nothing but lines of a list's form; the last one may be cut short as a stopped write leaves
// it (its kind's letter and its tab, at least).
std::optional<ListLines> listLinesOf(const QString& path)
{
    const QFileInfo info(path);
    constexpr qint64 kLargestList = 64 << 20;
    QFile file(path);
    if (!info.isFile() || info.isSymLink() || info.ownerId() != ::getuid() || info.size() > kLargestList
        || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<QByteArray> lines = file.readAll().split('\n');
    const QByteArray last = lines.takeLast();
    ListLines read;
    for (const QByteArray& line : lines) {
        read.whole << QString::fromUtf8(line);
        if (!isFormedLine(read.whole.last()))
            return std::nullopt;
    }
    read.cut = !last.isEmpty();
    if (read.cut && !(QByteArrayView("DFLE").contains(last.at(0)) && (last.size() == 1 || last.at(1) == '\t')))
        return std::nullopt;
    return read;
}

// What a write of the note `note` stopped before it took its name left beside it goes: a file
// of its temporary's name, whatever it holds.
void removeStoppedNoteWrites(const QString& note)
{
    platform::removeTemporaryBeside(note);
}

// Writes the note of `folders` (the install folder and those above it that the install made)
// beside the topmost of them, whole; its path, or empty when there is nothing to note or it
// could not be written (a stop then leaves them unnamed, as empty folders of the user's).
QString noteFoldersLeft(const QStringList& folders, const UninstallReaching& reaching)
{
    if (folders.isEmpty())
        return {};
    const QString top = *std::min_element(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('/')) < b.count(QLatin1Char('/'));
    });
    QByteArray text;
    for (const QString& folder : folders)
        text += QStringLiteral("D\t%1\n").arg(folder).toUtf8();
    const QString note = stoppedUninstallListFor(top);
    removeStoppedNoteWrites(note);
    const auto whole = [&reaching, &note] {
        if (reaching)
            reaching(UninstallStep::NoteWhole, note);
    };
    return platform::writeThroughTemporary(note, text, QFileDevice::ReadOwner | QFileDevice::WriteOwner, nullptr, whole)
        ? note
        : QString();
}

} // namespace

bool UninstallLogWriter::open(const QString& installFolder)
{
    m_file.close();
    m_file.setFileName(QDir(installFolder).filePath(kUninstallLogName));
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
}

bool UninstallLogWriter::add(UninstallItem::Kind kind, const QString& path)
{
    return platform::writeAll(m_file, lineOf(kind, path), &m_error);
}

bool UninstallLogWriter::addEntry(const QString& path, const QByteArray& text)
{
    return platform::writeAll(m_file, entryLine(path, text), &m_error);
}

QByteArray listNamingEntries(const QByteArray& list, const QList<std::pair<QString, QByteArray>>& entries)
{
    const QByteArray whole = list.left(list.lastIndexOf('\n') + 1);
    QByteArray added;
    for (const auto& [path, text] : entries) {
        const QByteArray line = entryLine(path, text);
        if (!whole.startsWith(line) && !whole.contains('\n' + line) && !added.contains(line))
            added += line;
    }
    return added.isEmpty() ? list : whole + added;
}

QString writeListWhole(const QString& installFolder, const QByteArray& bytes, const std::function<void()>& whole)
{
    const QString list = QDir(installFolder).filePath(kUninstallLogName);
    // The list keeps its rights.
    QFileDevice::Permissions rights = QFile::permissions(list);
    if (rights == QFileDevice::Permissions())
        rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QString why;
    return platform::writeThroughTemporary(list, bytes, rights, &why, whole) ? QString() : why;
}

bool isStoppedListWrite(const QString& path)
{
    const QString list = QDir(QFileInfo(path).path()).filePath(kUninstallLogName);
    const QFileInfo info(path);
    return info.fileName() == QFileInfo(platform::temporaryBeside(list)).fileName() && (info.isSymLink() || !info.isDir());
}

void removeStoppedListWrites(const QString& installFolder)
{
    const QString list = QDir(installFolder).filePath(kUninstallLogName);
    const std::optional<ListLines> leftover = listLinesOf(platform::temporaryBeside(list));
    if (!platform::removeTemporaryBeside(list) || !leftover)
        return;
    const QStringList& lines = leftover->whole;
    if (lines.isEmpty() || QFileInfo::exists(list) || QFileInfo(list).isSymLink())
        return;
    QStringList folders;
    const QString root = QDir::cleanPath(installFolder);
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("D\t")) && isFolderOrAbove(QDir::cleanPath(line.mid(2)), root))
            folders << QDir::cleanPath(line.mid(2));
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : folders)
        if (!QFileInfo(folder).isSymLink())
            QDir().rmdir(folder);
}

QString listTemporaryFor(const QString& installFolder)
{
    return platform::temporaryBeside(QDir(installFolder).filePath(kUninstallLogName));
}

bool UninstallLogWriter::addEntryFolder(const QString& entryKind, const QString& folder)
{
    return add(UninstallItem::EntryFolder, entryKind + QLatin1Char('\t') + folder);
}

QList<UninstallItem> entryFolderItems(const EntryFolders& entries)
{
    QList<UninstallItem> items;
    for (const auto& [kind, folder] : {std::pair{kApplications, entries.applications}, std::pair{kDesktop, entries.desktop},
                                       std::pair{kAutostart, entries.autostart}})
        if (!folder.isEmpty())
            items << UninstallItem{UninstallItem::EntryFolder, QDir::cleanPath(folder), kind, {}};
    return items;
}

QStringList shippedEntryNames()
{
    return QStringLiteral(NORVA_SHIPPED_ENTRIES).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

void removeStoppedChronovaEntryWrites(const QString& autostart)
{
    if (autostart.isEmpty())
        return;
    const QDir folder(autostart);
    // The entries whose writes may have been stopped, found by their temporaries.
    QSet<QString> entries;
    static const QRegularExpression temporary(
        QStringLiteral("^\\.(vantrel-chronova[^/]*\\.desktop)\\.norva-new$"));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = temporary.match(name);
        if (match.hasMatch())
            entries.insert(match.captured(1));
    }
    for (const QString& entry : entries)
        platform::removeStoppedEntryWrites(folder.filePath(entry));
}

namespace {

// The log-on entries in `autostart` whose names match `chronovas` (with `others`: every other
// entry) that start a program of the install in `installFolder`.
QStringList logOnEntriesStarting(const QString& installFolder, const QString& autostart, const QStringList& chronovas,
                                 bool others)
{
    if (autostart.isEmpty())
        return {};
    const QString bin = installBin(installFolder);
    const QDir folder(autostart);
    const QStringList named = folder.entryList(chronovas, QDir::Files);
    QStringList entries;
    for (const QString& name : folder.entryList({QStringLiteral("*.desktop")}, QDir::Files))
        if (named.contains(name) != others && startsProgramIn(entryText(folder.filePath(name)), bin))
            entries << folder.filePath(name);
    return entries;
}

const QStringList kChronovaEntries{QStringLiteral("vantrel-chronova*.desktop")};

} // namespace

QStringList chronovaEntriesOf(const QString& installFolder, const QString& autostart)
{
    return logOnEntriesStarting(installFolder, autostart, kChronovaEntries, false);
}

QStringList otherLogOnEntriesOf(const QString& installFolder, const QString& autostart)
{
    return logOnEntriesStarting(installFolder, autostart, kChronovaEntries, true);
}

QString entryInstallFolder(const QString& entryPath)
{
    QFile entry(entryPath);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString exec = platform::desktopEntryKey(QString::fromUtf8(entry.read(1 << 16)), QStringLiteral("Exec"));
    static const QString shipped = QStringLiteral("/share/norvapoll/");
    for (const QString& spelt : platform::desktopExecArguments(exec)) {
        if (!QDir::isAbsolutePath(spelt))
            continue;
        const QString argument = QDir::cleanPath(spelt);
        const QFileInfo program(argument);
        if (program.path().endsWith(QLatin1String("/bin")))
            return QDir::cleanPath(program.path() + QStringLiteral("/.."));
        if (const qsizetype at = argument.indexOf(shipped); at > 0)
            return QDir::cleanPath(argument.left(at));
    }
    return {};
}

QString otherInstallWithEntries(const QString& installFolder, const EntryFolders& entries)
{
    const QString own = platform::realPath(installFolder);
    for (const QString& folder : {entries.applications, entries.desktop}) {
        if (folder.isEmpty())
            continue;
        for (const QString& name : shippedEntryNames()) {
            const QString other = entryInstallFolder(QDir(folder).filePath(name));
            if (!other.isEmpty() && platform::realPath(other) != own
                && QFileInfo::exists(QDir(other).filePath(kUninstallLogName)))
                return other;
        }
    }
    return {};
}

QString contentHash(const QByteArray& bytes)
{
    return platform::entryHash(bytes);
}

bool holdsListedEntry(const UninstallItem& item, const QString& path, const QString& installFolder)
{
    if (item.hash.isEmpty()) {
        const QString named = entryInstallFolder(path);
        return !named.isEmpty() && platform::realPath(named) == platform::realPath(installFolder);
    }
    return platform::entryHolds(path, item.hash);
}

QStringList unlistedItems(const QString& folder, const QList<UninstallItem>& items)
{
    QSet<QString> listed{asListed(QDir(folder).filePath(kUninstallLogName))};
    for (const UninstallItem& item : items)
        listed.insert(asListed(item.path));
    QStringList unlisted;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (const QString item = it.next(); !listed.contains(asListed(item)))
            unlisted << item;
    unlisted.sort();
    return unlisted;
}

namespace {

// Finishes the uninstall whose note (stoppedUninstallListFor) lies beside `up`, when one does:
// the folders it names from `up` down (nothing beside or above it) go when empty, deepest
// first, and the note goes. What the note names that stays (it holds something no list names
// any more: the user's) is returned. With `lock`, the install folder the note names is locked
// for the while, and a note whose install a setup or an uninstall works on now is left to it.
QStringList finishNoteBeside(const QString& up, bool lock)
{
    const QString note = stoppedUninstallListFor(up);
    // A note stopped on its way to its name: the list was still there then.
    removeStoppedNoteWrites(note);
    const std::optional<ListLines> lines = listLinesOf(note);
    if (!lines)
        return {};
    QStringList folders;
    for (const QString& line : lines->whole)
        if (line.startsWith(QLatin1String("D\t")) && isFolderOrAbove(up, QDir::cleanPath(line.mid(2))))
            folders << QDir::cleanPath(line.mid(2));
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    std::unique_ptr<InstallFolderLock> held;
    if (lock && !folders.isEmpty()) {
        held = std::make_unique<InstallFolderLock>(folders.first());
        if (!held->problem().isEmpty())
            return {};
    }
    QStringList stay;
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (!info.isSymLink() && !QDir().rmdir(folder) && info.isDir())
            stay << folder;
    }
    QFile::remove(note);
    return stay;
}

// The folders from `folder` up to the root, the first first.
QStringList foldersUpFrom(const QString& folder)
{
    QStringList up;
    if (QDir::isAbsolutePath(folder))
        for (QFileInfo at(QDir::cleanPath(folder)); at.filePath() != at.path(); at.setFile(at.path()))
            up << at.filePath();
    return up;
}

} // namespace

QStringList finishStoppedUninstall(const QString& installFolder)
{
    QStringList stay;
    for (const QString& up : foldersUpFrom(installFolder))
        stay += finishNoteBeside(up, false);
    return stay;
}

QStringList finishStoppedUninstalls(const QString& folder)
{
    QStringList ups = foldersUpFrom(folder) + foldersUpFrom(defaultDestination());
    // The notes in the home folder, and what writes of them stopped before they took their
    // names left there.
    const QDir home(QDir::homePath());
    const QString temporaryEnd = platform::temporaryBeside(QStringLiteral("/.x")).mid(3);
    for (QString name : home.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.endsWith(temporaryEnd))
            name.chop(temporaryEnd.size());
        if (const QString up = folderOfStoppedUninstallList(home.filePath(name)); !up.isEmpty())
            ups << up;
    }
    ups.removeDuplicates();
    QStringList stay;
    for (const QString& up : ups)
        stay += finishNoteBeside(up, true);
    return stay;
}

QString stoppedUninstallsLeftText(const QStringList& stay)
{
    if (stay.isEmpty())
        return {};
    return QStringLiteral("An uninstall that was stopped before its end had left these folders; they hold items that "
                          "are not part of an install, and stay as they are:\n")
        + stay.join(QLatin1Char('\n'));
}

EntryFolders userEntryFolders()
{
    return {platform::userApplicationsFolder(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
            platform::userAutostartFolder()};
}

bool readUninstallLog(const QString& installFolder, const EntryFolders& entryFolders, QList<UninstallItem>& items,
                      QString& error)
{
    QFile file(QDir(installFolder).filePath(kUninstallLogName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("The list of installed files \"%1\" cannot be read: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    items.clear();
    QStringList lines;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        // A line cut short by a stop of the install: its item was never made.
        if (!line.endsWith(QLatin1Char('\n')))
            break;
        lines << line.chopped(1);
    }
    QList<UninstallItem> read;
    for (const QString& line : lines)
        read << itemOfLine(line);
    const KnownEntryFolders known(entryFolders, read);
    // The folders that were entry folders when an install of a list without "E" lines wrote
    // into them, and that the user has moved on since: the folders it made above them are its
    // own too.
    QStringList formerFolders;
    for (const UninstallItem& item : read)
        if (isPlainAbsolute(item.path) && isFormerEntryFolder(item))
            formerFolders << platform::realPath(item.kind == UninstallItem::Entry ? QFileInfo(item.path).path() : item.path);
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QString& line = lines[number];
        if (line.isEmpty())
            continue;
        if (!isFormedLine(line)) {
            error = QStringLiteral("Line %1 of \"%2\" (\"%3\") is not a line of a list of installed files. Delete that "
                                   "line from the list, then try again.")
                        .arg(number + 1)
                        .arg(file.fileName(), platform::startOf(line));
            return false;
        }
        if (!isAllowed(read[number], installFolder, known, formerFolders)) {
            error = QStringLiteral("Line %1 of \"%2\" names \"%3\", which is neither in the install folder nor in a "
                                   "folder the install put its menu, desktop or log-on entries in. If you have moved "
                                   "that folder since the install (your desktop, or XDG_DATA_HOME or XDG_CONFIG_HOME set "
                                   "otherwise), set it as it was and try again; or remove what the line names yourself, "
                                   "delete the line from the list and try again.")
                        .arg(number + 1)
                        .arg(file.fileName(), read[number].path);
            return false;
        }
        items << read[number];
    }
    return true;
}

UninstallResult removeInstalled(const QString& installFolder, const EntryFolders& entryFolders,
                                const UninstallReaching& reaching)
{
    UninstallResult result;
    // A setup stopped while its new files went in goes on first: the list read is then theirs.
    recoverStoppedSetup(installFolder);
    removeStoppedCalendarWrites(installFolder, entryFolders.autostart);
    QList<UninstallItem> items;
    if (!readUninstallLog(installFolder, entryFolders, items, result.message)) {
        result.refused = true;
        result.message += QStringLiteral(" Nothing was removed.");
        return result;
    }
    return removeListed(installFolder, entryFolders, items, reaching);
}

namespace {

constexpr qsizetype kItemsNamed = 20;

// What the install folder still holds once the install is gone: the items the list did not
// name (the user's), those that lie deepest, for the user to know what keeps the folders. In a
// folder of the user's, which stays anyway, only files: setup took it holding nothing but
// folders, so they came after the install, and may be taken for its own ("uninstall.log.backup").
QStringList keptInInstallFolder(const QString& installFolder, const QList<UninstallItem>& items, bool foldersToo)
{
    QStringList kept;
    if (!QFileInfo(installFolder).isDir())
        return kept;
    for (const QString& item : unlistedItems(installFolder, items)) {
        const QFileInfo info(item);
        const bool folder = info.isDir() && !info.isSymLink();
        if (!folder || (foldersToo && QDir(item).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)))
            kept << item;
    }
    return kept;
}

QString namedList(const QStringList& items)
{
    QString text = items.mid(0, kItemsNamed).join(QLatin1Char('\n'));
    if (items.size() > kItemsNamed)
        text += QStringLiteral("\nand %1 more").arg(items.size() - kItemsNamed);
    return text;
}

} // namespace

UninstallResult removeListed(const QString& installFolder, const EntryFolders& entryFolders,
                             const QList<UninstallItem>& items, const UninstallReaching& reaching)
{
    UninstallResult result;
    const KnownEntryFolders known(entryFolders, items);
    recoverStoppedSetup(installFolder);
    // Chronova's log-on entries of this install, in the log-on folder of today, in those the
    // list names, and in those an older list's install made that the user has moved on from;
    // with what stopped writes of them left.
    QStringList autostarts = known.autostarts;
    for (const UninstallItem& item : items)
        if (item.kind == UninstallItem::Folder && isFormerEntryFolder(item)
            && QFileInfo(item.path).fileName() == kAutostart && !autostarts.contains(platform::realPath(item.path)))
            autostarts << platform::realPath(item.path);
    QStringList logOnEntries;
    for (const QString& autostart : autostarts) {
        removeStoppedChronovaEntryWrites(autostart);
        logOnEntries += chronovaEntriesOf(installFolder, autostart);
        result.otherLogOnEntries += otherLogOnEntriesOf(installFolder, autostart);
    }
    QStringList folders;
    QSet<QString> entriesDone;
    for (const UninstallItem& item : items) {
        if (item.kind == UninstallItem::EntryFolder)
            continue;
        if (item.kind == UninstallItem::Folder) {
            folders << QDir::cleanPath(item.path);
            continue;
        }
        if (item.kind == UninstallItem::Entry) {
            if (entriesDone.contains(item.path))
                continue;
            entriesDone.insert(item.path);
            QList<UninstallItem> lines;
            std::copy_if(items.begin(), items.end(), std::back_inserter(lines), [&item](const UninstallItem& line) {
                return line.kind == UninstallItem::Entry && line.path == item.path;
            });
            removeEntry(lines, item.path, installFolder, result, reaching);
            // Where the user's folder of that kind is today (a desktop renamed since).
            if (const QString now = entryNow(item, entryFolders, known); now != item.path)
                removeEntry(lines, now, installFolder, result, reaching);
            continue;
        }
        const QFileInfo info(item.path);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (QFile::remove(item.path))
            reach(reaching, UninstallStep::ItemGone, item.path);
        else
            result.notRemoved << item.path;
    }
    removeAutostartEntries(logOnEntries, result, reaching);
    // The list goes last but for the folders that hold it, so that an uninstall stopped at any
    // point leaves either its list or an empty install folder.
    const QString root = platform::realPath(installFolder);
    QStringList holding;
    for (const QString& folder : folders)
        if (isFolderOrAbove(platform::realPath(folder), root))
            holding << folder;
    for (const QString& folder : holding)
        folders.removeAll(folder);
    // The install folder is the install's: should it stay, what keeps it is named.
    const bool folderWasTheInstalls = std::any_of(holding.begin(), holding.end(), [&root](const QString& folder) {
        return platform::realPath(folder) == root;
    });
    removeEmptyFolders(folders, root, result.notRemoved, reaching);
    // Once the list is gone the folders that held it are named beside the topmost of them, so
    // that a setup into the same place after a stop here knows them for the install's.
    const QString note = noteFoldersLeft(holding, reaching);
    const QString log = QDir(installFolder).filePath(kUninstallLogName);
    if (!QFile::remove(log))
        result.notRemoved << log;
    else
        reach(reaching, UninstallStep::ListGone, log);
    removeEmptyFolders(holding, root, result.notRemoved, reaching);
    if (!note.isEmpty())
        QFile::remove(note);
    // Uninstalls of other installs stopped after their lists went: their folders may go now
    // that this install's are gone.
    result.leftByStoppedUninstalls = finishStoppedUninstalls(installFolder);
    const QStringList kept = keptInInstallFolder(installFolder, items, folderWasTheInstalls);
    QStringList told;
    if (!result.notRemoved.isEmpty())
        told << QStringLiteral("These items were not removed:\n") + result.notRemoved.join(QLatin1Char('\n'));
    if (!kept.isEmpty())
        told << QStringLiteral("These items are not part of the install and stay as they are, and so do the folders "
                               "that hold them:\n")
                + namedList(kept);
    if (!result.changedEntries.isEmpty())
        told << QStringLiteral("These entries were changed since the install and are kept (they start programs that "
                               "are removed now; delete them when you no longer want them):\n")
                + result.changedEntries.join(QLatin1Char('\n'));
    if (!result.hiddenEntries.isEmpty())
        told << QStringLiteral("These entries were hidden from the menu since the install and are kept (they start "
                               "nothing; delete them when you no longer want them):\n")
                + result.hiddenEntries.join(QLatin1Char('\n'));
    if (!result.leftByStoppedUninstalls.isEmpty())
        told << stoppedUninstallsLeftText(result.leftByStoppedUninstalls);
    if (!result.usersLogOnEntries.isEmpty())
        told << QStringLiteral("These log-on entries at Chronova's name are not as Chronova wrote them (your own, or "
                               "changed since) and are kept (they start programs that are removed now; delete them when "
                               "you no longer want them):\n")
                + result.usersLogOnEntries.join(QLatin1Char('\n'));
    if (!result.otherLogOnEntries.isEmpty())
        told << QStringLiteral("These log-on entries start programs that are removed now and are kept (your own, or "
                               "copies of the menu's entries your desktop made; delete them when you no longer want "
                               "them):\n")
                + result.otherLogOnEntries.join(QLatin1Char('\n'));
    result.message = told.join(QLatin1Char('\n'));
    return result;
}

} // namespace installer
