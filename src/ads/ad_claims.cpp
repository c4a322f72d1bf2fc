/*
 * Decides which copy of an ad component stays for the whole process, and which ad-unit id fits the
 * running platform. The caller passes its own flag, so banner and interstitial share the code but
 * not the claim.
 */
#include "ads/ad_claims.h"

#include "platform/engine/log.h"
#include "platform/engine/platform_info.h"
#include "platform/engine/scene_object.h"

namespace adverts {

bool claimOrRemove(engine::Component& component, bool& claim) {
    engine::logDebug("Awake");
    engine::Engine& engine = engine::Engine::current();
    if (claim) {
        engine.destroyImmediate(component.sceneObject());
        return false;
    }
    engine.dontDestroyOnLoad(component.sceneObject());
    // Written through the reference, so the next copy to awake finds it true.
    claim = true;
    return true;
}

std::string adUnitFor(const std::string& android, const std::string& ios,
                      const std::string& current) {
    switch (engine::runningPlatform()) {
        case engine::RuntimePlatform::Android:
            return android;
        case engine::RuntimePlatform::IPhonePlayer:
            return ios;
        default:
            return current;
    }
}

}  // namespace adverts
