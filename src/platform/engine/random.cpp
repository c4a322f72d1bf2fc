/*
 * Maps raw 32-bit generator output to ranges with fixed arithmetic; the integer form may take
 * several draws, the float form takes one.
 */
#include "platform/engine/random.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = generator_();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::range(float min, float max) {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    constexpr std::uint32_t kSteps = (1u << 24) - 1u;
    const float unit = static_cast<float>(generator_() >> 8) / static_cast<float>(kSteps);
    return min + (max - min) * unit;
}

}  // namespace engine
