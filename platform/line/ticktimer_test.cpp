/*
 * Checks the tick timer in two ways: on a FakeClock that the test moves by hand, where the exact
 * tick and order of firing can be asserted, and on the system clock at a raised speed, where the
 * test can just wait for the timer to fire.
 */
#include "platform/line/ticktimer.h"

#include "platform/clock/scopedtickspeed.h"

#include "platform/clock/delay.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace platform;

TEST(TickTimer, FiresOnAFakeClockOnlyWhenItsTicksHavePassed)
{
    FakeClock clock;
    TickTimer timer(clock);
    int fired = 0;
    QObject::connect(&timer, &TickTimer::timeout, [&] { ++fired; });

    timer.start(10);
    TickTimer::advance(clock, 9);
    EXPECT_EQ(fired, 0);
    // At tick 9 the deadline moves from 10 to 19. Nine more ticks reach 18, and the next one
    // fires.
    timer.start(10); // a restart counts from now
    TickTimer::advance(clock, 9);
    EXPECT_EQ(fired, 0);
    TickTimer::advance(clock, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());
    TickTimer::advance(clock, 20);
    EXPECT_EQ(fired, 1);

    timer.start(5);
    timer.stop();
    TickTimer::advance(clock, 10);
    EXPECT_EQ(fired, 1);
}

TEST(TickTimer, RepeatsAndFiresTimersInDeadlineOrder)
{
    FakeClock clock;
    TickTimer repeating(clock), late(clock), early(clock);
    repeating.setRepeating(true);
    std::vector<std::string> order;
    QObject::connect(&repeating, &TickTimer::timeout, [&] { order.push_back("repeat"); });
    QObject::connect(&late, &TickTimer::timeout, [&] { order.push_back("late"); });
    QObject::connect(&early, &TickTimer::timeout, [&] { order.push_back("early"); });

    repeating.start(4);
    late.start(6);
    early.start(5);
    // The deadlines are 4, 5 and 6. The first round fires all three, and the repeating timer
    // re-arms for max(4 + 4, 8) = 8, which is already due, so a second round fires it again.
    clock.advance(8); // all due at once: fired by deadline, not by creation
    TickTimer::fireDue(clock);
    EXPECT_EQ(order, (std::vector<std::string>{"repeat", "early", "late", "repeat"}));
    TickTimer::advance(clock, 4);
    EXPECT_EQ(order.back(), "repeat");
    EXPECT_TRUE(repeating.isActive());
}

TEST(TickTimer, RunsOnScaledRealTime)
{
    ScopedTickSpeed speed(200); // a tick is about 0.27 ms
    TickTimer timer;
    bool fired = false;
    QObject::connect(&timer, &TickTimer::timeout, [&] { fired = true; });
    timer.start(20);
    QElapsedTimer elapsed;
    elapsed.start();
    // Twenty ticks take about 5.4 ms. The timer fires from the event loop, so the loop has to be
    // pumped.
    while (!fired && elapsed.elapsed() < 10000)   // upper bound only
        pumpEvents();
    EXPECT_TRUE(fired);
}
