#pragma once
// How a restore puts files in place without losing the ones it replaces. Every file the
// archive brings is first written to "<folder>/.restore-work/new" and every table there is
// opened and checked; only then are the current files moved to ".restore-work/old" and the
// new ones moved in, each folder after a journal of its moves is written (see
// platform/table/swapjournal.h). A failure on the way moves the old files back; a run cut
// short is finished or undone before any table of its folders is opened again.

#include "archive/zipfile.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace archive {

// The file name an entry is restored under: the last part of its stored name, whatever the
// separator the archive used.
QString entryFileName(const QString& storedName);
// The same, for an entry a restore may write: empty for a folder entry; throws ZipError
// naming a link or special file, or a name that is ".", ".." or holds control characters.
QString checkedEntryName(const ZipEntry& entry);

class RestoreStaging {
public:
    // Folder i of `folders` receives what list i of a restore brings; two of them may be one
    // folder (a report folder set to the data folder), which is then staged and swapped once.
    explicit RestoreStaging(const QList<QString>& folders);
    ~RestoreStaging();   // abandons what was not committed

    // Settles what a restore cut short left in any of the folders and clears staged leftovers.
    void recoverLeftovers();

    bool isStaged(int folder, const QString& name) const;
    // The current file `name` would replace in folder `folder` (names compared without regard
    // to case), or empty.
    QString existingTarget(int folder, const QString& name) const;
    // Writes the entry to the staging folder; throws ZipError when it does not fit on the disk,
    // lies about its size or is damaged.
    void extract(int folder, const ZipReader& reader, const ZipEntry& entry, const QString& name);
    // Opens every staged table; throws ZipError naming one that is damaged, a file that would
    // take a table's place ("<name>.dat") and is no table this program opens, or one whose
    // current file is open in this program.
    void checkTables() const;
    // Moves the staged files in. The current files of every folder that match `replaceMasks`
    // and that the archive does not bring go first. On failure every folder is put back as
    // it was and ZipError thrown.
    void commit(const QStringList& replaceMasks);
    // Drops the staged files; the folders stay as they are.
    void abandon();

    int writtenCount() const { return m_written; }
    // Called after each file the commit moves (tests stop the program there).
    void setMoveObserver(std::function<void()> observer) { m_moved = std::move(observer); }

private:
    // The members below take the index of a folder in m_folders.
    QString workOf(int folder) const;
    QString currentTarget(int folder, const QString& name) const;
    // The folder's current files by lower-case name, read once: a restore of many entries
    // into a large folder must not list it again for each one.
    const QHash<QString, QStringList>& currentFiles(int folder) const;
    bool moveIn(const QString& from, const QString& to);
    QList<QString> m_folders;        // each folder once
    QList<int> m_slot;               // the index in m_folders of each folder as given
    mutable QList<std::optional<QHash<QString, QStringList>>> m_current;
    std::function<void()> m_moved;
    QList<QSet<QString>> m_staged;   // lower-case names staged per folder
    QList<QStringList> m_names;      // names as staged, per folder
    int m_written = 0;
    bool m_done = false;
};

}  // namespace archive
