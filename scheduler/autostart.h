#pragma once
// The scheduler's start at log-on: a desktop entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart) that starts the running executable by
// its absolute path on the program folder it was written from (NORVAPOLL_HOME set in its
// command), so that at the next log-on Chronova serves the folder the user scheduled in. Its
// name is platform::schedulerEntryPath's. The entry names the program as its TryExec too, so
// that once the program is removed the desktop skips it.
//
// The entry's last line records that the scheduler wrote it: only such an entry, unchanged
// since, or one as the scheduler wrote it before the record line, is written over or removed
// (platform::isSchedulersEntry, which the uninstall goes by too). An entry of the user's at that
// name (his own, or ours as he changed it: a delay added) stays as it is, and is named.

#include "platform/desktop/schedulerentry.h"

#include <QString>

// What the scheduler writes there for `program` on `folder`, its record line included.
QByteArray AutostartEntryText(const QString& program, const QString& folder);
// Writes the entry for `program` on `folder` when it is missing or one the scheduler wrote says
// something else (an entry that stays as it was is not written again), and removes what a
// stopped write of it left. Empty, or the message to show: the autostart folder cannot be
// made, or an entry of the user's stands at its name. Other write errors are ignored.
QString EnsureStartupShortcut(const QString& program, const QString& folder);
// Removes the entry the scheduler wrote, and what a stopped write of it left; a missing entry
// is no error. Empty, or the message to show when an entry of the user's is kept.
QString DeleteStartupShortcut(const QString& folder);
