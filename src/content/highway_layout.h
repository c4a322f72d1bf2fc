#pragma once
// The highway's measures, shared by the road, the traffic and the autopilot.

#include <array>

namespace content {

inline constexpr float kLaneWidth = 3.6f;
inline constexpr int kLaneCount = 4;
// Lane middles from the left; x = 0 is the middle of the road.
inline constexpr std::array<float, kLaneCount> kLaneX = {-5.4f, -1.8f, 1.8f, 5.4f};
inline constexpr float kShoulder = 1.2f;
inline constexpr float kRoadHalfWidth = kLaneCount * kLaneWidth * 0.5f + kShoulder;
inline constexpr float kPieceLength = 100.0f;
// Where the first road piece has its middle; the chain grows along +z.
inline constexpr float kFirstPieceZ = -100.0f;
// Where the player's car starts: the third lane.
inline constexpr float kSpawnX = 1.8f;

}  // namespace content
