#pragma once
// Money, scores and counters are added up in 64 bits and stored in the
// store's 32-bit integers: a result beyond that range is clamped to it, and
// none of them is ever below 0.

#include <cstdint>
#include <limits>

namespace saved_state {

inline constexpr std::int64_t kLargestStoredCount = std::numeric_limits<std::int32_t>::max();

constexpr std::int32_t clampedCount(std::int64_t value) {
    return static_cast<std::int32_t>(value < 0                     ? 0
                                     : value > kLargestStoredCount ? kLargestStoredCount
                                                                   : value);
}

// A float total (a score) as a stored whole number: truncated toward zero;
// NaN counts as 0.
constexpr std::int32_t clampedWhole(double value) {
    if (!(value > 0.0))
        return 0;
    return value >= static_cast<double>(kLargestStoredCount)
               ? static_cast<std::int32_t>(kLargestStoredCount)
               : static_cast<std::int32_t>(value);
}

}  // namespace saved_state
