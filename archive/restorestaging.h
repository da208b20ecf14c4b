#pragma once
// How a restore puts files in place without losing the ones it replaces. Every file the
// archive brings is first written to "<folder>/.restore-work/new" and every table there is
// opened and checked; only then are the current files moved to ".restore-work/old" and the
// new ones moved in, after a list of the moves is written. A failure on the way, or the next
// restore after a run that was cut short, moves the old files back.

#include "archive/zipfile.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace archive {

// The file name an entry is restored under: the last part of its stored name, whatever the
// separator the archive used.
QString entryFileName(const QString& storedName);
// The same, for an entry a restore may write: empty for a folder entry; throws ZipError
// naming a link or special file, or a name that is ".", ".." or holds control characters.
QString checkedEntryName(const ZipEntry& entry);

class RestoreStaging {
public:
    explicit RestoreStaging(QList<QString> folders);
    ~RestoreStaging();   // abandons what was not committed

    // Puts back what a restore cut short left in any of the folders.
    void recoverLeftovers();

    bool isStaged(int folder, const QString& name) const;
    // The current file `name` would replace in folder `folder` (names compared without regard
    // to case), or empty.
    QString existingTarget(int folder, const QString& name) const;
    // Writes the entry to the staging folder; throws ZipError when it does not fit on the disk,
    // lies about its size or is damaged.
    void extract(int folder, const ZipReader& reader, const ZipEntry& entry, const QString& name);
    // Opens every staged table; throws ZipError naming one that is damaged, or one whose
    // current file is open in this program.
    void checkTables() const;
    // Moves the staged files in. With `replaceMasks`, the current files of folder i matching
    // list i go first. On failure every folder is put back as it was and ZipError thrown.
    void commit(const QList<QStringList>& replaceMasks);
    // Drops the staged files; the folders stay as they are.
    void abandon();

    int writtenCount() const { return m_written; }

private:
    QString workOf(int folder) const;
    void rollBack(int folder) const;
    QList<QString> m_folders;
    QList<QSet<QString>> m_staged;   // lower-case names staged per folder
    QList<QStringList> m_names;      // names as staged, per folder
    int m_written = 0;
    bool m_done = false;
};

}  // namespace archive
