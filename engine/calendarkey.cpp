#include "engine/calendarkey.h"

#include "engine/folders.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"

namespace {
const QString kSection = QStringLiteral("Calendar");
const QString kKey = QStringLiteral("On");
}

bool CalendarOn()
{
    try {
        return platform::IniFile(programIniPath()).readBool(kSection, kKey, false);
    } catch (const platform::IniError&) {
        return false;
    }
}

void SetCalendarOn(bool on)
{
    try {
        platform::IniFile ini(programIniPath());
        ini.writeBool(kSection, kKey, on);
        ini.save();
    } catch (const platform::IniError&) {
    }
}
