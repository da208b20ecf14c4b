#pragma once
// Waits until `done` holds, serving events as they come, for at most `timeoutMs`. Unlike
// QTest::qWaitFor, which sleeps up to 10 ms between rounds of events, the thread waits here
// only for the next event: a session of many short exchanges over a line pays no sleep per
// exchange. A timer checks `done` every 10 ms too, for conditions no event announces.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace platform {

template <typename Condition>
bool waitFor(Condition done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer check;
    check.start(10);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace platform
