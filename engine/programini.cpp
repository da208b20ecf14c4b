/*
 * Ties the locked INI update to the path programIniPath() gives.
 */
#include "engine/programini.h"

#include "engine/folders.h"

void UpdateProgramIni(const std::function<void(platform::IniFile&)>& change, int lockWaitMs)
{
    platform::updateIniFile(programIniPath(), change, lockWaitMs);
}
