/*
 * Collects URLs per event and passes them to the pinger when that event is first reported. add()
 * has to come before the report, since a URL added later is not called. report() and reportError()
 * share the same flags, so an Error sent through one silences the other.
 */
#include "platform/ads/tracking.h"

#include "platform/ads/url_pinger.h"

namespace ads {
namespace {
// In the order of TrackingEvent, because the index found here is cast to the enum: "midpoint" at
// index 3 gives Midpoint.
constexpr const char* kNames[] = {"impression",    "start",    "firstQuartile", "midpoint",
                                  "thirdQuartile", "complete", "skip",          "error"};
}  // namespace

TrackingEvent trackingEventNamed(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (name == kNames[i])
            return static_cast<TrackingEvent>(i);
    }
    return TrackingEvent::Count;
}

AdTracking::AdTracking(std::shared_ptr<UrlPinger> pinger) : pinger_(std::move(pinger)) {}

void AdTracking::add(TrackingEvent event, std::string url) {
    if (event != TrackingEvent::Count && !url.empty())
        urls_[static_cast<std::size_t>(event)].push_back(std::move(url));
}

// The event must be below Count, which has no slot in the array.
const std::vector<std::string>& AdTracking::urls(TrackingEvent event) const {
    return urls_[static_cast<std::size_t>(event)];
}

bool AdTracking::reported(TrackingEvent event) const {
    return reported_[static_cast<std::size_t>(event)];
}

void AdTracking::report(TrackingEvent event) {
    const auto i = static_cast<std::size_t>(event);
    if (event == TrackingEvent::Count || reported_[i])
        return;
    reported_[i] = true;
    for (const std::string& url : urls_[i])
        pinger_->ping(url);
}

void AdTracking::reportError(int vastErrorCode) {
    const auto i = static_cast<std::size_t>(TrackingEvent::Error);
    if (reported_[i])
        return;
    reported_[i] = true;
    static const std::string kMacro = "[ERRORCODE]";
    // A copy, so that the stored URL keeps its macro. With code 303, "e=[ERRORCODE]" goes out as
    // "e=303".
    for (std::string url : urls_[i]) {
        for (auto at = url.find(kMacro); at != std::string::npos; at = url.find(kMacro))
            url.replace(at, kMacro.size(), std::to_string(vastErrorCode));
        pinger_->ping(std::move(url));
    }
}

}  // namespace ads
