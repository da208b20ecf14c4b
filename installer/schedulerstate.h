#pragma once
// What Chronova of an install changes as it ends when the uninstall asks it to (it takes its
// log-on entry away and turns the calendar switch off, as the switch in norvapoll asks it),
// noted before it is asked: an uninstall that stops after that (norvapoll started meanwhile,
// Chronova answering only after the wait) puts the scheduler back as it was and starts it
// again, or says what it could not put back.
#include "installer/runningprograms.h"

#include <QList>
#include <QMap>
#include <QString>

namespace installer {

class SchedulerState {
public:
    // Notes the log-on entries in `autostart` of the install in `installFolder` and the
    // calendar switch of each program folder of `chronovas`.
    SchedulerState(const QString& installFolder, const QString& autostart, const QList<RunningProgram>& chronovas);
    SchedulerState() = default;

    // For `chronova`, one of those noted, which has ended: its log-on entries written back
    // where they are gone, its calendar switch turned on again where it was on, and the
    // program started again from the install on its program folder. With `onlyWhenChanged`
    // nothing is done unless it took an entry away or turned the switch off (it ended as
    // asked, not killed by the user). What the user is told: empty when nothing was done.
    QString putBack(const RunningProgram& chronova, bool onlyWhenChanged) const;

private:
    bool calendarOn(const QString& programFolder) const;
    QString turnCalendarOn(const QString& programFolder) const;

    QString m_installFolder;
    QMap<QString, QByteArray> m_entries;        // path: bytes
    QMap<QString, bool> m_calendarOn;           // program folder: its switch
};

// Removes what a write of the calendar switch stopped before it took its name (an uninstall
// stopped by a log-out or a power cut as it put the scheduler back) left in the program folders
// Chronova of the install in `installFolder` may serve: the suite folder, the one this
// program's environment names, those of the install's running programs and those its
// Chronova log-on entries in `autostart` start it on. Left while a program of the suite holds
// the file's lock (its own save is under way).
void removeStoppedCalendarWrites(const QString& installFolder, const QString& autostart);

} // namespace installer
