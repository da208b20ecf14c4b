#pragma once
// Desktop entries (the freedesktop.org ".desktop" files of menus, the desktop and autostart):
// where the user's own go, and how a value and a command line are written into one.
#include <QString>
#include <QStringList>

namespace platform {

// "$XDG_CONFIG_HOME/autostart", else "~/.config/autostart".
QString userAutostartFolder();
// "$XDG_DATA_HOME/applications", else "~/.local/share/applications": the user's menu entries.
QString userApplicationsFolder();

// A value of the string type: backslashes and control characters escaped.
QString desktopEntryValue(QString value);
// One argument of an Exec key: quoted when it holds a character the desktop's parser reserves,
// with the four that stay special inside quotes escaped; "%" doubled so it is no field code.
QString desktopExecArgument(const QString& argument);
// A whole Exec value from its arguments, escaped for the string type as well.
QString desktopExecValue(const QStringList& arguments);

// The value of `key` in the "[Desktop Entry]" group of an entry's text, as it stands there
// (escapes kept), read as a desktop reads it: blanks around "=" are none of the key's or the
// value's, comments and other groups' keys are passed over, and of a key that stands twice
// the last holds. Empty when the group has no such key.
QString desktopEntryKey(const QString& text, const QString& key);
// A value of the string type with its escapes undone.
QString desktopEntryString(const QString& value);
// The arguments of an Exec value: the string type's escapes, the quoting and the doubled "%"
// undone, as a desktop reads the value before it starts the program.
QStringList desktopExecArguments(const QString& value);

// The paths an entry's command may start programs by, as spelt (links, "//", "." and ".." are
// for the caller to resolve): each argument that is an absolute path or gives a name one
// ("NAME=/path", as "/usr/bin/env" takes it), a first argument spelt relative to the entry's
// working folder ("Path", else the home folder) where it runs, and the words of an argument
// that a shell would run ("sh -c 'sleep 60; exec ~/bin/prog'"), with "~" and "$HOME" read as
// the home folder. None for an entry that starts nothing: "Hidden", or without a command.
QStringList desktopEntryCommandPaths(const QString& text);

} // namespace platform
