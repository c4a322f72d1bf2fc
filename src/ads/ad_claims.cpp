#include "ads/ad_claims.h"

#include "platform/engine/platform_info.h"

namespace adverts {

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
