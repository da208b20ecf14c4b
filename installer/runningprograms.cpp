#include "installer/runningprograms.h"

#include "platform/home/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace installer {

namespace {

QHash<QString, QString> environmentOf(const QString& process)
{
    QFile file(process + QStringLiteral("/environ"));
    QHash<QString, QString> variables;
    if (!file.open(QIODevice::ReadOnly))
        return variables;
    for (const QByteArray& pair : file.readAll().split('\0')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0)
            variables.insert(QString::fromLocal8Bit(pair.left(equals)), QFile::decodeName(pair.mid(equals + 1)));
    }
    return variables;
}

// The program folder as the process worked it out from its environment at its start.
QString programFolderOf(const QString& process)
{
    const QHash<QString, QString> env = environmentOf(process);
    const QDir workingFolder(QFileInfo(process + QStringLiteral("/cwd")).symLinkTarget());
    if (const QString home = env.value(QStringLiteral("NORVAPOLL_HOME")); !home.isEmpty())
        return workingFolder.absoluteFilePath(home);
    // As QStandardPaths finds the generic data folder: a relative XDG_DATA_HOME is ignored.
    QString data = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (!QDir::isAbsolutePath(data))
        data = env.value(QStringLiteral("HOME"), QDir::homePath()) + QStringLiteral("/.local/share");
    return QDir(data).absoluteFilePath(QStringLiteral("norva"));
}

} // namespace

QList<RunningProgram> runningProgramsOf(const QString& installFolder)
{
    const QString bin = platform::realPath(QDir(installFolder).filePath(QStringLiteral("bin")));
    QList<RunningProgram> running;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (!number)
            continue;
        const QString process = proc.filePath(pid);
        // The executable it runs, as the disk knew it when the process started.
        const QString exe = QFileInfo(process + QStringLiteral("/exe")).symLinkTarget();
        const QFileInfo program(exe);
        if (exe.isEmpty() || program.path() != bin)
            continue;
        if (program.fileName() == QLatin1String("norvapoll") || program.fileName() == QLatin1String("Chronova"))
            running << RunningProgram{id, program.fileName(), programFolderOf(process)};
    }
    return running;
}

bool stillRuns(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "<pid> (<name>) <state> ...": a zombie ("Z") has ended.
    const QByteArray line = status.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z' && line.at(close + 2) != 'X';
}

} // namespace installer
