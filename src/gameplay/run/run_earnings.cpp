#include "gameplay/run/run_earnings.h"

#include <cmath>

namespace gameplay {

namespace {

constexpr double kLargestAmount = 9007199254740992.0;  // 2^53

std::int64_t wholeAmount(double value) {
    if (!(value > 0.0))
        return 0;  // NaN and negatives earn nothing
    return static_cast<std::int64_t>(std::min(std::floor(value), kLargestAmount));
}

// A float total times its multiplier, the product in 32-bit floats.
std::int64_t earned(float total, int multiplier) {
    return wholeAmount(total * static_cast<float>(multiplier));
}

}  // namespace

RunEarnings earningsOf(const RunTotals& totals, const Multipliers& multipliers) {
    RunEarnings money;
    money.distance = earned(totals.distance, multipliers.distance);
    money.nearMiss = wholeAmount(
        static_cast<double>(std::int64_t{totals.nearMisses} * std::int64_t{multipliers.nearMiss}));
    money.highSpeed = earned(totals.highSpeed, multipliers.highSpeed);
    money.opposite = earned(totals.opposite, multipliers.opposite);
    return money;
}

}  // namespace gameplay
