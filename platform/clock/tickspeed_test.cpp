/*
 * Checks the conversions, the refusal of bad factors and the reading of the environment variable.
 * The factors are shared by the whole program, so the cases set them through scoped objects, one
 * per loop pass.
 */
#include "platform/clock/scopedtickspeed.h"
#include "platform/testing/scopedenv.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace platform;
using namespace std::chrono_literals;

TEST(TickSpeed, TicksBecomeMillisecondsAtTheFactor)
{
    // One tick is about 54.945 ms: 18 of them make 989.01 ms, at factor 10 98.9 ms, each rounded
    // once at the end.
    const struct {
        double factor;
        int ticks;
        std::chrono::milliseconds duration;
    } cases[] = {
        {1, 18, 989ms}, {1, 1, 55ms}, {1, 182, 10000ms}, {1, 0, 0ms}, {1, -5, 0ms},
        {10, 18, 99ms}, {100, 182, 100ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ticks << " ticks at " << c.factor);
        ScopedTickSpeed speed(c.factor);
        EXPECT_EQ(ticksToDuration(c.ticks), c.duration);
    }
}

TEST(TickSpeed, RefusesFactorsThatAreNotPositive)
{
    // 4 rather than the default 1, so that the last check can tell a kept factor from a reset one.
    ScopedTickSpeed speed(4);
    using limits = std::numeric_limits<double>;
    for (double bad : {0.0, -2.0, limits::quiet_NaN(), limits::infinity()})
        EXPECT_THROW(setTickSpeedFactor(bad), std::invalid_argument);
    EXPECT_EQ(tickSpeedFactor(), 4);
}

TEST(TickSpeed, EnvironmentVariableGivesTheStartingFactor)
{
    const struct {
        const char* text;
        double factor;
    } cases[] = {{"7.5", 7.5}, {"", 1}, {"fast", 1}, {"-2", 1}, {"0", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScopedEnv env("NORVAPOLL_TICK_SPEED", c.text);
        // Asks the parsing function, since tickSpeedFactor() reads the variable just once in a
        // program's run.
        EXPECT_EQ(tickSpeedFactorFromEnvironment(), c.factor);
    }
}

// A prescribed pause is the same length unless a test speeds pauses up; it never shrinks to
// nothing, and a factor that is not positive is refused.
TEST(TickSpeed, PausesRunAtTheirOwnFactor)
{
    // A factor below 1 lengthens a pause: 20 / 0.5 is 40. Zero ticks stay 0, without the raise to
    // one.
    const struct {
        double factor;
        int ticks;
        int lasts;
    } cases[] = {{1, 91, 91}, {10, 91, 9}, {10, 4, 1}, {10, 0, 0}, {0.5, 20, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ticks << " ticks at " << c.factor);
        ScopedPauseSpeed pauses(c.factor);
        EXPECT_EQ(pauseTicks(c.ticks), c.lasts);
    }
    EXPECT_EQ(pauseSpeedFactor(), 1);
    EXPECT_THROW(setPauseSpeedFactor(0), std::invalid_argument);
    // Still 91, as the refused 0 was never stored.
    EXPECT_EQ(pauseTicks(91), 91);
}
