#pragma once
// The scheduler's start at log-on: a desktop entry "vantrel-chronova.desktop" in the user's
// autostart folder ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart) that starts the
// running executable by its absolute path.

#include <QString>

QString AutostartEntryPath();
// Writes the entry for `program`, replacing one that is there. False, with the message to
// show, when the autostart folder cannot be made; other write errors are ignored.
bool EnsureStartupShortcut(const QString& program, QString& message);
// A missing entry is no error.
void DeleteStartupShortcut();
