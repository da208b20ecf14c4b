/*
 * Loads and saves a small group of settings in the program INI file. Both directions spell out the
 * same sections and keys, so a key renamed in one must be renamed in the other.
 */
#include "engine/miscpreferences.h"

#include "engine/folders.h"
#include "engine/programini.h"
#include "platform/ini/inifile.h"

namespace {
const QString kExport = QStringLiteral("ReportExport");
const QString kDataCheck = QStringLiteral("DataCheck");
}  // namespace

MiscPreferences MiscPreferences::Read()
{
    const platform::IniFile ini(programIniPath());
    MiscPreferences p;
    // The freshly built struct supplies each fallback, so a default is changed in the struct's
    // initialisers and not here.
    p.Headers = ini.readBool(kExport, QStringLiteral("Headers"), p.Headers);
    p.TollimarFormat = ini.readBool(kExport, QStringLiteral("bExportFormat"), p.TollimarFormat);
    p.ExportFormat = ini.readInteger(kExport, QStringLiteral("ExportFormat"), p.ExportFormat);
    p.PLUTable = ini.readBool(kDataCheck, QStringLiteral("PLUTable"), p.PLUTable);
    p.PLUTemplateTable = ini.readBool(kDataCheck, QStringLiteral("PLUTemplateTable"), p.PLUTemplateTable);
    return p;
}

void MiscPreferences::Write() const
{
    // The writes run inside the callback, on the IniFile that UpdateProgramIni hands in.
    UpdateProgramIni([this](platform::IniFile& ini) {
        ini.writeBool(kExport, QStringLiteral("Headers"), Headers);
        ini.writeBool(kExport, QStringLiteral("bExportFormat"), TollimarFormat);
        ini.writeInteger(kExport, QStringLiteral("ExportFormat"), ExportFormat);
        ini.writeBool(kDataCheck, QStringLiteral("PLUTable"), PLUTable);
        ini.writeBool(kDataCheck, QStringLiteral("PLUTemplateTable"), PLUTemplateTable);
    });
}
