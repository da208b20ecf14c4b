#include "scheduler/autostart.h"

#include "platform/home/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {
QString autostartFolder()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    return (config.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : config) + QStringLiteral("/autostart");
}

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir(folder).absolutePath() : canonical;
}

// One argument of an Exec key: quoted when it holds a character the desktop's parser
// reserves, with the four that stay special inside quotes escaped; "%" doubled so it is no
// field code.
QString execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (std::none_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); }))
        return quoted;
    QString escaped;
    for (const QChar c : quoted) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A value of a desktop entry's string type: backslashes and control characters escaped.
QString entryValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}
} // namespace

QString AutostartEntryPath(const QString& folder)
{
    const QString own = canonicalFolder(folder);
    if (own == canonicalFolder(platform::suiteDataFolder()))
        return autostartFolder() + QStringLiteral("/vantrel-chronova.desktop");
    const QByteArray hash = QCryptographicHash::hash(own.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return autostartFolder() + QStringLiteral("/vantrel-chronova-") + QString::fromLatin1(hash)
        + QStringLiteral(".desktop");
}

bool EnsureStartupShortcut(const QString& program, const QString& folder, QString& message)
{
    if (!QDir().mkpath(autostartFolder())) {
        message = QStringLiteral("Non-standard configuration.  Please place chronova.exe in the startup folder.");
        return false;
    }
    const QFileInfo exe(program);
    // The program folder goes in the command: the log-on session knows no NORVAPOLL_HOME.
    const QString exec = QStringLiteral("/usr/bin/env ") + execArgument(QStringLiteral("NORVAPOLL_HOME=") + canonicalFolder(folder))
        + QLatin1Char(' ') + execArgument(exe.absoluteFilePath());
    QSaveFile entry(AutostartEntryPath(folder));
    if (entry.open(QIODevice::WriteOnly)) {
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Vantrel Chronova\nExec=%1\nPath=%2\n"
                                   "Terminal=false\n")
                        .arg(entryValue(exec), entryValue(exe.absolutePath()))
                        .toUtf8());
        entry.commit();
    }
    return true;
}

void DeleteStartupShortcut(const QString& folder)
{
    QFile::remove(AutostartEntryPath(folder));
}
