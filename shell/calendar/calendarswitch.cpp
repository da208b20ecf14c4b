#include "shell/calendar/calendarswitch.h"

#include "engine/calendarkey.h"
#include "platform/desktop/launcher.h"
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
    SetCalendarOn(true);
    return true;
}

void CalendarSwitchOff()
{
    SetCalendarOn(false);
    platform::MessageEndpoint::post(platform::scheduler::schedulerWindow(), platform::scheduler::kCloseProgram);
}
