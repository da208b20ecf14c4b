#include "platform/clock/delay.h"

#include "platform/clock/tickspeed.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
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
    if (pumping)
        runEventLoopFor(duration);
    else
        QThread::msleep(static_cast<unsigned long>(duration.count()));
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
