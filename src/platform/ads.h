#pragma once
// The ad-network platform: banners, interstitials, the shared rewarded video
// and the video-ad service, served by the offline house ads or an ad server.

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video.h"
#include "platform/ads/video_ad_service.h"
