/*
 * Takes a snapshot of an install's log-on entries and calendar switches, and later brings back
 * what has gone since. The snapshot must be taken while Chronova still runs, because putBack
 * compares the present files with it and cannot restore what was not noted. putBack handles the
 * entries first, then the switch, then the start of the program, and returns the outcome as text
 * for the user. The clean-up function at the end uses no snapshot: it gathers candidate folders
 * and clears stopped INI saves from them.
 */
#include "installer/schedulerstate.h"

#include "installer/uninstalllog.h"
#include "platform/desktop/entrywrite.h"
#include "platform/desktop/schedulerentry.h"
#include "platform/home/programfolder.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace installer {

namespace {

const QString kSection = QStringLiteral("Calendar");
const QString kKey = QStringLiteral("On");

QString iniOf(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("norvapoll.INI"));
}

} // namespace

SchedulerState::SchedulerState(const QString& installFolder, const QString& autostart,
                               const QList<RunningProgram>& chronovas)
    : m_installFolder(installFolder)
{
    // Only Chronova's own, which it takes away as it ends; the bytes, mark and all, are what
    // is written back, so that Chronova and a later uninstall know the entry for its own again.
    for (const QString& path : chronovaEntriesOf(installFolder, autostart))
        if (QByteArray bytes; platform::isSchedulersEntryFile(path, &bytes))
            m_entries.insert(path, bytes);
    for (const RunningProgram& chronova : chronovas)
        m_calendarOn.insert(chronova.programFolder, calendarOn(chronova.programFolder));
}

bool SchedulerState::calendarOn(const QString& programFolder) const
{
    // An INI file that cannot be read counts as off. While noting, that means the switch is not
    // turned on later; in putBack, after a note of on, it counts as turned off, so a write is
    // tried and its error reaches the user.
    try {
        return platform::IniFile(iniOf(programFolder)).readBool(kSection, kKey, false);
    } catch (const platform::IniError&) {
        return false;
    }
}

// Under the INI file's lock, as both programs write it.
QString SchedulerState::turnCalendarOn(const QString& programFolder) const
{
    try {
        platform::updateIniFile(iniOf(programFolder), [](platform::IniFile& ini) { ini.writeBool(kSection, kKey, true); });
    } catch (const platform::IniError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString SchedulerState::putBack(const RunningProgram& chronova, bool onlyWhenChanged) const
{
    QStringList goneEntries;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (!QFile::exists(it.key()))
            goneEntries << it.key();
    // A folder that was not noted counts as off. Noted on and now off makes turnedOff true; noted
    // off makes it false without reading the file again, so a calendar that was off is not turned
    // on here.
    const bool wasOn = m_calendarOn.value(chronova.programFolder, false);
    const bool turnedOff = wasOn && !calendarOn(chronova.programFolder);
    if (onlyWhenChanged && goneEntries.isEmpty() && !turnedOff)
        return {};

    // A failed step does not stop the later ones: the failures are kept as clauses and joined with
    // "; " into one message at the end.
    QStringList failures;
    for (const QString& path : goneEntries) {
        QString why;
        if (!platform::writeEntryWhole(path, m_entries.value(path),
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther,
                                       &why))
            failures << QStringLiteral("its log-on entry \"%1\" could not be written again (%2)").arg(path, why);
    }
    if (turnedOff)
        if (const QString why = turnCalendarOn(chronova.programFolder); !why.isEmpty())
            failures << QStringLiteral("its calendar switch could not be turned on again (%1)").arg(why);
    // Started last, so that the entries and the switch have been dealt with before it runs.
    QProcess program;
    const QString bin = QDir(m_installFolder).filePath(QStringLiteral("bin"));
    program.setProgram(QDir(bin).filePath(QStringLiteral("Chronova")));
    program.setWorkingDirectory(bin);
    // The program gets this process's environment with NORVAPOLL_HOME replaced, so it serves the
    // noted folder even when this process was started with another one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NORVAPOLL_HOME"), chronova.programFolder);
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    if (!program.startDetached())
        failures << QStringLiteral("it could not be started again (%1)").arg(program.errorString());
    if (failures.isEmpty())
        return QStringLiteral("Chronova, the calendar poll scheduler, had ended for the uninstall: it has been started "
                              "again as it was%1.")
            .arg(wasOn ? QStringLiteral(", with its calendar on") : QString());
    return QStringLiteral("Chronova, the calendar poll scheduler, had ended for the uninstall, and %1. Start "
                          "\"Chronova\" from the menu, and turn the calendar on again in Norva Polling (Setup, "
                          "\"Polling Schedule\").")
        .arg(failures.join(QStringLiteral("; ")));
}

void removeStoppedCalendarWrites(const QString& installFolder, const QString& autostart)
{
    QStringList folders{platform::suiteDataFolder(), platform::programFolder()};
    for (const RunningProgram& program : runningProgramsOf(installFolder))
        folders << program.programFolder;
    for (const QString& path : chronovaEntriesOf(installFolder, autostart))
        if (QFile entry(path); entry.open(QIODevice::ReadOnly))
            folders << platform::schedulerEntryFolder(entry.read(1 << 16));
    QStringList done;
    for (const QString& folder : folders) {
        // An empty or relative folder is skipped, since its INI path would depend on the current
        // directory. The real path is the key for duplicates: a suite folder that a running
        // program also serves is handled once.
        if (!QDir::isAbsolutePath(folder) || done.contains(platform::realPath(folder)))
            continue;
        done << platform::realPath(folder);
        platform::removeStoppedIniSave(iniOf(folder));
    }
}

} // namespace installer
