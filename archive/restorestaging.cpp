/*
 * Replaces files in one or more folders so that a failure part way can be undone. Entries are
 * unpacked into "new" in each folder's work folder, the tables among them are checked there, and
 * commit then moves the current files to "old" and the new ones in, under a journal per folder and
 * one completion mark for all. The order is recoverLeftovers, extract, checkTables, commit; an
 * object destroyed before commit has finished rolls back. Names are matched without regard to case
 * throughout.
 */
#include "archive/restorestaging.h"

#include "archive/namemask.h"

#include "platform/drive/filewrite.h"
#include "platform/table/restructure.h"
#include "platform/table/swapjournal.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/text/messagetext.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace archive {

namespace {

// QFile::rename does not overwrite, so the target goes first; a missing target is no failure,
// hence the unchecked result.
bool moveFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::rename(from, to);
}

// Counted in UTF-8, not in characters: 200 letters of two bytes each make 400 and are refused.
constexpr qsizetype kLongestName = 255;   // bytes

// Where a file of this name lies in a folder the program opens it as a table.
bool takesATablesPlace(const QString& name)
{
    return name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive);
}

}  // namespace

// Both slashes count as separators, so "data\sub/Poll.dat" gives "Poll.dat"; a name ending in a
// slash gives an empty text.
QString entryFileName(const QString& storedName)
{
    QString name = storedName;
    name.replace(u'\\', u'/');
    return name.section(u'/', -1);
}

// An empty result means a folder entry, to be skipped; anything else unusable throws. The folder
// test must come first, because such an entry has an empty file name and would otherwise be
// refused as a bad name.
QString checkedEntryName(const ZipEntry& entry)
{
    const QString name = entryFileName(entry.storedName);
    if (entry.storedName.endsWith(u'/') || entry.storedName.endsWith(u'\\'))
        return {};
    if (!entry.regularFile)
        throw ZipError(QStringLiteral("The archive entry %1 is not a plain file and is refused").arg(entry.storedName));
    bool control = false;
    for (QChar c : name)
        control = control || c.unicode() < 0x20 || c.unicode() == 0x7f;
    if (name.isEmpty() || name == u"." || name == u".." || control)
        throw ZipError(QStringLiteral("The archive entry \"%1\" has a name that cannot be restored").arg(entry.storedName));
    // No file system keeps a longer name, and none of ours comes near it.
    if (name.toUtf8().size() > kLongestName)
        throw ZipError(QStringLiteral("The archive entry \"%1\" has a name too long to be restored")
                           .arg(platform::startOf(name)));
    return name;
}

// A folder given twice gets one slot, since it has only one work folder and one journal. For A, B,
// A the folders kept are A, B and m_slot is 0, 1, 0. The public methods taking a folder index
// expect the caller's numbering and translate it through m_slot; workOf, currentFiles and
// currentTarget expect the slot.
RestoreStaging::RestoreStaging(const QList<QString>& folders)
{
    QStringList keys;
    for (const QString& folder : folders) {
        const QString key = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (!keys.contains(key)) {
            keys.append(key);
            m_folders.append(folder);
        }
        m_slot.append(int(keys.indexOf(key)));
    }
    m_current.resize(m_folders.size());
    m_staged.resize(m_folders.size());
    m_names.resize(m_folders.size());
}

// Also runs after a commit that threw, because m_done is set only once everything is finished.
RestoreStaging::~RestoreStaging()
{
    if (!m_done)
        abandon();
}

QString RestoreStaging::workOf(int folder) const
{
    return platform::swapjournal::workFolder(m_folders[folder]);
}

// The journal is settled before the work folder is deleted, since "old" may hold the only copy of
// a file moved aside. Called after extract, this would delete the staged files too.
void RestoreStaging::recoverLeftovers()
{
    for (int i = 0; i < m_folders.size(); ++i) {
        platform::swapjournal::settleNow(m_folders[i]);
        QDir(workOf(i)).removeRecursively();
    }
}

bool RestoreStaging::isStaged(int folder, const QString& name) const
{
    return m_staged[m_slot[folder]].contains(name.toLower());
}

// Lists the folder on first use and keeps that answer, so later moves do not show in it. Each
// lower-case key holds a list because a case-sensitive file system can have both "Poll.dat" and
// "poll.dat".
const QHash<QString, QStringList>& RestoreStaging::currentFiles(int folder) const
{
    std::optional<QHash<QString, QStringList>>& files = m_current[folder];
    if (!files) {
        files.emplace();
        for (const QString& name : QDir(m_folders[folder]).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            (*files)[name.toLower()].append(name);
    }
    return *files;
}

QString RestoreStaging::existingTarget(int folder, const QString& name) const
{
    return currentTarget(m_slot[folder], name);
}

QString RestoreStaging::currentTarget(int at, const QString& name) const
{
    const QStringList same = currentFiles(at).value(name.toLower());
    if (same.isEmpty())
        return {};
    // The exact spelling wins; otherwise the first file differing only in case is the one
    // replaced.
    return QDir(m_folders[at]).filePath(same.contains(name) ? name : same.first());
}

void RestoreStaging::extract(int given, const ZipReader& reader, const ZipEntry& entry, const QString& name)
{
    const int folder = m_slot[given];
    const QString staging = workOf(folder) + QStringLiteral("/new");
    if (QString why; !platform::makeFolder(staging, &why))
        throw ZipError(QStringLiteral("Cannot create the folder %1: %2").arg(staging, why));
    // The entry, the file it replaces kept aside and a margin must fit.
    const QStorageInfo disk(staging);
    // A negative figure is raised to 0 before the cast; as an unsigned number, -1 would be huge
    // and let every entry pass.
    if (disk.isValid() && entry.size > quint64(std::max<qint64>(0, disk.bytesAvailable())))
        throw ZipError(QStringLiteral("%1 in the archive is larger than the free space of %2")
                           .arg(entry.storedName, m_folders[folder]));
    reader.extract(entry, staging + u'/' + name);
    // Recorded only after the extraction returned, so an entry that threw is never moved in by
    // commit.
    m_staged[folder].insert(name.toLower());
    m_names[folder].append(name);
    ++m_written;
}

// Works on the staged copies while the current files are still untouched, and throws at the first
// problem.
void RestoreStaging::checkTables() const
{
    for (int i = 0; i < m_folders.size(); ++i) {
        const QString staging = workOf(i) + QStringLiteral("/new");
        for (const QString& name : m_names[i]) {
            const QString path = staging + u'/' + name;
            const QString current = currentTarget(i, name);
            if (!current.isEmpty() && platform::tablefiles::isOpen(current))
                throw ZipError(QStringLiteral("The table %1 is open in this program; close it and restore again.")
                                   .arg(QFileInfo(current).fileName()));
            const bool tablePlace = takesATablesPlace(name);
            // A file that is no table passes, unless its .dat name would make the program open it
            // as one.
            if (!platform::tablefiles::isTableFile(path)) {
                if (tablePlace)
                    throw ZipError(QStringLiteral("The table %1 in the archive is damaged: it is not a table of this "
                                                  "program").arg(name));
                continue;
            }
            QString problem;
            if (!platform::verifyTable(path, &problem))
                throw ZipError(QStringLiteral("The table %1 in the archive is damaged: %2").arg(name, problem));
            // A table under another extension is verified but not opened.
            if (!tablePlace)
                continue;
            try {
                platform::Table table(staging, name);
                table.open();
            } catch (const platform::TableError& e) {
                throw ZipError(QStringLiteral("The table %1 in the archive is damaged: %2").arg(name, e.message()));
            }
        }
    }
}

// The callback runs after every attempt, failed ones included.
bool RestoreStaging::moveIn(const QString& from, const QString& to)
{
    const bool moved = moveFile(from, to);
    if (m_moved)
        m_moved();
    return moved;
}

// Takes the folders one by one: manifest, journal, then moves. At least one folder must have been
// given, as the mark shared by all lies in the first one's work folder.
void RestoreStaging::commit(const QStringList& replaceMasks)
{
    namespace journal = platform::swapjournal;
    const QString completeMark = workOf(0) + QStringLiteral("/complete");
    // Never returns. Callers pass i - 1 while folder i has had no file moved, and i once its moves
    // have begun; -1 rolls back nothing.
    const auto putBack = [this](int upTo, const QString& text) {
        for (int j = 0; j <= upTo; ++j)
            journal::rollBack(m_folders[j]);
        throw ZipError(text);
    };
    for (int i = 0; i < m_folders.size(); ++i) {
        const QString work = workOf(i);
        const QDir dir(m_folders[i]);
        QStringList manifest;
        // Current files that match the masks but have no staged successor; names starting with a
        // dot are left alone.
        QStringList removed;
        for (const QStringList& names : currentFiles(i))
            for (const QString& name : names)
                if (!name.startsWith(u'.') && matchesAny(name, replaceMasks) && !m_staged[i].contains(name.toLower())) {
                    if (platform::tablefiles::isOpen(dir.filePath(name)))
                        putBack(i - 1, QStringLiteral("The table %1 is open in this program; close it and restore again.")
                                           .arg(name));
                    removed.append(name);
                    manifest.append(u'-' + name);
                }
        QHash<QString, QString> replacing;   // staged name -> current file name
        for (const QString& name : m_names[i]) {
            const QString current = currentTarget(i, name);
            // Staged "Poll.dat" is entered as "=Poll.dat" over a file of that very name, as
            // "+Poll.dat" where there is none, and as "+Poll.dat" with "-poll.dat" over
            // "poll.dat".
            replacing.insert(name, current.isEmpty() ? QString() : QFileInfo(current).fileName());
            const QString currentName = QFileInfo(current).fileName();
            // A current file named in another case is removed, and the new one counts as new.
            manifest.append((currentName == name ? u'=' : u'+') + name);
            if (!current.isEmpty() && currentName != name)
                manifest.append(u'-' + currentName);
        }
        if (manifest.isEmpty())
            continue;
        QDir().mkpath(work + QStringLiteral("/old"));
        // Must be written before the first move, or an interruption would leave moved files with
        // no record of where they belong.
        if (!journal::writeJournal(m_folders[i], manifest, m_folders, completeMark))
            putBack(i - 1, QStringLiteral("Cannot write in %1").arg(m_folders[i]));

        // Once a move fails, the && skips all the later ones.
        bool ok = true;
        for (const QString& name : removed)
            ok = ok && moveIn(dir.filePath(name), work + QStringLiteral("/old/") + name);
        for (const QString& name : m_names[i]) {
            const QString current = replacing.value(name);
            // The current file has to be moved aside first, because moveFile deletes whatever
            // stands at its target.
            if (!current.isEmpty())
                ok = ok && moveIn(dir.filePath(current), work + QStringLiteral("/old/") + current);
            ok = ok && moveIn(work + QStringLiteral("/new/") + name, dir.filePath(name));
        }
        if (!ok)
            putBack(i, QStringLiteral("Cannot replace the files of %1; they were put back as they were.").arg(m_folders[i]));
    }
    // Every folder is done: from the mark on, a run cut short is finished, not undone.
    QDir().mkpath(workOf(0));
    // Until this succeeds every folder can still be rolled back, so a failure here undoes them
    // all. The work folder is created above because a first folder with nothing to change has none
    // yet.
    if (!journal::markComplete(completeMark))
        putBack(int(m_folders.size()) - 1, QStringLiteral("Cannot write in %1").arg(m_folders[0]));
    journal::finish(m_folders, completeMark);
    m_done = true;
}

// Setting m_done keeps the destructor from rolling back a second time.
void RestoreStaging::abandon()
{
    for (const QString& folder : m_folders)
        platform::swapjournal::rollBack(folder);
    m_done = true;
}

}  // namespace archive
