/*
 * Builds the main settings record from JSON: speed and collision thresholds, default look, money
 * multipliers, templates, sound clips and the traffic layer. Instance() goes through loadOnce to
 * load(), which hands parse() to the shared loader, and a throw on the way leaves nothing cached.
 * Templates and clips are kept as names, so a name that is not registered passes here and is
 * logged only when it is used.
 */
#include "gameplay/settings/vx_corvane_properties.h"

#include <bit>

#include "gameplay/settings/record_fields.h"
#include "gameplay/settings/record_loading.h"

namespace gameplay {

namespace {

VX_CorvaneProperties parse(const engine::RecordReader& reader) {
    using namespace record;
    // Runs before any field is read, so a misspelt field is reported under its own spelling and
    // not as a missing one. A new field must be added to this list as well as read below, or a
    // record that holds it is refused.
    rejectUnknownFields(reader, {"_minimumSpeedForGainScore",
                                 "_minimumSpeedForHighSpeed",
                                 "_minimumCollisionForGameOver",
                                 "_defaultBodyColor",
                                 "_defaultBloom",
                                 "_defaultHQLights",
                                 "_defaultFlares",
                                 "_totalDistanceMoneyMP",
                                 "_totalNearMissMoneyMP",
                                 "_totalOverspeedMoneyMP",
                                 "_totalOppositeDirectionMP",
                                 "tailLightTrails",
                                 "attachableSiren",
                                 "explosionEffect",
                                 "mainMenuClips",
                                 "gameplayClips",
                                 "buttonClickAudioClip",
                                 "nearMissAudioClip",
                                 "labelSlideAudioClip",
                                 "countingPointsAudioClip",
                                 "bombTimerAudioClip",
                                 "sirenAudioClip",
                                 "trafficCarsLayer"});
    const std::string owner = "VX_CorvaneProperties";
    VX_CorvaneProperties p;
    // No field in this function is given a fallback, unlike those of the ad-placement record.
    p._minimumSpeedForGainScore = count(reader, "_minimumSpeedForGainScore");
    p._minimumSpeedForHighSpeed = count(reader, "_minimumSpeedForHighSpeed");
    p._minimumCollisionForGameOver = count(reader, "_minimumCollisionForGameOver");
    p._defaultBodyColor = colour(reader, "_defaultBodyColor");
    p._defaultBloom = reader.flag("_defaultBloom");
    p._defaultHQLights = reader.flag("_defaultHQLights");
    p._defaultFlares = reader.flag("_defaultFlares");
    p._totalDistanceMoneyMP = count(reader, "_totalDistanceMoneyMP");
    p._totalNearMissMoneyMP = count(reader, "_totalNearMissMoneyMP");
    p._totalOverspeedMoneyMP = count(reader, "_totalOverspeedMoneyMP");
    p._totalOppositeDirectionMP = count(reader, "_totalOppositeDirectionMP");
    p.tailLightTrails = templateNamed(reader, "tailLightTrails", owner);
    p.attachableSiren = templateNamed(reader, "attachableSiren", owner);
    p.explosionEffect = templateNamed(reader, "explosionEffect", owner);
    // These two lists may be empty, while each single clip below needs a name that is not empty.
    p.mainMenuClips = clipsNamed(reader, "mainMenuClips", owner);
    p.gameplayClips = clipsNamed(reader, "gameplayClips", owner);
    p.buttonClickAudioClip = clipNamed(reader, "buttonClickAudioClip", owner);
    p.nearMissAudioClip = clipNamed(reader, "nearMissAudioClip", owner);
    p.labelSlideAudioClip = clipNamed(reader, "labelSlideAudioClip", owner);
    p.countingPointsAudioClip = clipNamed(reader, "countingPointsAudioClip", owner);
    p.bombTimerAudioClip = clipNamed(reader, "bombTimerAudioClip", owner);
    p.sirenAudioClip = clipNamed(reader, "sirenAudioClip", owner);
    // The number 512 and the list ["TrafficCar"] both give bit 9 and pass. A mask of 0, an empty
    // list or two different layers get through layerMask but fail the bit count below.
    p.trafficCarsLayer = layerMask(reader, "trafficCarsLayer");
    // Traffic cars put themselves on the layer of this bit, and the crash
    // test compares a single layer bit with it.
    if (std::popcount(p.trafficCarsLayer) != 1)
        reader.fail("trafficCarsLayer", "exactly one layer");
    return p;
}

}  // namespace

// The reference points into the running engine's cache, so fetch it again after a new engine is
// made.
const VX_CorvaneProperties& VX_CorvaneProperties::Instance() {
    return record::loadOnce<VX_CorvaneProperties>();
}

// Parses the record afresh on each call, without touching the cache behind Instance().
VX_CorvaneProperties VX_CorvaneProperties::load(const engine::Resources& resources) {
    return record::load(resources, kResourcePath, parse);
}

}  // namespace gameplay
