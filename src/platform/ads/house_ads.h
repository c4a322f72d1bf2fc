#pragma once
// The offline house ads: the game's own cars, modes and scenes advertised to
// its player. Creatives come from the maker the game's content sets; fill
// rate and latency are drawn from a seeded source, so some loads fail and
// every answer comes later, never at once.

#include <functional>
#include <random>
#include <vector>

#include "platform/ads/ad_provider.h"
#include "platform/ads/ad_settings.h"

namespace ads {

// Makes one creative for a format; `pick` is a uniform draw in [0, 1) that
// chooses what to advertise.
using HouseCreativeMaker = std::function<std::shared_ptr<Creative>(AdFormat, float pick)>;

class HouseAdProvider final : public AdProvider {
  public:
    explicit HouseAdProvider(HouseAdSettings settings);

    void setCreativeMaker(HouseCreativeMaker maker) { maker_ = std::move(maker); }
    void fetch(AdFormat format, const std::string& adUnitId, Done done) override;
    void frame(float realSeconds) override;

  private:
    struct Pending {
        double dueAt;
        AdFormat format;
        bool fills;
        Done done;
    };
    std::shared_ptr<Creative> make(AdFormat format);

    HouseAdSettings settings_;
    HouseCreativeMaker maker_;
    std::mt19937 random_;  // fill and latency
    std::mt19937 picks_;   // what is advertised
    double now_ = 0.0;
    std::vector<Pending> pending_;
};

}  // namespace ads
