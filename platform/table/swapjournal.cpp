/*
 * Makes a replacement of files across several folders recoverable after an interruption. Each
 * folder has a work folder with a journal of the moves and, under "old", the files moved out of
 * the way; a single mark file shared by the folders says that everything is in place. Recovery
 * relies on the journal being written before the first move and the mark only after the last.
 * settle() then either removes the work folders or puts the old files back, and queues a notice
 * for takeNotices() to hand over.
 */
#include "platform/table/swapjournal.h"

#include "platform/drive/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace platform::swapjournal {

namespace {

const QString kWork = QStringLiteral(".restore-work");
const QString kJournal = QStringLiteral("manifest");

// A move line is one tag character followed by a bare file name, so "+a.db" means that a.db had no
// current file before the replacement.
struct Journal {
    QString completeMark;
    QStringList folders;
    QStringList moves;
};

// "@mark", "*folder" and the move lines; a journal without folder lines names its own only.
Journal readJournal(const QString& folder)
{
    Journal journal;
    QFile file(workFolder(folder) + u'/' + kJournal);
    if (!file.open(QIODevice::ReadOnly))
        return journal;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'@'))
            journal.completeMark = line.mid(1);
        else if (line.startsWith(u'*'))
            journal.folders.append(line.mid(1));
        else
            journal.moves.append(line);
    }
    if (journal.folders.isEmpty())
        journal.folders.append(folder);
    return journal;
}

bool moveFile(const QString& from, const QString& to)
{
    // QFile::rename does not overwrite, so the target has to go first.
    QFile::remove(to);
    return QFile::rename(from, to);
}

QString folderKey(const QString& folder)
{
    // Different spellings of a path share one key: "/a/b/../c/" becomes "/a/c".
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QMutex g_noticeLock;
QStringList g_notices;
// Folders settled in this run; settling one may settle others of its replacement.
QRecursiveMutex g_settledLock;
QSet<QString> g_settled;

void addNotice(const QString& text)
{
    const QMutexLocker lock(&g_noticeLock);
    g_notices.append(text);
}

}  // namespace

QString workFolder(const QString& folder)
{
    return folder + u'/' + kWork;
}

bool writeJournal(const QString& folder, const QStringList& moves, const QStringList& folders,
                  const QString& completeMark)
{
    // The mark line is written even when the mark is empty; settle() reads that as never complete
    // and rolls back.
    QStringList lines{u'@' + completeMark};
    for (const QString& each : folders)
        lines.append(u'*' + each);
    lines.append(moves);
    WholeFile file(workFolder(folder) + u'/' + kJournal);
    return file.open() && file.write(lines.join(u'\n').toUtf8()) && file.commit();
}

bool markComplete(const QString& completeMark)
{
    // The mark is an empty file, as only its existence counts. Creating it switches all the
    // folders from undo to completion in one step.
    WholeFile mark(completeMark);
    return mark.open() && mark.commit();
}

void finish(const QStringList& folders, const QString& completeMark)
{
    // The folder holding the mark goes last: if this is cut short, the journals left in other
    // folders still find the mark and are completed, not rolled back. That folder is deleted
    // whole, so the mark must not lie among files to be kept.
    const QString markFolder = folderKey(QFileInfo(completeMark).absolutePath());
    for (const QString& folder : folders)
        if (folderKey(workFolder(folder)) != markFolder)
            QDir(workFolder(folder)).removeRecursively();
    QDir(markFolder).removeRecursively();
}

void rollBack(const QString& folder)
{
    const QString work = workFolder(folder);
    const QDir dir(folder);
    for (const QString& line : readJournal(folder).moves) {
        const QString name = line.mid(1);
        // A name with a slash could lead out of the folder, so such a line is skipped.
        if (name.isEmpty() || name.contains(u'/'))
            continue;
        // With no kept copy and no '+', the current file was never moved away or is already back,
        // so it stays as it is. This lets an interrupted rollback run again.
        const QString kept = work + QStringLiteral("/old/") + name;
        if (QFileInfo::exists(kept))
            moveFile(kept, dir.filePath(name));
        else if (line.startsWith(u'+'))
            QFile::remove(dir.filePath(name));   // it had no current file: whatever stands there is new
    }
    QDir(work).removeRecursively();
}

Outcome settle(const QString& folder)
{
    if (!QFileInfo::exists(workFolder(folder) + u'/' + kJournal))
        return Outcome::Nothing;
    const Journal journal = readJournal(folder);
    QStringList folders = journal.folders;
    // The folder asked about is settled even when its journal lists only others.
    if (!folders.contains(folder))
        folders.append(folder);
    const QString where = folders.join(QStringLiteral(", "));
    if (!journal.completeMark.isEmpty() && QFileInfo::exists(journal.completeMark)) {
        finish(folders, journal.completeMark);
        addNotice(QStringLiteral("A restore was cut short after all its files were in place; it has been completed "
                                 "in: %1")
                      .arg(where));
        return Outcome::Completed;
    }
    // Each folder is undone from its own journal; one already rolled back has none left and
    // contributes no moves.
    for (const QString& each : folders)
        rollBack(each);
    addNotice(QStringLiteral("A restore was cut short while it replaced files; the files it had replaced have been "
                             "put back in: %1")
                  .arg(where));
    return Outcome::RolledBack;
}

void settleOnce(const QString& folder)
{
    // Held until settling ends, so a second thread waits for the result. settleNow() takes the
    // lock again, which is why it is recursive.
    const QMutexLocker lock(&g_settledLock);
    if (!g_settled.contains(folderKey(folder)))
        settleNow(folder);
}

void settleNow(const QString& folder)
{
    const QMutexLocker lock(&g_settledLock);
    // Settles again even if the folder was settled before, and counts as its one time for
    // settleOnce().
    g_settled.insert(folderKey(folder));
    settle(folder);
}

bool clearStaged(const QString& folder)
{
    const QString work = workFolder(folder);
    // Without a journal the work folder holds only preparations and can go. With one, it may hold
    // the sole copies of replaced files, so it is left to settle(); that too returns true.
    if (!QFileInfo::exists(work) || QFileInfo::exists(work + u'/' + kJournal))
        return true;
    return QDir(work).removeRecursively();
}

QStringList takeNotices()
{
    const QMutexLocker lock(&g_noticeLock);
    // The list is emptied under the same lock, so each notice is handed over once.
    return std::exchange(g_notices, {});
}

}  // namespace platform::swapjournal
