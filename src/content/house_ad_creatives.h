#pragma once
// The offline house ads' creatives, made from the game's own content: its
// cars (name, price and paint from the catalog and the car templates) and
// its modes, painted as posters for banners and interstitials and as a short
// driving clip for rewarded videos.

#include "platform/ads/house_ads.h"

namespace content {

// The maker for the running engine's house ads; the settings records and
// the car templates must be registered.
ads::HouseCreativeMaker houseCreativeMaker();

}  // namespace content
