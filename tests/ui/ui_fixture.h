#pragma once
// A headless engine with one screen canvas, and a pointer to click with.

#include "platform/engine/host/screen.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "support/engine_fixture.h"

class UiFixture : public testing_support::EngineFixture {
  protected:
    UiFixture() : canvas(engine::createCanvas("Canvas")) {}
    ~UiFixture() override {
        engine::Screen::setHeadlessSize(engine::Screen::kDefaultWidth,
                                        engine::Screen::kDefaultHeight);
    }

    engine::SceneObject& root() { return canvas.sceneObject(); }
    static engine::UiRect onScreen(const engine::Component& element) {
        auto rect = element.getComponent<engine::RectTransform>()->screenRect();
        EXPECT_TRUE(rect.has_value()) << element.name() << " is not on screen";
        return rect.value_or(engine::UiRect{});
    }

    void mouseTo(glm::vec2 at) { engine::input().simulateMouseMove(at); }
    // Press at one point, move to another while held, release there.
    void drag(glm::vec2 from, glm::vec2 to) {
        mouseTo(from);
        engine::input().simulateMouseButton(engine::MouseButton::Left, true);
        step();
        mouseTo(to);
        step();
        engine::input().simulateMouseButton(engine::MouseButton::Left, false);
        step();
    }
    void click(glm::vec2 at) { drag(at, at); }
    void click(const engine::Component& element) { click(onScreen(element).centre()); }
    void tap(glm::vec2 at, int finger = 0) {
        engine::input().simulateTouch(finger, at, engine::TouchPhase::Began);
        step();
        engine::input().simulateTouch(finger, at, engine::TouchPhase::Ended);
        step();
    }

    // What the renderer would draw for a screen of that size.
    std::vector<engine::OverlayItem> drawn(glm::vec2 screen = {1280, 720}) {
        return engine.subsystem<engine::Overlay>().collect(screen);
    }

    engine::Canvas& canvas;
};
