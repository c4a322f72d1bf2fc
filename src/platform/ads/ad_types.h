#pragma once
// The small value types of the ad network: formats, sizes, positions, the
// request, the reward and the video result.

#include <cstdint>
#include <string>

namespace ads {

enum class AdFormat { Banner, Interstitial, RewardedVideo };

struct AdSize {
    int width = 320;
    int height = 50;
    // The network's standard banner, scaled to the screen when drawn.
    static AdSize banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// What a load asks for. The game builds it with no options; keywords and
// test devices are kept for a network that uses them.
class AdRequest {
  public:
    class Builder;
    const std::string& keywords() const { return keywords_; }
    const std::string& testDevices() const { return testDevices_; }

  private:
    std::string keywords_;     // comma separated
    std::string testDevices_;  // comma separated
};

class AdRequest::Builder {
  public:
    Builder& addKeyword(std::string keyword);
    Builder& addTestDevice(std::string deviceId);
    AdRequest build() const { return request_; }

  private:
    AdRequest request_;
};

// Paid when a rewarded video has played to its end. `showId` names the one
// showing it was earned in, so a repeated report of it can be recognised.
struct Reward {
    double amount = 1.0;
    std::string type = "reward";
    std::uint64_t showId = 0;
};

// The video-ad service's result of one show.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

}  // namespace ads
