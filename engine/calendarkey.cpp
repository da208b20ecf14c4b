/*
 * Reads and writes one boolean in the program INI file and turns an IniError into a plain result,
 * so callers need no try block for it: false when reading, a message when writing.
 */
#include "engine/calendarkey.h"

#include "engine/folders.h"
#include "engine/programini.h"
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

QString SetCalendarOn(bool on, int lockWaitMs)
{
    try {
        // The callback touches this one key and leaves other settings alone.
        UpdateProgramIni([on](platform::IniFile& ini) { ini.writeBool(kSection, kKey, on); }, lockWaitMs);
    } catch (const platform::IniError& e) {
        return QStringLiteral("The calendar switch could not be turned %1: %2")
            .arg(on ? QStringLiteral("on") : QStringLiteral("off"), QString::fromUtf8(e.what()));
    }
    return {};
}
