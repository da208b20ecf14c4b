#pragma once
// The scheduler's (Chronova's) log-on entry as it writes it, and how an entry it wrote is told
// from one of the user's at the same name: both the scheduler, which writes it over and removes
// it, and the uninstall, which takes it away with the install, go by the same test, so that a
// user's own entry (his own delay line, or ours as he changed it) is never written over or
// removed by either.
#include <QByteArray>
#include <QString>

namespace platform {

// The entry's text for `program` (an absolute path) started on the program folder `folder`
// (as it is spelt: no links are followed here), its written mark included.
QByteArray schedulerEntryText(const QString& program, const QString& folder);

// Whether `bytes` are an entry the scheduler wrote, unchanged since: one carrying its written
// mark, or, written before entries carried the mark, byte for byte what it wrote then for the
// program and folder its command names.
bool isSchedulersEntry(const QByteArray& bytes);
// The same of the file at `path` (never a link, a folder or something far larger than an
// entry: the scheduler writes none), its bytes put in `bytes` when given.
bool isSchedulersEntryFile(const QString& path, QByteArray* bytes = nullptr);

// The program folder an entry's command starts the scheduler on ("NORVAPOLL_HOME=<folder>"),
// empty when it names none.
QString schedulerEntryFolder(const QByteArray& bytes);

// Where the scheduler keeps its log-on entry for the program folder `folder`: the suite
// folder's is "vantrel-chronova.desktop", another folder's carries a short hash of that folder
// in its name, so that two shops' schedulers each start at log-on.
QString schedulerEntryPath(const QString& folder);

// The words for the user about the entry at `path` that is not one the scheduler wrote (his
// own, or the scheduler's as he changed it), followed by `what` becomes of it.
QString usersSchedulerEntryText(const QString& path, const QString& what);
// Said wherever the scheduler is ended for good (its "Terminate", norvapoll's "Calendar Off"):
// the user's own entry at the scheduler's name for `folder` stays, and may start it at the next
// log-on. Empty when none stands there.
QString keptUsersEntryNote(const QString& folder);

} // namespace platform
