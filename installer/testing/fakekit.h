#pragma once
// A small kit as `make package` unpacks it, for the installer's tests: the programs as
// stand-ins, a template, a help page, an icon, the real menu templates, the package's own menu
// entry and `setup` itself (the last two are never installed).
#include "installer/installengine.h"
#include "platform/desktop/entrywrite.h"
#include "platform/desktop/schedulerentry.h"
#include "platform/home/programfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <functional>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace installer::testing {

inline void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// Chronova's log-on entry for the install whose programs lie in `bin`, as Chronova writes it
// for the suite's program folder: its last line records that Chronova wrote it.
inline QByteArray chronovasEntry(const QString& bin)
{
    return platform::schedulerEntryText(bin + "/Chronova", platform::suiteDataFolder());
}

inline QString readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// The folders and files under `folder`, relative to it, sorted.
inline QStringList treeOf(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// Every folder and file under `folder` but the kit ("kit"), with the files' bytes: what the
// user has. The lines of an "uninstall.log" are sorted: their order removes nothing else.
inline QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString& relative : treeOf(folder)) {
        if (relative == QLatin1String("kit") || relative.startsWith(QLatin1String("kit/")))
            continue;
        const QString path = QDir(folder).filePath(relative);
        QFile file(path);
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
            contents[relative] = QFileInfo(path).isDir() ? "(folder)" : "(unreadable)";
            continue;
        }
        QByteArray bytes = file.readAll();
        if (relative.endsWith(QLatin1String("uninstall.log"))) {
            QList<QByteArray> lines = bytes.split('\n');
            std::sort(lines.begin(), lines.end());
            bytes = lines.join('\n');
        }
        contents[relative] = bytes;
    }
    return contents;
}

inline void makeFakeKit(const QString& kit)
{
    const QDir k(kit);
    // Each program says which it is when started.
    for (const char* program : {"bin/norvapoll", "bin/Chronova", "bin/uninstall", "bin/setup"})
        writeFile(k.filePath(program), QByteArray("#!/bin/sh\necho ") + program + "\n", true);
    writeFile(k.filePath("share/norvapoll/Templates/Sharp410Dept.rtm"), "template");
    writeFile(k.filePath("share/norvapoll/Images.dat"), "pictures");
    writeFile(k.filePath("share/norvapoll/help/index.html"), "<html></html>");
    writeFile(k.filePath("share/icons/hicolor/scalable/apps/vantrel-norva-polling.svg"), "<svg/>");
    writeFile(k.filePath("share/applications/vantrel-norva-polling.desktop"), "Exec=/usr/bin/norvapoll\n");
    const QDir menu(QStringLiteral(NORVA_MENU_TEMPLATES));
    for (const QString& name : menu.entryList({"*.desktop.in"}, QDir::Files)) {
        QFile source(menu.filePath(name));
        source.open(QIODevice::ReadOnly);
        writeFile(k.filePath("share/norvapoll/menu/" + name), source.readAll());
    }
}

// What `program` prints when started ("bin/norvapoll" for the fake kit's), or why it did not start.
inline QString startedProgramSays(const QString& program)
{
    QProcess process;
    process.start(program, {});
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("(did not start: %1)").arg(process.errorString());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Runs `work` in a child process that is ended outright where it raises `signal` (SIGKILL, as
// a power cut stops it, or SIGTERM, as a log-out sends it: no clean-up of any kind). True when
// it ended by that signal.
inline bool endedBy(int signal, const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

// The uninstall of the install in `folder` run in such a child, killed (SIGKILL) once its list
// is gone: the folders still to go are named in its note. True when it was killed.
inline bool uninstallKilledPastItsList(const QString& folder, const EntryFolders& entries)
{
    return endedBy(SIGKILL, [&] {
        removeInstalled(folder, entries, [](UninstallStep step, const QString&) {
            if (step == UninstallStep::ListGone)
                raise(SIGKILL);
        });
    });
}

// The install run in such a child, killed (SIGKILL) where `arm` has set it to on the child's
// engine. True when it was killed.
inline bool installKilledBy(const InstallTarget& target, const std::function<void(InstallEngine&)>& arm)
{
    return endedBy(SIGKILL, [&] {
        InstallEngine engine(target);
        arm(engine);
        QString error;
        engine.run(error);
    });
}

// The install killed once `files` files are copied.
inline bool installKilledAfter(const InstallTarget& target, int files)
{
    return installKilledBy(target, [files](InstallEngine& engine) {
        engine.progress = [files](int done, int, const QString&) {
            if (done == files)
                raise(SIGKILL);
        };
    });
}

// The install killed while it writes the entry named `entryName` (after its temporary file is
// whole, before it takes the entry's name): the temporary stays beside the entry.
inline bool installKilledWritingEntry(const InstallTarget& target, const QString& entryName)
{
    return installKilledBy(target, [entryName](InstallEngine& engine) {
        engine.reaching = [entryName](InstallStep step, const QString& entry) {
            if (step == InstallStep::EntryWhole && QFileInfo(entry).fileName() == entryName)
                raise(SIGKILL);
        };
    });
}

// Runs the install in a child process that stops (SIGSTOP) after its first file, as a setup
// on a slow disk is still copying; `whileStopped` runs meanwhile, then the child goes on to its
// end. True when it ended with the install done.
inline bool installStoppedAtTheFirstFile(const InstallTarget& target, const std::function<void()>& whileStopped)
{
    const pid_t child = fork();
    if (child == 0) {
        InstallEngine engine(target);
        engine.progress = [](int done, int, const QString&) {
            if (done == 1)
                raise(SIGSTOP);
        };
        QString error;
        _exit(engine.run(error) ? 0 : 1);
    }
    int status = 0;
    if (child <= 0 || waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) {
        return false;
    }
    whileStopped();
    kill(child, SIGCONT);
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace installer::testing
