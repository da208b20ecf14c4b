#pragma once
// Section "Data" of the archive settings file "<program>Archive.INI" in the program folder:
// where archives go.

#include <QString>

namespace archive {

struct ArchiveSettings {
    int pathType = 0;   // 0: each type's default folder; otherwise every archive goes to `path`
    QString path;

    static QString filePath();
    static ArchiveSettings load();   // throws platform::IniError when the file cannot be read
    void save() const;               // throws platform::IniError when it cannot be written
};

}  // namespace archive
