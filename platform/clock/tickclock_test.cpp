#include "platform/clock/delay.h"
#include "platform/clock/fakeclock.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/clock/tickspeed.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace platform;

TEST(SystemTickClock, CountsTicksAtTheSpeedFactor)
{
    ScopedTickSpeed speed(100); // a tick is 0.55 ms
    SystemTickClock clock;
    // The wall clock brackets each reading, so the ticks are checked against the time that
    // really passed, however long a busy machine kept this program waiting in between.
    QElapsedTimer wall;
    const auto wallTicks = [&] { return wall.nsecsElapsed() / 1e6 / tickMs(); };
    wall.start();
    const double beforeStart = wallTicks();
    const qint64 start = clock.ticks();
    const double afterStart = wallTicks();
    delayTicks(20, Pump::No);
    const double beforeEnd = wallTicks();
    const qint64 elapsed = clock.ticks() - start;
    const double afterEnd = wallTicks();
    EXPECT_GE(elapsed, 19);
    EXPECT_GE(elapsed, beforeEnd - afterStart - 2);
    EXPECT_LE(elapsed, afterEnd - beforeStart + 2);
}

TEST(SystemTickClock, NeverGoesBackWhenTheFactorDrops)
{
    SystemTickClock clock;
    qint64 before = 0;
    {
        ScopedTickSpeed fast(1000);
        delayTicks(50, Pump::No);
        before = clock.ticks();
        ASSERT_GT(before, 0);
    }
    ScopedTickSpeed slow(1);
    EXPECT_GE(clock.ticks(), before);
}

TEST(FakeClock, MovesOnlyWhenAdvanced)
{
    FakeClock clock;
    EXPECT_EQ(clock.ticks(), 0);
    clock.advance(5);
    clock.advance(-3);
    EXPECT_EQ(clock.ticks(), 5);
}
