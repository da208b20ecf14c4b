#include "scheduler/autostart.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString autostartFolder()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    return (config.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : config) + QStringLiteral("/autostart");
}
} // namespace

QString AutostartEntryPath()
{
    return autostartFolder() + QStringLiteral("/vantrel-chronova.desktop");
}

bool EnsureStartupShortcut(const QString& program, QString& message)
{
    if (!QDir().mkpath(autostartFolder())) {
        message = QStringLiteral("Non-standard configuration.  Please place chronova.exe in the startup folder.");
        return false;
    }
    const QFileInfo exe(program);
    // The Exec key takes a quoted path when it holds blanks.
    QString exec = exe.absoluteFilePath();
    if (exec.contains(QLatin1Char(' ')))
        exec = QLatin1Char('"') + exec + QLatin1Char('"');
    QSaveFile entry(AutostartEntryPath());
    if (entry.open(QIODevice::WriteOnly)) {
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Vantrel Chronova\nExec=%1\nPath=%2\n"
                                   "Terminal=false\n")
                        .arg(exec, exe.absolutePath())
                        .toUtf8());
        entry.commit();
    }
    return true;
}

void DeleteStartupShortcut()
{
    QFile::remove(AutostartEntryPath());
}
