#include "platform/clock/delay.h"

#include "platform/clock/tickclock.h"
#include "platform/clock/tickspeed.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <stdexcept>

namespace platform {

namespace {

thread_local int t_noPumpScopes = 0;

void refuseWhileHeldOff()
{
    if (t_noPumpScopes > 0)
        throw std::logic_error("Events must not be pumped while a table transaction is open");
}

void runEventLoopFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // ticks are short; coarse timers drift by 5 %
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(duration);
    loop.exec();
}

} // namespace

void delayTicks(int ticks, Pump pump)
{
    const std::chrono::milliseconds duration = ticksToDuration(ticks);
    if (pump == Pump::Yes)
        refuseWhileHeldOff();
    const bool pumping = pump == Pump::Yes && QCoreApplication::instance();
    if (duration.count() == 0) {
        if (pumping)
            pumpEvents();
        return;
    }
    // The ticks are those of the program's clock, which leaves out the time the main thread
    // waited for a processor: a pause is as long as the time-outs on the other side count it.
    SystemTickClock& clock = SystemTickClock::instance();
    const qint64 until = clock.ticks() + ticks;
    for (std::chrono::milliseconds wait = duration; wait.count() > 0;
         wait = ticksToDuration(int(std::min<qint64>(until - clock.ticks(), INT_MAX)))) {
        if (pumping)
            runEventLoopFor(wait);
        else
            QThread::msleep(static_cast<unsigned long>(wait.count()));
    }
}

void pumpEvents()
{
    refuseWhileHeldOff();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}


NoPumpScope::NoPumpScope()
{
    ++t_noPumpScopes;
}

NoPumpScope::~NoPumpScope()
{
    --t_noPumpScopes;
}

bool pumpingRefused()
{
    return t_noPumpScopes > 0;
}

} // namespace platform
