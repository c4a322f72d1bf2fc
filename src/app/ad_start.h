#pragma once
// Setting up the ad network: the ad settings record, overridden by the
// command line's --ads and --ad-server, and the house ads' creatives.

namespace app {

struct Options;

// The record must load (app::startGame checks it).
void configureAds(const Options& options);

}  // namespace app
