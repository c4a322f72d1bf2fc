#pragma once
// Progress reports of one shown ad: the URLs to call at each moment of its
// life. Each moment is reported at most once, whatever calls it again; the
// calls go out on a worker, so a slow or dead tracking server never holds
// up the game.

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ads {

class UrlPinger;

enum class TrackingEvent {
    Impression,
    Start,
    FirstQuartile,
    Midpoint,
    ThirdQuartile,
    Complete,
    Skip,
    Error,
    Count
};

// The event's name in an ad document ("firstQuartile"); Count for unknown.
TrackingEvent trackingEventNamed(const std::string& name);

class AdTracking {
  public:
    explicit AdTracking(std::shared_ptr<UrlPinger> pinger);

    void add(TrackingEvent event, std::string url);
    const std::vector<std::string>& urls(TrackingEvent event) const;

    // Calls the event's URLs, the first time only.
    void report(TrackingEvent event);
    // The error URLs with the code in place of "[ERRORCODE]".
    void reportError(int vastErrorCode);
    bool reported(TrackingEvent event) const;

  private:
    static constexpr auto kCount = static_cast<std::size_t>(TrackingEvent::Count);
    std::shared_ptr<UrlPinger> pinger_;
    std::array<std::vector<std::string>, kCount> urls_;
    std::array<bool, kCount> reported_{};
};

}  // namespace ads
