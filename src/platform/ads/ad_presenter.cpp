/*
 * Runs at most one full-screen session at a time over any number of weakly held banners.
 * showFullScreen opens the session and puts input on hold; each frame then handles the buttons
 * first, and advances time and tracking only if the session is still there. A button press and the
 * natural end of a video both finish in close. Drawing and input testing take their button
 * rectangles from the same functions, so the two agree on where and when a button is live.
 */
#include "platform/ads/ad_presenter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/ads/tracking.h"
#include "platform/engine/host/screen.h"
#include "platform/engine/input.h"
#include "platform/engine/overlay.h"

namespace ads {
namespace {

// Layout in pixels of a 720-pixel-high screen, scaled with the screen.
float scaleOf(glm::vec2 screen) {
    // The scale has a floor of one half: a height of 1080 gives 1.5, while 360 and anything lower
    // give 0.5.
    return std::max(0.5f, screen.y / 720.0f);
}

ScreenRect cornerButton(glm::vec2 screen, bool top) {
    const float s = scaleOf(screen);
    const glm::vec2 size{150.0f * s, 48.0f * s};
    const float margin = 24.0f * s;
    // On a 1280 by 720 screen the scale is 1 and the button spans x 1106 to 1256. The top one
    // starts at y 24, the bottom one at 720 - 24 - 48 - 16 = 632; the extra 16 lifts it further
    // above the progress bar.
    const glm::vec2 min{screen.x - margin - size.x,
                        top ? margin : screen.y - margin - size.y - 16.0f * s};
    return {min, min + size};
}

glm::vec2 screenSize() {
    return {static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

void report(const Creative& creative, TrackingEvent event) {
    if (creative.tracking)
        creative.tracking->report(event);
}

void call(const std::function<void()>& callback) {
    if (callback)
        callback();
}

}  // namespace

bool AdPresenter::showFullScreen(std::shared_ptr<Creative> creative, Style style,
                                 Callbacks callbacks) {
    if (session_ || !creative)
        return false;
    session_ = Session{std::move(creative), style, std::move(callbacks)};
    // Cancels a release left pending by an ad that has just closed, since the hold now belongs to
    // this session.
    releaseHold_ = false;
    engine::input().setOnHold(true);
    const Creative& shown = *session_->creative;
    report(shown, TrackingEvent::Impression);
    call(session_->callbacks.opened);
    // The callback runs outside code, so the session is tested again before use: `shown` refers to
    // a creative that the session keeps alive. The answer is still true, because the ad did open.
    if (!session_)
        return true;
    if (shown.video)
        shown.video->play();
    report(shown, TrackingEvent::Start);
    call(session_->callbacks.started);
    return true;
}

void AdPresenter::addBanner(const std::shared_ptr<BannerSlot>& banner) {
    banners_.push_back(banner);
}

std::vector<std::shared_ptr<BannerSlot>> AdPresenter::visibleBanners() const {
    std::vector<std::shared_ptr<BannerSlot>> visible;
    for (const auto& weak : banners_) {
        // The lock fails once the owner has let go of the slot. The returned pointers keep the
        // others alive while the caller works with them.
        auto banner = weak.lock();
        if (banner && banner->creative && banner->shown)
            visible.push_back(std::move(banner));
    }
    return visible;
}

ScreenRect AdPresenter::bannerRect(const BannerSlot& banner, glm::vec2 screen) const {
    // The standard size is in points of a phone screen; 1.3 pixels a point
    // on a 720-pixel-high screen keeps it clear of the race's buttons.
    const float s = scaleOf(screen) * 1.3f;
    const glm::vec2 size{static_cast<float>(banner.size.width) * s,
                         static_cast<float>(banner.size.height) * s};
    // A 320 by 50 banner on a 1280 by 720 screen becomes 416 by 65 and sits at x 432, with y 0 at
    // the top edge or 655 at the bottom.
    const float x = std::round((screen.x - size.x) * 0.5f);
    const float y = banner.position == AdPosition::Top ? 0.0f : screen.y - size.y;
    return {{x, y}, {x + size.x, y + size.y}};
}

std::optional<ScreenRect> AdPresenter::closeButton(glm::vec2 screen) const {
    // This test alone decides when an interstitial can be closed: followInput ignores an empty
    // result, and drawFullScreen shows a countdown in its place.
    if (!session_ || session_->style != Style::Interstitial ||
        session_->elapsed < kInterstitialCloseDelay)
        return std::nullopt;
    return cornerButton(screen, true);
}

std::optional<ScreenRect> AdPresenter::skipButton(glm::vec2 screen) const {
    if (!session_ || session_->style != Style::Video)
        return std::nullopt;
    // An empty skip time means the button is never offered. With a skip time of 3 there is no
    // button at 2.9 seconds and one from 3.0 on.
    const auto& skipAfter = session_->creative->skipAfterSeconds;
    if (!skipAfter || session_->elapsed < *skipAfter)
        return std::nullopt;
    return cornerButton(screen, false);
}

float AdPresenter::progress() const {
    // The duration test also keeps the division below from dividing by zero for a still image.
    if (!session_ || session_->creative->durationSeconds <= 0.0)
        return 0.0f;
    return static_cast<float>(
        std::clamp(session_->elapsed / session_->creative->durationSeconds, 0.0, 1.0));
}

void AdPresenter::frame(float realSeconds) {
    std::erase_if(banners_, [](const std::weak_ptr<BannerSlot>& b) { return b.expired(); });
    // Input returns one frame after the ad closes, so the press that dismissed it does not reach
    // the game as well. If another ad is already up, the hold stays on.
    if (releaseHold_) {
        releaseHold_ = false;
        if (!session_)
            engine::input().setOnHold(false);
    }
    if (!session_)
        return;
    followInput(screenSize());
    if (session_)
        advance(*session_, realSeconds);
}

void AdPresenter::advance(Session& session, float realSeconds) {
    session.elapsed += realSeconds;
    const Creative& creative = *session.creative;
    if (creative.video && creative.image)
        creative.video->present(session.elapsed, *creative.image);
    if (creative.durationSeconds <= 0.0)
        return;
    // For a 20 second video the marks fall at 5, 10, 15 and 20 seconds. A long frame may cross
    // several, and the order of the tests keeps their reports in sequence. Nothing here remembers
    // a mark already passed, so report is called for it again on later frames of the session.
    const double share = session.elapsed / creative.durationSeconds;
    if (share >= 0.25)
        report(creative, TrackingEvent::FirstQuartile);
    if (share >= 0.5)
        report(creative, TrackingEvent::Midpoint);
    if (share >= 0.75)
        report(creative, TrackingEvent::ThirdQuartile);
    if (share < 1.0)
        return;
    report(creative, TrackingEvent::Complete);
    // An interstitial whose video has run out stays up until its button is pressed; the video
    // style pays and then closes by itself. close ends the session that `session` and `creative`
    // refer to, so it has to come last.
    if (session.style == Style::Video) {
        call(session.callbacks.rewarded);
        close(ShowResult::Finished);
    }
}

void AdPresenter::followInput(glm::vec2 screen) {
    const engine::Input& input = engine::input();
    // The hold that keeps the game from reading input is on during the session, so the presenter
    // has to read past it.
    const auto [pointers, back, submit] = input.readPastHold([](const engine::Input& in) {
        return std::tuple(in.pointers(), in.backKeyDown(),
                          in.keyDown(engine::Key::Return) || in.keyDown(engine::Key::KeypadEnter) ||
                              in.gamepadButtonDown(engine::GamepadButton::A));
    });
    // Back and the submit keys press whichever button is offered, wherever the pointer is, and do
    // nothing without one. A pointer counts when it is released inside the rectangle.
    auto pressed = [&](const std::optional<ScreenRect>& button) {
        if (!button)
            return false;
        if (back || submit)
            return true;
        return std::any_of(pointers.begin(), pointers.end(), [&](const engine::Pointer& p) {
            return p.released && button->contains(p.position);
        });
    };
    if (pressed(closeButton(screen))) {
        // An interstitial closed while its video still played counts as skipped.
        const Creative& creative = *session_->creative;
        // Closing a 15 second video at 6 seconds is early and gives Skipped. A still image has
        // duration 0, so it gives Finished.
        const bool early =
            creative.durationSeconds > 0.0 && session_->elapsed < creative.durationSeconds;
        if (early)
            report(creative, TrackingEvent::Skip);
        close(early ? ShowResult::Skipped : ShowResult::Finished);
    } else if (pressed(skipButton(screen))) {
        report(*session_->creative, TrackingEvent::Skip);
        close(ShowResult::Skipped);
    }
}

void AdPresenter::close(ShowResult result) {
    // The session is moved out and cleared before the callback runs, so the callback can open the
    // next ad at once, and its own function object stays alive while it runs.
    Session ended = std::move(*session_);
    session_.reset();
    // Set before the callback, because showFullScreen called from there has to be able to cancel
    // it.
    releaseHold_ = true;
    if (ended.callbacks.closed)
        ended.callbacks.closed(result);
}

void AdPresenter::draw(engine::Overlay& overlay, glm::vec2 screen) const {
    for (const auto& banner : visibleBanners()) {
        const ScreenRect r = bannerRect(*banner, screen);
        overlay.rect(r.min, r.max, {0.05f, 0.06f, 0.08f, 0.95f});
        overlay.image(banner->creative->image, r.min, r.max);
        // Text sizes follow the banner's height: at 65 pixels the headline gets 23.4 and the ad
        // label 13.
        const float h = r.max.y - r.min.y;
        if (!banner->creative->headline.empty()) {
            overlay.text(banner->creative->headline, r.min + glm::vec2(h * 0.3f, 0.0f), r.max,
                         h * 0.36f, {1, 1, 1, 1}, engine::TextAlign::MiddleLeft, true);
        }
        overlay.text("Ad", r.min + glm::vec2(4.0f, 2.0f), r.max, h * 0.2f, {1, 0.85f, 0.2f, 1});
    }
    if (session_)
        drawFullScreen(overlay, screen);
}

void AdPresenter::drawFullScreen(engine::Overlay& overlay, glm::vec2 screen) const {
    const float s = scaleOf(screen);
    const Creative& creative = *session_->creative;
    overlay.rect({0, 0}, screen, {0.02f, 0.02f, 0.03f, 0.96f});
    if (creative.image) {
        // Fit the image inside the screen's middle, keeping its shape.
        const glm::vec2 room = screen - glm::vec2(80.0f * s, 200.0f * s);
        const float aspect = static_cast<float>(creative.image->width()) /
                             static_cast<float>(creative.image->height());
        // Full width is tried first, then full height if that is too tall. On a 1280 by 720 screen
        // the room is 1200 by 520, so a 16:9 image would be 675 high and is drawn at about 924 by
        // 520 instead.
        glm::vec2 size{room.x, room.x / aspect};
        if (size.y > room.y)
            size = {room.y * aspect, room.y};
        // The shift upwards makes room for the two text strips. In the 720-high case a 520-high
        // image ends at y 600 and the caption strip at 690, above the progress bar at 710.
        const glm::vec2 min = (screen - size) * 0.5f - glm::vec2(0.0f, 20.0f * s);
        overlay.image(creative.image, min, min + size);
        if (!creative.headline.empty()) {
            overlay.text(creative.headline, {min.x, min.y + size.y + 8.0f * s},
                         {min.x + size.x, min.y + size.y + 56.0f * s}, 34.0f * s, {1, 1, 1, 1},
                         engine::TextAlign::MiddleCenter, true);
        }
        if (!creative.caption.empty()) {
            overlay.text(creative.caption, {min.x, min.y + size.y + 56.0f * s},
                         {min.x + size.x, min.y + size.y + 90.0f * s}, 22.0f * s,
                         {0.8f, 0.85f, 0.9f, 1}, engine::TextAlign::MiddleCenter);
        }
    }
    overlay.text("Advertisement", {24.0f * s, 20.0f * s}, {400.0f * s, 60.0f * s}, 18.0f * s,
                 {1, 0.85f, 0.2f, 1});
    auto button = [&](const ScreenRect& r, const std::string& label, bool live) {
        overlay.rect(
            r.min, r.max,
            live ? glm::vec4(0.95f, 0.95f, 0.95f, 0.95f) : glm::vec4(0.3f, 0.3f, 0.3f, 0.8f));
        overlay.text(label, r.min, r.max, 22.0f * s,
                     live ? glm::vec4(0.05f, 0.05f, 0.05f, 1) : glm::vec4(0.85f, 0.85f, 0.85f, 1),
                     engine::TextAlign::MiddleCenter, true);
    };
    // Rounding up keeps the count from reading 0 while time remains: 1.2 seconds left shows 2, and
    // 0.1 shows 1.
    auto countdown = [](double seconds) {
        return std::to_string(static_cast<int>(std::ceil(seconds)));
    };
    if (session_->style == Style::Interstitial) {
        if (auto close = closeButton(screen))
            button(*close, "Close  X", true);
        else
            button(cornerButton(screen, true),
                   "Close in " + countdown(kInterstitialCloseDelay - session_->elapsed), false);
    }
    if (creative.durationSeconds > 0.0) {
        const float barTop = screen.y - 10.0f * s;
        overlay.rect({0, barTop}, {screen.x, screen.y}, {0.25f, 0.25f, 0.25f, 1});
        overlay.rect({0, barTop}, {screen.x * progress(), screen.y}, {1.0f, 0.78f, 0.1f, 1});
    }
    if (session_->style == Style::Video && creative.skipAfterSeconds) {
        if (auto skip = skipButton(screen))
            button(*skip, "Skip ad  >>", true);
        else
            button(cornerButton(screen, false),
                   "Skip in " + countdown(*creative.skipAfterSeconds - session_->elapsed), false);
    }
}

}  // namespace ads
