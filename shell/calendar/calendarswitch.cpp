#include "shell/calendar/calendarswitch.h"

#include "engine/calendarkey.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/schedulerentry.h"
#include "platform/home/programfolder.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"

#include <QCoreApplication>

QString SchedulerProgram()
{
    // By absolute path, never through PATH: NORVAPOLL_HOME moves files, not programs.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Chronova");
}

bool CalendarSwitchOn(QString& error)
{
    const QString program = SchedulerProgram();
    if (!platform::startProgram(program, {QStringLiteral("--minimized")})) {
        error = QStringLiteral("Unable to start the calendar scheduler ") + program;
        return false;
    }
    // The scheduler runs all the same; the user hears that the switch did not stick.
    if (const QString switchError = SetCalendarOn(true); !switchError.isEmpty())
        platform::showMessage(switchError);
    return true;
}

void CalendarSwitchOff()
{
    if (const QString error = SetCalendarOn(false); !error.isEmpty())
        platform::showMessage(error);
    platform::MessageEndpoint::post(platform::scheduler::schedulerWindow(), platform::scheduler::kCloseProgram);
    // The scheduler ends at once and cannot tell it: the user who switched it off hears here
    // that his own log-on entry may start it again.
    if (const QString kept = platform::keptUsersEntryNote(platform::programFolder()); !kept.isEmpty())
        platform::showMessage(kept);
}
