#pragma once
// The suite's programs that run from one install folder now, as the system lists its
// processes (/proc): the uninstall must not take the files of a running program away. Only
// the user's own processes can be seen, and only those can run from the user's install.
#include <QList>
#include <QString>

namespace installer {

struct RunningProgram {
    qint64 pid = 0;
    QString name;            // "norvapoll" or "Chronova"
    QString programFolder;   // the folder it serves (NORVAPOLL_HOME, else the suite folder)
};

// The programs of "<installFolder>/bin" that run now.
QList<RunningProgram> runningProgramsOf(const QString& installFolder);

// True while the process `pid` runs (not once it has ended, even before it is reaped).
bool stillRuns(qint64 pid);

} // namespace installer
