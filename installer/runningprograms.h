#pragma once
// The suite's programs that run now from one install folder, as the system lists its
// processes (/proc): neither the uninstall nor a setup over the install may take the files of
// a running program away. Only the user's own processes can be seen, and only those can run
// from the user's install.
#include <QList>
#include <QString>

namespace installer {

struct RunningProgram {
    qint64 pid = 0;
    QString name;            // "norvapoll" or "Chronova"
    QString programFolder;   // the folder it serves (NORVAPOLL_HOME, else the suite folder)
};

// The programs of "<installFolder>/bin" that run now, however they were started: from the
// menu, a shell or a link, and also those still running from the files of an install that a
// setup has replaced since (set aside, then deleted under them) or that was moved away.
QList<RunningProgram> runningProgramsOf(const QString& installFolder);

// Why a setup may not replace the install in `installFolder` now (a program of it runs, named
// with what to do), or empty.
QString runningProgramsProblem(const QString& installFolder);

// True while the process `pid` runs (not once it has ended, even before it is reaped).
bool stillRuns(qint64 pid);

} // namespace installer
