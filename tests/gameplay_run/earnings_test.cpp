/*
 * Runs a table of run totals and multipliers through earningsOf and compares each of the four
 * amounts and their sum with the expected money.
 */
#include "gameplay/run/run_earnings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using gameplay::earningsOf;
using gameplay::Multipliers;
using gameplay::RunTotals;

TEST(RunEarnings, AmountsAreWholeNonNegativeAndNeverWrap) {
    constexpr int kLargest = std::numeric_limits<std::int32_t>::max();
    // The ceiling expected for each amount; up to here a double still holds every whole number.
    // Four of them add up to 2^55, so the summed total fits 64 bits.
    constexpr std::int64_t kLargestAmount = std::int64_t{1} << 53;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Products are rounded down: 12.34 * 20 is 246.8 and pays 246. The largest multiplier becomes
    // 2147483648 as a float, so a distance of 2.0 pays 4294967296, while near misses multiply as
    // integers and stay exact. NaN and negative totals pay 0.
    const struct {
        const char* what;
        RunTotals totals;
        Multipliers multipliers;
        std::int64_t distance, nearMiss, highSpeed, opposite;
    } cases[] = {
        {"the worked example", {5.557f, 3, 12.34f, 4.56f}, {100, 50, 20, 30}, 555, 150, 246, 136},
        {"the largest multiplier",
         {2.0f, 3, 1.0f, 0.0f},
         {kLargest, kLargest, kLargest, kLargest},
         4294967296,
         3 * std::int64_t{kLargest},
         2147483648,
         0},
        {"a total beyond every range",
         {1e30f, kLargest, 1e30f, std::numeric_limits<float>::infinity()},
         {kLargest, kLargest, 1, 1},
         kLargestAmount,
         kLargestAmount,
         kLargestAmount,
         kLargestAmount},
        {"NaN and negative totals", {nan, -4, -1.0f, nan}, {100, 50, 20, 30}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto money = earningsOf(c.totals, c.multipliers);
        EXPECT_EQ(money.distance, c.distance);
        EXPECT_EQ(money.nearMiss, c.nearMiss);
        EXPECT_EQ(money.highSpeed, c.highSpeed);
        EXPECT_EQ(money.opposite, c.opposite);
        EXPECT_EQ(money.total(), c.distance + c.nearMiss + c.highSpeed + c.opposite);
    }
}

}  // namespace
