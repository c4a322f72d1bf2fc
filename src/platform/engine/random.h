#pragma once
// The uniform random source of the game. Same seed, same draws, on every
// platform (no standard-library distributions, whose output varies).

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint32_t seed = 5489u) : generator_(seed) {}
    void seed(std::uint32_t seed) { generator_.seed(seed); }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends included.
    float range(float min, float max);
    // A float in [0, 1], both ends included.
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937 generator_;
};

}  // namespace engine
