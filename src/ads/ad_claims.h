#pragma once
// The once-per-process claims of the banner and interstitial components,
// kept by the engine so that they last exactly as long as the game runs (a
// new engine starts unclaimed).

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace adverts {

struct AdClaims {
    bool banner = false;
    bool interstitial = false;
};

inline AdClaims& adClaims() {
    return engine::service<AdClaims>();
}

// The creation step of the banner and the interstitial: the first to come
// claims the process and survives scene loads (true: it should request its
// ad); a later copy removes its own object at once and must touch nothing of
// itself afterwards. Both write their one-word trace line.
bool claimOrRemove(engine::Component& component, bool& claim);

// The ad unit for the running platform: Android's or iOS's, else `current`.
std::string adUnitFor(const std::string& android, const std::string& ios,
                      const std::string& current);

}  // namespace adverts
