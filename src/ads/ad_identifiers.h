#pragma once
// The ad settings record: whether ads are on, the ad server to use (none:
// the offline house ads), the video-ad service's game id and the ad-unit ids
// of every slot and platform.

#include <string>

namespace engine {
class Resources;
}

namespace adverts {

struct AdUnitIds {
    std::string android, ios, altStore, desktop;
};

struct AdIdentifiers {
    static constexpr const char* kResourcePath = "Ads/AdSettings";

    // Loaded on first use; throws engine::ResourceError while the record is
    // missing or malformed.
    static const AdIdentifiers& Instance();
    static AdIdentifiers load(const engine::Resources& resources);

    bool adsEnabled = true;
    std::string adServer;
    std::string videoAdGameId;
    AdUnitIds banner;
    AdUnitIds interstitial;
    std::string rewardedVideo;
};

}  // namespace adverts
