#include "platform/clock/delay.h"
#include "platform/clock/scopedtickspeed.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Fast ticks keep these tests short: 10 ticks are about 5 ms.
constexpr double kFast = 100;

bool timerFiresDuring(Pump pump)
{
    bool fired = false;
    QObject context;
    QTimer::singleShot(0, &context, [&fired] { fired = true; });
    delayTicks(10, pump);
    const bool firedInTime = fired;
    pumpEvents(); // let the timer go off before `fired` leaves scope
    return firedInTime;
}

} // namespace

TEST(DelayTicks, PumpYesServesTheEventLoopPumpNoDoesNot)
{
    ScopedTickSpeed speed(kFast);
    EXPECT_TRUE(timerFiresDuring(Pump::Yes));
    EXPECT_FALSE(timerFiresDuring(Pump::No));
}

TEST(DelayTicks, WaitsTheTicksEitherWay)
{
    ScopedTickSpeed speed(kFast);
    const qint64 wanted = ticksToDuration(10).count();
    for (Pump pump : {Pump::Yes, Pump::No}) {
        QElapsedTimer timer;
        timer.start();
        delayTicks(10, pump);
        EXPECT_GE(timer.elapsed(), wanted - 1); // the event loop timer is accurate to 1 ms
    }
}

TEST(DelayTicks, ZeroTicksStillPumpsOnce)
{
    bool fired = false;
    QObject context;
    QTimer::singleShot(0, &context, [&fired] { fired = true; });
    delayTicks(0, Pump::Yes);
    EXPECT_TRUE(fired);
}
