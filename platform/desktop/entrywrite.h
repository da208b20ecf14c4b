#pragma once
// Writing a desktop entry whole in a folder the user shares with other programs (the menu, the
// desktop, autostart). The bytes go into a temporary file beside the entry that takes the
// entry's name when whole, as every write of the suite does; here the temporary has a name no
// one else gives a file (".<entry>.norva-new", hidden), so that what a stopped write left (a
// log-out, a power cut) is found again by name, and no file of the user's is ever taken for it.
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

// Removes what a stopped write of `entryPath` left beside it: its temporary, when it is a plain
// file holding the start of an entry or nothing yet. Nothing else is ever taken for one: a
// user's file beside the entry ("<entry>.backup", "<entry>.abc123", empty or not) stays.
void removeStoppedEntryWrites(const QString& entryPath);

} // namespace platform
