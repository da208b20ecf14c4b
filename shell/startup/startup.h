#pragma once
// What norvapoll sets up for its main window, apart from the single-copy check and the dialog
// service (main.cpp): the register families with their screens, the windows and screens the
// shell hands out, the help folder, and the modes the main window offers. The program and the
// tests of its start-up run the same code.

#include "shell/tfrmmainmenu.h"

#include <functional>

namespace platform {
class DriveProbe;
}

// Registers the families and installs every window and screen service; the help pages are
// read from the install folder (shippedfiles.h). Once per process.
void installProgram();

// The main window's options as the program runs: the Polling and Coffrel modes, the drive
// check through `probe` (null: the real mount probe).
MainMenuOptions programOptions(const platform::DriveProbe* probe);

// `norvapoll --help-page=<keyword>`, which the menu's help entries run: the help page of that
// keyword in the install folder, opened as the program's Help buttons open it, with the same
// message when no browser opens it, however late the desktop finds that out; `done` once it
// is settled. It needs no main window and no single-copy lock, so it runs beside a norvapoll
// already running on the same program folder.
void showInstalledHelpPage(const QString& keyword, std::function<void(bool opened)> done);
