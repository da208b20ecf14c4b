#include "platform/clock/delay.h"
#include "platform/clock/fakeclock.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/clock/tickspeed.h"

#include <QElapsedTimer>
#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <thread>

#include <gtest/gtest.h>

using namespace platform;

TEST(SystemTickClock, CountsTicksAtTheSpeedFactor)
{
    ScopedTickSpeed speed(100); // a tick is 0.55 ms
    SystemTickClock clock;
    // The wall clock brackets each reading, so the ticks are checked against the time that
    // really passed, however long a busy machine kept this program waiting in between; that
    // waiting, which the clock leaves out, is taken off the lower bound.
    QElapsedTimer wall;
    const auto wallTicks = [&] { return wall.nsecsElapsed() / 1e6 / tickMs(); };
    wall.start();
    const qint64 waitedBefore = mainThreadProcessorWaitNs();
    const double beforeStart = wallTicks();
    const qint64 start = clock.ticks();
    const double afterStart = wallTicks();
    delayTicks(20, Pump::No);
    const double beforeEnd = wallTicks();
    const qint64 elapsed = clock.ticks() - start;
    const double afterEnd = wallTicks();
    const double waited = (mainThreadProcessorWaitNs() - waitedBefore) / 1e6 / tickMs();
    EXPECT_GE(elapsed, 19) << "the sleep itself counts";
    EXPECT_GE(elapsed, beforeEnd - afterStart - waited - 2);
    EXPECT_LE(elapsed, afterEnd - beforeStart + 2);
}

// The main thread ready to run all the time while a busy thread holds the same processor half
// of it: the clock counts the time the thread ran, not the time it waited for its turn.
TEST(SystemTickClock, LeavesOutTheTimeTheMainThreadWaitedForAProcessor)
{
    if (mainThreadProcessorWaitNs() == 0)
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    cpu_set_t before;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
    std::atomic<bool> hogging{true};
    std::atomic<bool> started{false};
    std::thread hog([&] {
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        started = true;
        while (hogging) {
        }
    });
    while (!started)
        std::this_thread::yield();

    ScopedTickSpeed speed(100);
    SystemTickClock clock;
    const qint64 waitedBefore = mainThreadProcessorWaitNs();
    QElapsedTimer wall;
    wall.start();
    const qint64 start = clock.ticks();
    while (wall.elapsed() < 400) {   // busy: never asleep, only running or kept waiting
    }
    const qint64 counted = clock.ticks() - start;
    const double wallTicks = wall.nsecsElapsed() / 1e6 / tickMs();
    const double waited = (mainThreadProcessorWaitNs() - waitedBefore) / 1e6 / tickMs();
    hogging = false;
    hog.join();
    pthread_setaffinity_np(pthread_self(), sizeof before, &before);

    EXPECT_GT(waited, wallTicks / 5) << "the busy thread took its share of the processor";
    EXPECT_LE(counted, wallTicks - waited + 2);
    EXPECT_GE(counted, wallTicks - waited - 2 * (wallTicks / 100) - 2);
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
