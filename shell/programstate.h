#pragma once
// Program-wide state of the main program that screens of every mode read.

#include <QString>

class TMainApp;

// The Polling data folder as the maintenance grids use it: set when the main window is
// first shown and when the data folder is moved.
extern QString PollingDataPath;
// The mode object that supplies the mode names; set while the main window is shown.
extern TMainApp* CurrentMainApp;
