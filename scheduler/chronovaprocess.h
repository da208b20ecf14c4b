#pragma once
// What a running Chronova wires around its core, the program and its tests alike: the
// system's request to end (a log-out's SIGTERM) ends it once the step under way is done, so a
// poll told to norvapoll is always on the disk as sent (its record's write, slow on a busy
// machine, is never cut off); a change of the system's zone times the polls anew; the core's
// own end ("Terminate", norvapoll's close) ends the program.

#include "platform/clock/localzone.h"
#include "platform/ipc/endrequests.h"

class ChronovaCore;
class QCoreApplication;

class ChronovaProcess {
public:
    ChronovaProcess(QCoreApplication& app, ChronovaCore& core);

private:
    platform::EndRequests m_endRequests;
    // It runs for days from the log-on entry: a change of the system's zone moves its clock.
    platform::LocalZoneWatcher m_zone;
};
