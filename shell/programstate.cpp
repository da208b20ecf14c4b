/*
 * Defines the two program-wide globals, which start empty and null.
 */
#include "shell/programstate.h"

QString PollingDataPath;
TMainApp* CurrentMainApp = nullptr;
