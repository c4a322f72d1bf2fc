#pragma once
// A headless engine whose house ads always fill, a tenth of a second after
// each request, and helpers to press the full-screen ad's buttons.

#include "platform/ads.h"
#include "platform/engine/host/screen.h"
#include "platform/engine/input.h"
#include "support/engine_fixture.h"

namespace ads_test {

class AdsFixture : public testing_support::EngineFixture {
  protected:
    AdsFixture() {
        ads::AdSettings settings;
        settings.house = {.fillRate = 1.0f, .minLatencySeconds = 0.1f, .maxLatencySeconds = 0.1f};
        ads::network().configure(settings);
    }

    ads::AdPresenter& presenter() { return ads::network().presenter(); }
    static glm::vec2 screen() {
        return {static_cast<float>(engine::Screen::width()),
                static_cast<float>(engine::Screen::height())};
    }
    // A click in the middle of a button, over two frames.
    void click(const ads::ScreenRect& button) {
        const glm::vec2 at = (button.min + button.max) * 0.5f;
        engine::input().simulateMouseMove(at);
        engine::input().simulateMouseButton(engine::MouseButton::Left, true);
        step();
        engine::input().simulateMouseButton(engine::MouseButton::Left, false);
        step();
    }
    // Runs until the full-screen ad offers its skip button, then presses it.
    void skipWhenAllowed() {
        ASSERT_TRUE(
            runner.runUntil([&] { return presenter().skipButton(screen()).has_value(); }, 1200));
        click(*presenter().skipButton(screen()));
    }
};

}  // namespace ads_test
