#pragma once
// The money a run earns on the results board: four whole amounts, each a
// total times its multiplier rounded down. The products of float totals are
// taken in 32-bit floats, as the board has always shown them; every amount
// and the sum are 64-bit, so no multiplier or run length can wrap them.

#include <cstdint>

namespace gameplay {

struct RunTotals {
    float distance = 0.0f;  // km
    int nearMisses = 0;
    float highSpeed = 0.0f;  // seconds
    float opposite = 0.0f;   // seconds
};

struct Multipliers {
    int distance = 0;
    int nearMiss = 0;
    int highSpeed = 0;
    int opposite = 0;
};

struct RunEarnings {
    std::int64_t distance = 0;
    std::int64_t nearMiss = 0;
    std::int64_t highSpeed = 0;
    std::int64_t opposite = 0;
    std::int64_t total() const { return distance + nearMiss + highSpeed + opposite; }
};

// Each amount is at least 0 and at most 2^53 (whole numbers a label's double
// shows exactly), so the sum cannot overflow either.
RunEarnings earningsOf(const RunTotals& totals, const Multipliers& multipliers);

}  // namespace gameplay
