#pragma once
// The program's own files against the user's. What ships with the program (report templates,
// the Images table of the navigation bar, the default keyboards, the help pages) is read
// where the program is installed; what the user makes lives in the program folder
// (folders.h), which may be new and empty.
#include <QString>

// The folder the program's own files are installed in: the one the environment variable
// NORVAPOLL_SHARE_DIR names when it is set and not empty (tests, demos); else
// "<prefix>/share/norvapoll" when the executable was installed into "<prefix>/bin"; else the
// executable's own folder, as in a build tree. Absolute, without a trailing separator.
QString installFolder();
// The same for an executable in `executableFolder`, NORVAPOLL_SHARE_DIR aside.
QString installFolderOf(const QString& executableFolder);

// The file to read for `relative` ("Templates/Sharp410Dept.rtm", "Images.dat"): the program
// folder's own copy when it has one (a template the user put there or restored from an
// archive), otherwise the installed one. When neither exists the installed path is given,
// so that a message names where the file belongs.
QString shippedFile(const QString& relative);

// The template file `name` ("Sharp410Dept.rtm", "Sharp600DefaultKeyboard.txt") in
// "Templates/", found as shippedFile finds it.
QString shippedTemplate(const QString& name);

// The folder to open the shipped table `name` in ("Images": the file "Images.dat"), found as
// shippedFile finds it.
QString shippedTableFolder(const QString& name);
