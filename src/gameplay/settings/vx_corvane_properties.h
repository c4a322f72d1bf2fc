#pragma once
// Game-wide settings: tuning thresholds, money multipliers, option defaults,
// sound clips, object templates and the traffic layer. Read-only; callers ask
// Instance() each time they need a value.

#include <cstdint>
#include <vector>

#include "gameplay/settings/named_refs.h"
#include "saved_state/colour_codec.h"

namespace engine {
class Resources;
}

namespace gameplay {

class VX_CorvaneProperties {
  public:
    static constexpr const char* kResourcePath = "VX_Assets/VX_CorvaneProperties";

    // Loaded on first use; throws engine::ResourceError while the record is
    // missing or malformed.
    static const VX_CorvaneProperties& Instance();
    static VX_CorvaneProperties load(const engine::Resources& resources);

    // km/h: score accrues at or above this speed; a near miss needs more.
    std::int32_t _minimumSpeedForGainScore = 0;
    // km/h: high-speed time accrues at or above this; half of it counts for
    // driving against the traffic.
    std::int32_t _minimumSpeedForHighSpeed = 0;
    // World units per second of relative contact speed that end a run.
    std::int32_t _minimumCollisionForGameOver = 0;

    saved_state::Colour _defaultBodyColor{0.0f};
    bool _defaultBloom = false;
    bool _defaultHQLights = false;
    bool _defaultFlares = false;

    // Money per kilometre, per near miss, per second at high speed and per
    // second against the traffic.
    std::int32_t _totalDistanceMoneyMP = 0;
    std::int32_t _totalNearMissMoneyMP = 0;
    std::int32_t _totalOverspeedMoneyMP = 0;
    std::int32_t _totalOppositeDirectionMP = 0;

    TemplateRef tailLightTrails;
    TemplateRef attachableSiren;
    TemplateRef explosionEffect;

    std::vector<ClipRef> mainMenuClips;
    std::vector<ClipRef> gameplayClips;
    ClipRef buttonClickAudioClip;
    ClipRef nearMissAudioClip;
    ClipRef labelSlideAudioClip;
    ClipRef countingPointsAudioClip;
    ClipRef bombTimerAudioClip;
    ClipRef sirenAudioClip;

    // The one physics layer of traffic car bodies, as a mask.
    std::uint32_t trafficCarsLayer = 0;
};

}  // namespace gameplay
