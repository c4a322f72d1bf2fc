#pragma once
// How the ad network is set up: on or off, the offline house ads or an ad
// server, and the house ads' seeded fill rate and latency.

#include <cstdint>
#include <string>

namespace ads {

struct HouseAdSettings {
    float fillRate = 0.85f;  // share of loads that fill
    // Every answer arrives this long after the request, in real seconds.
    float minLatencySeconds = 0.4f;
    float maxLatencySeconds = 1.6f;
    // Videos may be skipped (for no reward) after this long.
    float skipAfterSeconds = 3.0f;
    std::uint32_t seed = 11;
};

struct AdSettings {
    bool enabled = true;    // off: every request ends in no fill
    std::string serverUrl;  // empty: the offline house ads
    HouseAdSettings house;
};

}  // namespace ads
