#include "platform/clock/delay.h"
#include "platform/clock/fakeclock.h"
#include "platform/clock/scopedtickspeed.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(SystemTickClock, CountsTicksAtTheSpeedFactor)
{
    ScopedTickSpeed speed(100); // a tick is 0.55 ms
    SystemTickClock clock;
    const qint64 start = clock.ticks();
    delayTicks(20, Pump::No);
    const qint64 elapsed = clock.ticks() - start;
    EXPECT_GE(elapsed, 19);
    EXPECT_LT(elapsed, 200); // loose: only a wrong scale lands here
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
