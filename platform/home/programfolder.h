#pragma once
#include <QString>

namespace platform {

// The program folder, where what the user makes lives (settings, data, reports, logs): the
// folder NORVAPOLL_HOME names when it is set and not empty, else the suite folder in the
// user's data folder ("$XDG_DATA_HOME/norva", else "~/.local/share/norva"), which norvapoll
// and Chronova both resolve however they were started. Never the executable's folder: a
// build tree or an installed prefix holds no user data. Absolute, without a trailing
// separator; not created here.
QString programFolder();

// Makes the program folder, with the folders above it, when it is missing: every program of
// the suite does so before it writes there, as any of them may be the first to run on a new
// account (Chronova from its log-on entry before norvapoll ever ran). False, with `error` set
// to the system's reason ("Permission denied", "Not a directory"), when it cannot be made.
bool makeProgramFolder(QString* error = nullptr);

// The suite folder in the user's data folder, whatever NORVAPOLL_HOME says.
QString suiteDataFolder();

// What tells two program folders apart: the same folder however it was spelt (relative,
// with "..", through a link), so programs started on it share their window messages and
// single-copy locks, and programs on different folders never meet.
QString programFolderKey();

// `path` as the disk knows it, however it was spelt (relative, with "//", "." or "..",
// through a link); where it does not exist, the folders of it that do are taken as the disk
// takes them (a link followed, ".." after it the folder above where it leads) and the rest as
// spelt, cleaned: what it will be once made, or what it was before it was removed.
QString realPath(const QString& path);

} // namespace platform
