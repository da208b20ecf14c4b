/*
 * Works out where the program keeps its files and remembers the data and report folders in the
 * settings file. exeFolder is the base on which the INI path, the settings path and relative
 * folders are built. The getters go through folder(), which returns a stored path or makes and
 * stores a default; the setters go through storeFolder(). Paths are not cached, so a getter reads
 * the settings file again on each call; only the program's base name is kept in memory.
 */
#include "engine/folders.h"

#include "platform/home/programfolder.h"
#include <QTemporaryFile>

#include "engine/shippedfiles.h"
#include "platform/ini/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QLatin1String kDefaultSection("Polling");

struct FolderSetting {
    QLatin1String key;
    QLatin1String defaultFolder;
    QLatin1String readme;   // shipped in a folder of that name, put into the folder when it is made
};
const FolderSetting kDataFolder{QLatin1String("DataPath"), QLatin1String("Data"), QLatin1String("Data_Readme.rtf")};
const FolderSetting kReportFolder{QLatin1String("ReportPath"), QLatin1String("Reports"),
                                  QLatin1String("Reports_Readme.rtf")};

// A function-local static is built on the first call, so the name can be used whatever order
// static objects start in. setProgramBaseName assigns through the reference returned.
QString& baseName()
{
    static QString name = QStringLiteral("norvapoll");
    return name;
}

void storeFolder(const FolderSetting& setting, const QString& path, const QString& section)
{
    if (path.isEmpty())
        return;
    platform::IniFile settings(settingsFilePath());
    settings.writeString(section, setting.key, absoluteFolder(path));
    settings.save();
}

QString folder(const FolderSetting& setting, const QString& section)
{
    const QString home = exeFolder();
    const QString stored = platform::IniFile(settingsFilePath()).readString(section, setting.key);
    platform::makeProgramFolder();   // one that cannot be made fails the settings file's save below
    if (!stored.isEmpty())
        return stored;

    const QString fallback = home + QLatin1Char('/') + setting.defaultFolder;
    // The exists check is needed because mkpath also returns true for a folder that is already
    // there, which would then be given a readme.
    const bool made = !QFileInfo::exists(fallback) && QDir().mkpath(fallback);
    // The readme says what the folder is for; without it the folder serves as well.
    if (made)
        QFile::copy(shippedFile(setting.defaultFolder + QLatin1Char('/') + setting.readme),
                    fallback + QLatin1Char('/') + setting.readme);
    storeFolder(setting, fallback, kDefaultSection);
    return fallback;
}

} // namespace

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists Qt cannot tell; Linux can.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString absoluteFolder(const QString& path)
{
    // On Linux Qt takes "C:\POLL" for a relative path, so the drive letter is looked for by hand;
    // otherwise the program folder would be put in front of it.
    const bool driveLetter = path.size() >= 2 && path.at(1) == QLatin1Char(':');
    if (path.isEmpty() || driveLetter || !QDir::isRelativePath(path))
        return path;
    // cleanPath resolves the dots: "Data/../Old" becomes "<program folder>/Old".
    return QDir::cleanPath(QDir(exeFolder()).absoluteFilePath(path));
}

void GetExeFolder(QString& path)
{
    path = platform::programFolder();
}

QString exeFolder()
{
    QString path;
    GetExeFolder(path);
    return path;
}

QString FolderWriteProblem(const QString& folder)
{
    // Qt replaces the XXXXXX to make a name not yet in use, so no existing file is touched, and
    // the probe's destructor removes the file on every return.
    QTemporaryFile probe(folder + QStringLiteral("/.norvapoll-write-check-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    // The byte may still sit in the buffer after write, so it takes the flush to bring out a full
    // disk.
    if (probe.write("x", 1) != 1 || !probe.flush())
        return probe.errorString();
    return {};
}

QString programBaseName()
{
    return baseName();
}

void setProgramBaseName(const QString& name)
{
    baseName() = name;
}

QString programIniPath()
{
    return exeFolder() + QLatin1Char('/') + programBaseName() + QLatin1String(".INI");
}

QString settingsFilePath()
{
    return exeFolder() + QLatin1String("/norvapoll.Txt");
}

void GetDataPath(const QString& section, QString& path)
{
    path = folder(kDataFolder, section);
}

void GetReportPath(const QString& section, QString& path)
{
    path = folder(kReportFolder, section);
}

QString dataPath(const QString& section)
{
    return folder(kDataFolder, section);
}

QString reportPath(const QString& section)
{
    return folder(kReportFolder, section);
}

void SetDataPath(const QString& path, const QString& section)
{
    storeFolder(kDataFolder, path, section);
}

void SetReportPath(const QString& path, const QString& section)
{
    storeFolder(kReportFolder, path, section);
}
