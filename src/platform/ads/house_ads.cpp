/*
 * Stands in for an ad server: fetch draws at once whether a request fills and when it is due, and
 * frame moves a clock on and answers what is due, making the creative only then. Separate random
 * sources keep the making of creatives from shifting the fill and latency draws.
 */
#include "platform/ads/house_ads.h"

#include <algorithm>

namespace ads {
namespace {

// Without a maker (a program with no game content) a plain card still fills.
std::shared_ptr<Creative> plainCard(AdFormat format) {
    auto creative = std::make_shared<Creative>();
    creative->image = std::make_shared<engine::Texture2D>(4, 4, glm::vec4(0.1f, 0.2f, 0.35f, 1));
    creative->headline = "Corvane";
    creative->caption = "Drive on.";
    if (format == AdFormat::RewardedVideo)
        creative->durationSeconds = 5.0;
    return creative;
}

}  // namespace

HouseAdProvider::HouseAdProvider(HouseAdSettings settings)
    : settings_(settings), random_(settings.seed), picks_(settings.seed + 1) {}

std::shared_ptr<Creative> HouseAdProvider::make(AdFormat format) {
    std::uniform_real_distribution<float> pick(0.0f, 1.0f);
    auto creative = maker_ ? maker_(format, pick(picks_)) : nullptr;
    if (!creative)
        creative = plainCard(format);
    // Replaces any skip time the maker set; stills are left as they are.
    if (creative->durationSeconds > 0.0)
        creative->skipAfterSeconds = settings_.skipAfterSeconds;
    return creative;
}

void HouseAdProvider::fetch(AdFormat format, const std::string&, Done done) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const bool fills = unit(random_) < settings_.fillRate;
    // A negative minimum becomes 0 and a maximum below it is raised to match. With 0.4 and 1.6, a
    // draw of 0.5 gives 1.0 second.
    const float low = std::max(0.0f, settings_.minLatencySeconds);
    const float high = std::max(low, settings_.maxLatencySeconds);
    const float latency = low + (high - low) * unit(random_);
    pending_.push_back({now_ + latency, format, fills, std::move(done)});
}

void HouseAdProvider::frame(float realSeconds) {
    now_ += realSeconds;
    // Answers are handed out one by one: an answer may start another fetch.
    for (;;) {
        // Requests due in the same frame are answered in the order they were made, not by due
        // time.
        auto due = std::find_if(pending_.begin(), pending_.end(),
                                [this](const Pending& p) { return p.dueAt <= now_; });
        if (due == pending_.end())
            return;
        Pending answer = std::move(*due);
        // Erased before the callback runs, since a fetch from there may reallocate the list and
        // invalidate the iterator.
        pending_.erase(due);
        FetchResult result;
        if (answer.fills)
            result.creative = make(answer.format);
        else
            result.error = "No fill";
        answer.done(std::move(result));
    }
}

}  // namespace ads
