#pragma once
// Puts ads on the screen. Banners sit at the top or bottom edge over the game;
// a full-screen ad covers it: an interstitial gets its close button after
// 2 s, a video plays with a progress bar and a skip button where the ad
// allows one. While a full-screen ad is up the game reads no input; its time
// scale is never touched. Times are real seconds, so an ad plays the same
// over a paused game.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ads/ad_types.h"
#include "platform/ads/creative.h"

namespace engine {
class Overlay;
}

namespace ads {

struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
    }
};

// One banner as the presenter sees it; owned by its BannerView.
struct BannerSlot {
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    std::shared_ptr<Creative> creative;  // none until loaded
    bool shown = true;                   // a banner shows once loaded unless hidden
};

class AdPresenter {
  public:
    static constexpr float kInterstitialCloseDelay = 2.0f;

    enum class Style { Interstitial, Video };
    struct Callbacks {
        std::function<void()> opened;
        std::function<void()> started;
        std::function<void()> rewarded;  // a video that played to its end
        std::function<void(ShowResult)> closed;
    };

    // False (and nothing shown) while another full-screen ad is up.
    bool showFullScreen(std::shared_ptr<Creative> creative, Style style, Callbacks callbacks);
    bool fullScreenShowing() const { return session_.has_value(); }

    void addBanner(const std::shared_ptr<BannerSlot>& banner);
    // Banners on the screen now, in drawing order.
    std::vector<std::shared_ptr<BannerSlot>> visibleBanners() const;
    ScreenRect bannerRect(const BannerSlot& banner, glm::vec2 screen) const;

    // Where the buttons are now (none: not offered at this moment).
    std::optional<ScreenRect> closeButton(glm::vec2 screen) const;
    std::optional<ScreenRect> skipButton(glm::vec2 screen) const;
    // 0..1 of the full-screen video, 0 when none plays.
    float progress() const;

    // Main thread, at the start of each frame.
    void frame(float realSeconds);
    void draw(engine::Overlay& overlay, glm::vec2 screen) const;

  private:
    struct Session {
        std::shared_ptr<Creative> creative;
        Style style;
        Callbacks callbacks;
        double elapsed = 0.0;
    };
    void advance(Session& session, float realSeconds);
    void followInput(glm::vec2 screen);
    void close(ShowResult result);
    void drawFullScreen(engine::Overlay& overlay, glm::vec2 screen) const;

    std::optional<Session> session_;
    bool releaseHold_ = false;  // give input back at the start of the next frame
    std::vector<std::weak_ptr<BannerSlot>> banners_;
};

}  // namespace ads
