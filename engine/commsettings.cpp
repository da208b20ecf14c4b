/*
 * Reads single settings by section and key from one INI file in the program's folder, giving the
 * caller's fallback for missing ones.
 */
#include "engine/commsettings.h"

#include "engine/folders.h"

QString commSettingsPath()
{
    return exeFolder() + QLatin1String("/ip727.cgr");
}

CommSettings::CommSettings(QString section)
    : m_file(commSettingsPath()), m_section(std::move(section))
{
}

bool CommSettings::readBool(const QString& key, bool fallback) const
{
    return m_file.readBool(m_section, key, fallback);
}

int CommSettings::readInteger(const QString& key, int fallback) const
{
    return m_file.readInteger(m_section, key, fallback);
}

QString CommSettings::readString(const QString& key, const QString& fallback) const
{
    return m_file.readString(m_section, key, fallback);
}

std::unique_ptr<CommSettings> OpenCommSettings(const QString& section)
{
    return std::make_unique<CommSettings>(section);
}

bool commSetting(const QString& section, const QString& key)
{
    // Builds a new CommSettings for each call; to read several keys of a section, keep one object
    // from OpenCommSettings.
    return CommSettings(section).readBool(key);
}
