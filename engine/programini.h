#pragma once
// Changes to the program INI file "norvapoll.INI". norvapoll and the calendar scheduler both
// write it (the scheduler its calendar switch), so each change loads, writes and saves the
// file under its lock: neither program's change is lost to the other's save.
#include "platform/ini/inifilelock.h"

#include <functional>

namespace platform {
class IniFile;
}

// Loads the file after taking its lock (waiting up to `lockWaitMs` for it), lets `change`
// write and saves it before the lock goes. Throws IniError naming the cause when the lock
// cannot be taken (held elsewhere for its whole wait, no folder, no right to write there), or
// the file cannot be read or saved.
void UpdateProgramIni(const std::function<void(platform::IniFile&)>& change,
                      int lockWaitMs = platform::IniFileLock::kDefaultWaitMs);
