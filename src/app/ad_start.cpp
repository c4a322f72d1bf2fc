/*
 * Builds the ad network's settings from the record, with command-line values winning where given,
 * and sets the house-ad maker before configuring the network with them.
 */
#include "app/ad_start.h"

#include "ads/ad_identifiers.h"
#include "app/command_line.h"
#include "content/house_ad_creatives.h"
#include "platform/ads.h"

namespace app {

void configureAds(const Options& options) {
    const auto& record = adverts::AdIdentifiers::Instance();
    ads::AdSettings settings;
    settings.enabled = options.ads.value_or(record.adsEnabled);
    settings.serverUrl = options.adServer.empty() ? record.adServer : options.adServer;
    auto& network = ads::network();
    network.setHouseCreativeMaker(content::houseCreativeMaker());
    network.configure(settings);
}

}  // namespace app
