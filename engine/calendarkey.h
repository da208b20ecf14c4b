#pragma once
// The calendar switch, key "On" of section "Calendar" in the program INI file
// "norvapoll.INI": set while the calendar scheduler runs. Both programs read and write it.
#include "platform/ini/inifilelock.h"

#include <QString>

// False when the key or the file is missing or cannot be read.
bool CalendarOn();
// Written under the program INI file's lock (engine/programini.h), waiting up to
// `lockWaitMs` for it (the scheduler, which must not stop its window, waits not at all and
// tries again later). Empty, or why the switch could not be written, for the caller to show.
QString SetCalendarOn(bool on, int lockWaitMs = platform::IniFileLock::kDefaultWaitMs);
