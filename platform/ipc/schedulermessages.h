#pragma once
// The window messages between norvapoll's main window and the calendar scheduler's, the
// same numbers in both programs. All are posted; answers are messages of their own.

#include "platform/ipc/windowmessage.h"

namespace platform::scheduler {

constexpr quint32 kCloseProgram = kWmUser + 100;      // both ways: end your program
constexpr quint32 kRequestDayData = kWmUser + 130;    // to main: w = whole date number of the day
constexpr quint32 kRunScheduleItem = kWmUser + 140;   // to main: w = ScheduleId, l = ScheduleItemsId
constexpr quint32 kRunPending = kWmUser + 150;        // to main: run the queue
constexpr quint32 kDayDataReady = kWmUser + 170;      // to the scheduler: the day list is written
constexpr quint32 kAliveReply = kWmUser + 180;        // to the scheduler: answer to kAliveCheck
constexpr quint32 kAliveCheck = kWmUser + 190;        // to main: are you running
constexpr quint32 kScheduleItemAck = kWmUser + 195;   // to the scheduler: receipt, w and l as received

// Ticks (1/18.2 s) the main window waits before it answers a day request or an alive check.
constexpr int kAnswerDelayTicks = 20;

// What the scheduler starts norvapoll with: a copy it starts may meet nobody at the PC (at
// night), so what that copy has to say of a first copy goes to the console only, never into
// a box that would wait for nobody.
inline QString startedBySchedulerOption()
{
    return QStringLiteral("--from-scheduler");
}

// The scheduler's main window.
inline WindowId schedulerWindow()
{
    return WindowId{QStringLiteral("TfrmChronovaMain"), QStringLiteral("Norva Calendar Poll")};
}

} // namespace platform::scheduler
