#include "scheduler/chronovaprocess.h"

#include "scheduler/chronovacore.h"

#include <QCoreApplication>

ChronovaProcess::ChronovaProcess(QCoreApplication& app, ChronovaCore& core)
{
    // Ended by the system, the scheduler leaves its log-on entry and calendar switch as they
    // are: it is back at the next log-on. exit(), not quit(): quit() first asks the windows to
    // close, and the scheduler's window only hides when asked.
    QObject::connect(&m_endRequests, &platform::EndRequests::endRequested, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&m_zone, &platform::LocalZoneWatcher::zoneChanged, &core, &ChronovaCore::ZoneChanged);
    QObject::connect(&core, &ChronovaCore::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
}
