#pragma once
// The scheduler's start at log-on: a desktop entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart) that starts the running executable by
// its absolute path on the program folder it was written from (NORVAPOLL_HOME set in its
// command), so that at the next log-on Chronova serves the folder the user scheduled in. The
// suite folder's entry is "vantrel-chronova.desktop"; another folder's carries a short hash of
// that folder in its name, so two shops' schedulers each start at log-on. The entry names the
// program as its TryExec too, so that once the program is removed the desktop skips it.

#include <QString>

QString AutostartEntryPath(const QString& folder);
// Writes the entry for `program` on `folder` when it is missing or says something else (an
// entry that stays as it was is not written again), and removes what a stopped write of it
// left. False, with the message to show, when the autostart folder cannot be made; other
// write errors are ignored.
bool EnsureStartupShortcut(const QString& program, const QString& folder, QString& message);
// A missing entry is no error; what a stopped write of it left goes too.
void DeleteStartupShortcut(const QString& folder);
