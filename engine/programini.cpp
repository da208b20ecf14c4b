#include "engine/programini.h"

#include "engine/folders.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"

void UpdateProgramIni(const std::function<void(platform::IniFile&)>& change, int lockWaitMs)
{
    const QString path = programIniPath();
    const platform::IniFileLock lock(path, lockWaitMs);
    if (!lock.locked())
        throw platform::IniError(lock.problem());
    platform::IniFile ini(path);
    change(ini);
    ini.save();
}
