#pragma once
// A stand-in for a program of the desktop (xdg-open, say): a shell script written into a
// folder the test puts first on PATH, so what the program hands over can be seen and its
// answer (how late, which exit code) chosen.
#include <QFile>
#include <QString>

namespace platform::testing {

// Writes `folder`/`name` as "#!/bin/sh" followed by `body`, executable; false when it cannot.
inline bool writeStandInProgram(const QString& folder, const QString& name, const QString& body)
{
    QFile script(folder + QLatin1Char('/') + name);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = "#!/bin/sh\n" + body.toUtf8();
    const bool written = script.write(text) == text.size();
    script.close();
    return written && script.setPermissions(script.permissions() | QFile::ExeOwner);
}

// A stand-in xdg-open that writes the address it was given into `openedFile`, waits
// `delaySeconds` and ends with `exitCode`.
inline bool writeStandInXdgOpen(const QString& folder, const QString& openedFile, int exitCode = 0,
                                int delaySeconds = 0)
{
    QString body = QStringLiteral("printf '%s' \"$1\" > '%1'\n").arg(openedFile);
    if (delaySeconds > 0)
        body += QStringLiteral("sleep %1\n").arg(delaySeconds);
    if (exitCode != 0)
        body += QStringLiteral("exit %1\n").arg(exitCode);
    return writeStandInProgram(folder, QStringLiteral("xdg-open"), body);
}

} // namespace platform::testing
