/*
 * Keeps archive and e-mail options in one INI file in the executable's folder, with the mail body
 * in a text file next to it. Both settings types go through the same INI path but use separate
 * sections, "Data" and "EMail". Loading returns a filled value object, and saving sets the
 * section's keys before writing the INI. The body file ends with a marker line that saving appends
 * and loading stops at.
 */
#include "archive/archivesettings.h"

#include "engine/folders.h"
#include "platform/drive/wholefile.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"

#include <QFile>
#include <QTextStream>

namespace archive {

namespace {
const QString kSection = QStringLiteral("Data");
}

QString ArchiveSettings::filePath()
{
    // The suffix joins the base name directly: folder "C:/X" and base name "App" give
    // "C:/X/AppArchive.INI".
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

QString MailSettings::bodyFilePath()
{
    return exeFolder() + u'/' + programBaseName() + QStringLiteral("Archive.TXT");
}

MailSettings MailSettings::load()
{
    const QString section = QStringLiteral("EMail");
    platform::IniFile ini(ArchiveSettings::filePath());
    MailSettings settings;
    settings.type = ini.readInteger(section, QStringLiteral("Type"), Smtp);
    settings.rgpTo = ini.readInteger(section, QStringLiteral("RgpTo"), SupportOnly);
    settings.smtp = ini.readString(section, QStringLiteral("SMTP"));
    settings.from = ini.readString(section, QStringLiteral("From"));
    settings.to = ini.readString(section, QStringLiteral("TO"));
    settings.cc = ini.readString(section, QStringLiteral("CC"));
    settings.subject = ini.readString(section, QStringLiteral("Subject"));
    QFile file(bodyFilePath());
    // If the body file cannot be opened, body stays empty and no error is raised.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // The match is exact and the marker is not stored; without one, reading runs to the
            // end of the file.
            if (line == u"!ENDEMAIL")
                break;
            settings.body << line;
        }
    }
    return settings;
}

void MailSettings::save() const
{
    const QString section = QStringLiteral("EMail");
    platform::IniFile ini(ArchiveSettings::filePath());
    ini.writeInteger(section, QStringLiteral("Type"), type);
    ini.writeInteger(section, QStringLiteral("RgpTo"), rgpTo);
    ini.writeString(section, QStringLiteral("SMTP"), smtp);
    ini.writeString(section, QStringLiteral("From"), from);
    ini.writeString(section, QStringLiteral("TO"), to);
    ini.writeString(section, QStringLiteral("CC"), cc);
    ini.writeString(section, QStringLiteral("Subject"), subject);
    // Derived from type on each save; load() does not read it back.
    ini.writeBool(section, QStringLiteral("EmailOptsOK"), type == Smtp);
    ini.save();
    // Lines "Hi" and "Bye" become "Hi\nBye\n!ENDEMAIL\n"; an empty body writes just the marker.
    QString text;
    for (const QString& line : body)
        text += line + u'\n';
    text += QStringLiteral("!ENDEMAIL\n");
    platform::WholeFile file(bodyFilePath());
    // Short-circuiting means commit() runs only after open and write succeed.
    if (!file.open() || !file.write(text.toUtf8()) || !file.commit())
        throw platform::IniError(QStringLiteral("Cannot write %1: %2").arg(bodyFilePath(), file.errorString()));
}

// Reads the program's own INI on each call, not the archive one; a blank entry trims to an empty
// string.
QString MailSettings::supportAddress()
{
    return platform::IniFile(programIniPath()).readString(QStringLiteral("About"), QStringLiteral("SupportEmail")).trimmed();
}

}  // namespace archive
