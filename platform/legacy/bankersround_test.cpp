/*
 * Checks rounding with halves to even through tables of inputs and exact results. bankersRound is
 * tested on the binary value, roundTo on the value's 15-digit decimal text, so 2.675 counts as a
 * half there although its double lies slightly below one.
 */
#include "platform/legacy/bankersround.h"

#include <gtest/gtest.h>

#include <climits>

#include <limits>
#include <stdexcept>

using namespace platform::legacy;

TEST(BankersRound, HalvesGoToTheEvenNeighbour)
{
    // Doubles near 1e15 are 0.125 apart, so 1e15 + 0.5 is held exactly and is a true half.
    const struct {
        double value;
        qint64 rounded;
    } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},          {-0.5, 0},        {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5000001, 3},    {-2.6, -3},       {7.0, 7},
        {1e15 + 0.5, 1000000000000000}, {9.0e18, 9000000000000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(bankersRound(c.value), c.rounded);
    }
}

TEST(BankersRound, RefusesWhatNoIntegerHolds)
{
    EXPECT_THROW(bankersRound(std::numeric_limits<double>::quiet_NaN()), std::range_error);
    // Finite, but just above 2^63 (about 9.22e18).
    EXPECT_THROW(bankersRound(9.3e18), std::range_error);
    EXPECT_THROW(bankersRound(-std::numeric_limits<double>::infinity()), std::range_error);
}

TEST(RoundTo, RoundsTheDecimalTextHalvesToEven)
{
    // 0.995 to 2 places keeps the digits 99 and drops a half; the last 9 is odd, so they carry to
    // 100, read as 100e-2 = 1.0.
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {2.675, 2, 2.68},  {2.665, 2, 2.66},   {2.685, 2, 2.68},  {-2.675, 2, -2.68},
        {1.005, 2, 1.0},   {0.125, 2, 0.12},   {0.135, 2, 0.14},  {2.6751, 2, 2.68},
        {0.005, 2, 0.0},   {0.0051, 2, 0.01},  {0.004, 2, 0.0},   {0.995, 2, 1.0},
        {9.995, 2, 10.0},  {1.23, 5, 1.23},    {1250.0, -2, 1200.0}, {1350.0, -2, 1400.0},
        {1234.5, -1, 1230.0}, {2.5, 0, 2.0},   {3.5, 0, 4.0},     {0.0, 2, 0.0},
        {1e300, INT_MAX, 1e300}, {-1.5, INT_MAX, -1.5}, {1e300, INT_MIN, 0.0},   // no overflow of the count
        {1.7976931348623157e308, -307, 1.7976931348623157e308},   // 2E308 is no double
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        // Exact comparison works because roundTo parses its result from decimal text, which gives
        // the same double as the literal.
        EXPECT_EQ(roundTo(c.value, c.decimals), c.rounded);
    }
}
