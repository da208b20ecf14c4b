#pragma once
#include "platform/ini/inifile.h"

#include <memory>

// "<program folder>/ip727.cgr": the communications settings an administrator keeps, INI
// syntax. Sections and keys in use: "COMM_MONITOR" with "PORT" and "TAPI" (Boolean),
// "Sharp" with "SharpFailPoll" (Boolean).
QString commSettingsPath();

// One section of the communications settings, read-only. The legacy program created the
// section when the file lacked it, rewriting the file; an administrator's file is not ours
// to rewrite, so a missing file or section just reads as defaults and nothing is written.
class CommSettings {
public:
    explicit CommSettings(QString section);

    const QString& section() const { return m_section; }
    bool readBool(const QString& key, bool fallback = false) const;
    int readInteger(const QString& key, int fallback) const;
    QString readString(const QString& key, const QString& fallback = {}) const;

private:
    const platform::IniFile m_file; // const: never dirty, so never saved
    QString m_section;
};

// Throws platform::IniError when the file exists but cannot be read.
std::unique_ptr<CommSettings> OpenCommSettings(const QString& section);

// A Boolean setting, false when missing.
bool commSetting(const QString& section, const QString& key);
