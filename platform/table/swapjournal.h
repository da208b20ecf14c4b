#pragma once
// Replacing files of one or more table folders so that a crash never leaves a folder half
// replaced. The new files wait in "<folder>/.restore-work/new"; before the first move a
// journal listing every move of the folder is written; the replaced files are kept in
// ".restore-work/old" until every folder of the replacement is done and a completion mark is
// written in the first one. A replacement cut short is finished when it was marked complete
// and undone otherwise: settleOnce runs before the first table of a folder is opened
// (tablefiles::filePath and TableSession call it), so no table is ever made anew, empty, in
// place of a file that waits in the work folder.

#include <QString>
#include <QStringList>

namespace platform::swapjournal {

// "<folder>/.restore-work".
QString workFolder(const QString& folder);

// Journal lines: "+name" a file with no current one, "=name" one replacing the current file
// of that name, "-name" a current file removed. `folders` are all the folders of the
// replacement (this one among them), `completeMark` the file whose presence says all of them
// are done. False when it could not be written.
bool writeJournal(const QString& folder, const QStringList& moves, const QStringList& folders,
                  const QString& completeMark);
// Writes the completion mark; false when it could not be written.
bool markComplete(const QString& completeMark);
// Drops the kept files of every folder after a completed replacement, the mark's own
// folder last.
void finish(const QStringList& folders, const QString& completeMark);

// Puts the kept files of `folder` back and removes what its journal added; the work folder
// goes. A folder without a journal only loses its work folder.
void rollBack(const QString& folder);

enum class Outcome { Nothing, RolledBack, Completed };
// Settles a replacement cut short that left a journal in `folder`, in all its folders:
// completed when marked so, rolled back otherwise. A work folder without a journal (files
// only staged) is left alone here, since a replacement may be staging into it now: see
// clearStaged(). The notice for the user is kept
// for takeNotices().
Outcome settle(const QString& folder);
// settle() the first time a folder is named in this run of the program; later calls cost a
// look-up.
void settleOnce(const QString& folder);
// settle() now, whether or not it ran before (the program start, a mode switch, a restore).
void settleNow(const QString& folder);
// Removes the work folder of `folder` when it holds no journal: a replacement stopped before
// its first move left the copies it had staged there (tables, settings, user passwords),
// nothing of the folder moved. Only while no replacement of the folder runs, as at the
// program start. False when something of it could not be removed.
bool clearStaged(const QString& folder);
// What settle() did since the last call, one text per replacement, for the user.
QStringList takeNotices();

}  // namespace platform::swapjournal
