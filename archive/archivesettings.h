#pragma once
// Section "Data" of the archive settings file "<program>Archive.INI" in the program folder:
// where archives go.

#include <QString>
#include <QStringList>

namespace archive {

struct ArchiveSettings {
    int pathType = 0;   // 0: each type's default folder; otherwise every archive goes to `path`
    QString path;

    static QString filePath();
    static ArchiveSettings load();   // throws platform::IniError when the file cannot be read
    void save() const;               // throws platform::IniError when it cannot be written
};

// Section "EMail" of the same file and the mail body file "<program>Archive.TXT": how archives
// are mailed.
struct MailSettings {
    enum Type { Smtp = 0, MailClient = 1 };
    enum SendTo { SupportOnly = 0, SupportAndOthers = 1, OthersOnly = 2 };
    int type = Smtp;
    int rgpTo = SupportOnly;
    QString smtp;
    QString from;
    QString to;
    QString cc;
    QString subject;
    QStringList body;   // the body file's lines before "!ENDEMAIL"

    static QString bodyFilePath();
    static MailSettings load();      // throws platform::IniError
    void save() const;               // both files; throws platform::IniError
    // The maker's support address: "SupportEmail" of section "About" of the program INI.
    static QString supportAddress();
};

}  // namespace archive
