#pragma once
// Writing a desktop entry whole in a folder the user shares with other programs (the menu, the
// desktop, autostart). The bytes go into a temporary file beside the entry that takes the
// entry's name when whole, as every write of the suite does; here the temporary has a name no
// one else gives a file (".<entry>.norva-new", hidden), so that what a stopped write left (a
// log-out, a power cut: the start of an entry, or the NULs of blocks never written) is found
// again by that name and goes, whatever it holds; a file of any other name stays.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>

namespace platform {

// The temporary file a write of `entryPath` goes through.
QString entryTemporaryFor(const QString& entryPath);

// Writes `text` to `entryPath` with `rights`, replacing it only whole. `whole` is called once the
// temporary file holds every byte, before it takes the entry's name (where tests stop a write).
// False with `error` set to the cause.
bool writeEntryWhole(const QString& entryPath, const QByteArray& text, QFileDevice::Permissions rights, QString* error,
                     const std::function<void()>& whole = {});

// Removes what a stopped write of `entryPath` left beside it: a file or a link at its
// temporary's name, whatever it holds. Nothing else is ever taken for one: a user's file beside
// the entry ("<entry>.backup", "<entry>.abc123", empty or not) stays. False when something stays
// at that name (a folder, a file the folder does not let us remove), with `why` naming it and
// what to do.
bool removeStoppedEntryWrites(const QString& entryPath, QString* why = nullptr);

// The SHA-256 of an entry's bytes (hex), as the records of what was written hold it: an entry
// is removed or written over only while it holds what was written, never one the user changed
// or put in its place.
QString entryHash(const QByteArray& bytes);
// Whether the entry at `entryPath` holds bytes of that hash (a file of at most an entry's size).
bool entryHolds(const QString& entryPath, const QString& hash);

// An entry a program writes again and again (Chronova's log-on entry) carries its own record:
// a last line "X-Vantrel-Written-Sha256=<entryHash of the lines before it>". `text` with that
// line added.
QByteArray withWrittenMark(const QByteArray& text);
// Whether `bytes` end in that line and it names the lines before it: written by the program,
// and unchanged since.
bool holdsWrittenMark(const QByteArray& bytes);

} // namespace platform
