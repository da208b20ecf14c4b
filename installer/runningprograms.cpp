#include "installer/runningprograms.h"

#include "installer/setupscratch.h"
#include "platform/home/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QHash>
#include <algorithm>

namespace installer {

namespace {

const QStringList kPrograms{QStringLiteral("norvapoll"), QStringLiteral("Chronova")};

// A link of /proc/<pid> ("exe", "cwd") as the kernel shows it, without the " (deleted)" it
// adds once the file or folder is gone: the path it had when it went.
QString processLink(const QString& process, const char* link)
{
    QString target = QFileInfo(process + QLatin1Char('/') + QLatin1String(link)).symLinkTarget();
    static const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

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
    const QDir workingFolder(processLink(process, "cwd"));
    if (const QString home = env.value(QStringLiteral("NORVAPOLL_HOME")); !home.isEmpty())
        return workingFolder.absoluteFilePath(home);
    // As QStandardPaths finds the generic data folder: a relative XDG_DATA_HOME is ignored.
    QString data = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (!QDir::isAbsolutePath(data))
        data = env.value(QStringLiteral("HOME"), QDir::homePath()) + QStringLiteral("/.local/share");
    return QDir(data).absoluteFilePath(QStringLiteral("norva"));
}

// The program the process was started as, when it was named by a path ("/…/bin/norvapoll",
// "./norvapoll"): a name alone was looked up on PATH, which may have found another install's.
QString startedAs(const QString& process)
{
    QFile file(process + QStringLiteral("/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString first = QFile::decodeName(file.read(4096).split('\0').value(0));
    if (!first.contains(QLatin1Char('/')))
        return {};
    const QString path = QDir(processLink(process, "cwd")).absoluteFilePath(first);
    const QFileInfo info(path);
    return platform::realPath(info.path()) + QLatin1Char('/') + info.fileName();
}

// The "bin" folders the programs of the install may run from: its own, those of a setup's copy
// not yet in place, and, of a setup of before, of its copy made aside and of the earlier
// install it set aside (deleted once the new one is in place).
QStringList programFoldersOf(const QString& installFolder)
{
    const QString place = platform::realPath(installFolder);
    QStringList bins;
    for (const QString& folder : {place, copyFolderIn(place), swapFolderIn(place), setAsideFolderFor(place),
                                  scratchFolderFor(place)})
        bins << folder + QStringLiteral("/bin");
    return bins;
}

bool isProgramIn(const QString& path, const QStringList& bins)
{
    const QFileInfo program(path);
    return !path.isEmpty() && kPrograms.contains(program.fileName()) && bins.contains(program.path());
}

} // namespace

QList<RunningProgram> runningProgramsOf(const QString& installFolder)
{
    const QStringList bins = programFoldersOf(installFolder);
    QList<RunningProgram> running;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (!number || id == QCoreApplication::applicationPid())
            continue;
        const QString process = proc.filePath(pid);
        // The executable it runs, as the disk knew it when the process started (or was moved),
        // else the path it was started by.
        QString program = processLink(process, "exe");
        if (!isProgramIn(program, bins))
            program = startedAs(process);
        if (isProgramIn(program, bins) && stillRuns(id))
            running << RunningProgram{id, QFileInfo(program).fileName(), programFolderOf(process)};
    }
    return running;
}

QString runningProgramsProblem(const QString& installFolder)
{
    const QList<RunningProgram> running = runningProgramsOf(installFolder);
    const auto runs = [&running](const char* name) {
        return std::any_of(running.begin(), running.end(),
                           [name](const RunningProgram& program) { return program.name == QLatin1String(name); });
    };
    if (runs("norvapoll"))
        return QStringLiteral("Norva Polling is running from the earlier install in \"%1\". Please close it (it may hold "
                              "work not yet saved), then try again.")
            .arg(installFolder);
    if (runs("Chronova"))
        return QStringLiteral("Chronova, the calendar poll scheduler, is running from the earlier install in \"%1\". "
                              "Please end it with its \"Terminate\" button, then try again; once the install is done, "
                              "turn the calendar on again in Norva Polling (Setup, \"Polling Schedule\").")
            .arg(installFolder);
    return {};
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
