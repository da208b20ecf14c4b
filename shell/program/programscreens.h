#pragma once
// What norvapoll hooks up before its main window opens: the register families with their
// screens, and the services and screens the main window and the queue open by name. Shared
// with the tools that show the program's own screens, so they show what a user sees.

#include "shell/tfrmmainmenu.h"

namespace platform {
class DriveProbe;
}

// Registers the families and installs every screen and window service. Once per process,
// after the QApplication and the dialog service.
void InstallProgramScreens();

// The main window's options as norvapoll runs it: the Polling and Coffrel modes built.
MainMenuOptions ProgramMainMenuOptions(const platform::DriveProbe& probe);
