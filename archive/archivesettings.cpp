#include "archive/archivesettings.h"

#include "engine/folders.h"
#include "platform/ini/inifile.h"

namespace archive {

namespace {
const QString kSection = QStringLiteral("Data");
}

QString ArchiveSettings::filePath()
{
    return exeFolder() + u'/' + programBaseName() + QStringLiteral("Archive.INI");
}

ArchiveSettings ArchiveSettings::load()
{
    platform::IniFile ini(filePath());
    ArchiveSettings settings;
    settings.pathType = ini.readInteger(kSection, QStringLiteral("PathType"), 0);
    settings.path = ini.readString(kSection, QStringLiteral("Path"));
    return settings;
}

void ArchiveSettings::save() const
{
    platform::IniFile ini(filePath());
    ini.writeInteger(kSection, QStringLiteral("PathType"), pathType);
    ini.writeString(kSection, QStringLiteral("Path"), path);
    ini.save();
}

}  // namespace archive
