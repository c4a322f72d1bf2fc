#pragma once
// Where ads come from: the offline house ads or an ad server. A provider is
// asked for one creative at a time and answers later, never inside fetch.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/ads/creative.h"

namespace ads {

// Either a creative, or none with the reason there is no fill.
struct FetchResult {
    std::shared_ptr<Creative> creative;
    std::string error;
};

class AdProvider {
  public:
    using Done = std::function<void(FetchResult)>;
    virtual ~AdProvider() = default;
    // `done` runs on the main thread, at the earliest in the next frame.
    virtual void fetch(AdFormat format, const std::string& adUnitId, Done done) = 0;
    // Main thread, once a frame, with the real seconds since the last one.
    virtual void frame(float /*realSeconds*/) {}
};

}  // namespace ads
