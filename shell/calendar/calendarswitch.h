#pragma once
// The calendar switch of the Calendar tab: "Calendar On" starts the scheduler Chronova (it
// lies beside this program; it starts minimised) and "Calendar Off" asks it to close. The
// state is [Calendar] On of the program INI file, which the scheduler writes too.

#include <QString>

// "<folder of the running program>/Chronova".
QString SchedulerProgram();
// Starts the scheduler and sets the key. False, with the reason, when it could not be
// started: the key is left off then.
bool CalendarSwitchOn(QString& error);
// Clears the key and posts the scheduler its close message (nothing when it does not run);
// says when the user's own log-on entry at the scheduler's name stays.
void CalendarSwitchOff();
