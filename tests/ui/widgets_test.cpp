/*
 * Drives buttons, toggles and sliders with simulated pointer, touch and key input, and checks
 * their state and the events they raise. Each fixture builds one widget, subscribes to its event
 * and runs a frame before the test body. The click, drag and tap helpers step frames themselves,
 * while tests that simulate input directly call step() before they read the result.
 */
#include "ui_fixture.h"

using engine::Button;
using engine::Selectable;
using engine::Slider;
using engine::Toggle;

namespace {

class ButtonTest : public UiFixture {
  protected:
    ButtonTest() : button(engine::createButton(root(), "Play", "Play")) {
        button.onClick.subscribe([this] { ++clicks; });
        step();
    }
    Button& button;
    int clicks = 0;
};

TEST_F(ButtonTest, ClickInsideRaisesOnClickOnce) {
    click(button);
    EXPECT_EQ(clicks, 1);
    tap(onScreen(button).centre());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressAndReleaseMustBothBeOnTheButton) {
    const auto rect = onScreen(button);
    // Press on and release off, press off and release on, then both off: 20 pixels past the corner
    // is outside the button, and none of the three counts.
    drag(rect.centre(), rect.max + glm::vec2(20));
    drag(rect.max + glm::vec2(20), rect.centre());
    click(rect.max + glm::vec2(20));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, NotInteractableIgnoresClicksAndLooksDisabled) {
    button.interactable = false;
    click(button);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.state(), Selectable::State::Disabled);
    EXPECT_EQ(button.getComponent<engine::Image>()->drawnColour(),
              button.getComponent<engine::Image>()->colour * button.colours.disabled);
}

TEST_F(ButtonTest, TintFollowsHoverAndPress) {
    const auto centre = onScreen(button).centre();
    EXPECT_EQ(button.state(), Selectable::State::Normal);
    mouseTo(centre);
    step();
    EXPECT_EQ(button.state(), Selectable::State::Highlighted);
    engine::input().simulateMouseButton(engine::MouseButton::Left, true);
    step();
    EXPECT_EQ(button.state(), Selectable::State::Pressed);
    const auto* image = button.getComponent<engine::Image>();
    EXPECT_EQ(image->drawnColour(), image->colour * button.colours.pressed);
    // Button up and pointer away reach the same frame, so the release happens off the button and
    // no hover is left to explain the highlight.
    engine::input().simulateMouseButton(engine::MouseButton::Left, false);
    mouseTo({0, 0});
    step();
    // Still selected for the keyboard after the click.
    EXPECT_EQ(button.state(), Selectable::State::Highlighted);
    // A click on empty space drops the selection, and the highlight with it.
    click({5, 5});
    EXPECT_EQ(button.state(), Selectable::State::Normal);
}

TEST_F(ButtonTest, SomethingDrawnOverTheButtonTakesTheClick) {
    // Made after the button under the same parent, so it is drawn later and lies on top; being
    // half transparent does not let the click through.
    auto& cover = engine::createImage(root(), "Cover", {0, 0, 0, 0.5f});
    cover.getComponent<engine::RectTransform>()->stretch();
    click(button);
    EXPECT_EQ(clicks, 0);
    // Still drawn, but the pointer now passes through it to the button.
    cover.raycastTarget = false;
    click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickNotifiesEveryComponentOfTheButtonObject) {
    class ClickLog : public engine::Behaviour<ClickLog> {
      public:
        std::vector<engine::PointerEvent> events;
        void onPointerClick(const engine::PointerEvent& e) override { events.push_back(e); }
    };
    auto& log = button.sceneObject().addComponent<ClickLog>();
    // The label is what the pointer is over; the click still reaches the button.
    const auto at = onScreen(*button.sceneObject().transform().find("Text")).centre();
    // Finger 4 rather than the default 0 shows that the event carries the finger's own number.
    tap(at, 4);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].pointerId, 4);
    EXPECT_TRUE(log.events[0].touch);
    EXPECT_EQ(log.events[0].position, at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, EnterSubmitsTheSelectedButton) {
    // Down and up each get a frame, so every call is a separate key press, not one held key.
    auto press = [&](engine::Key key) {
        engine::input().simulateKey(key, true);
        step();
        engine::input().simulateKey(key, false);
        step();
    };
    press(engine::Key::Return);
    EXPECT_EQ(clicks, 0) << "nothing selected yet";
    engine::ui().select(&button);
    press(engine::Key::Return);
    press(engine::Key::KeypadEnter);
    EXPECT_EQ(clicks, 2);
    // Alt stays down through the next press, so Return must not submit and the count stays at 2.
    engine::input().simulateKey(engine::Key::LeftAlt, true);
    press(engine::Key::Return);  // the window's fullscreen switch
    EXPECT_EQ(clicks, 2);
}

class ToggleTest : public UiFixture {
  protected:
    ToggleTest() : toggle(engine::createToggle(root(), "Sound", "Sound")) {
        toggle.onValueChanged.subscribe([this](bool on) { changes.push_back(on); });
        step();
    }
    bool checkShown() const { return toggle.checkGraphic->shown(); }
    Toggle& toggle;
    std::vector<bool> changes;
};

TEST_F(ToggleTest, ClicksFlipItAndRaiseTheNewValue) {
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(checkShown());
    click(toggle);
    click(toggle);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(checkShown());
}

TEST_F(ToggleTest, SettingRaisesOnlyOnChangeAndQuietSettingNever) {
    // Already on, so no event; the quiet set then hides the check without one; only the last call
    // is a change that is announced.
    toggle.setIsOn(true);
    toggle.setIsOnWithoutNotify(false);
    EXPECT_FALSE(checkShown());
    toggle.setIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(ToggleTest, NotInteractableIgnoresClicks) {
    toggle.interactable = false;
    click(toggle);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(changes.empty());
}

class SliderTest : public UiFixture {
  protected:
    SliderTest() : slider(engine::createSlider(root(), "Volume")) {
        slider.onValueChanged.subscribe([this](float v) { changes.push_back(v); });
        step();
    }
    Slider& slider;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueIsClampedToTheRange) {
    slider.setRange(0, 10);
    struct Case {
        float set;
        bool whole;
        float expected;
    };
    // Each case differs from the value before it, so each raises one event, and the event carries
    // the value after clamping or rounding: 12 arrives as 10, 6.6 as 7.
    for (const Case& c : {Case{5, false, 5}, Case{12, false, 10}, Case{-3, false, 0},
                          Case{6.4f, true, 6}, Case{6.6f, true, 7}}) {
        slider.wholeNumbers = c.whole;
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.expected) << "set " << c.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{5, 10, 0, 6, 7}));
    slider.setValue(7);
    EXPECT_EQ(changes.size(), 5u) << "no change, no event";
}

TEST_F(SliderTest, NarrowingTheRangeMovesTheValueInside) {
    slider.setRange(0, 10);
    slider.setValue(8);
    // 8 no longer fits in 0 to 4, so the value drops to 4 and the listeners hear of it, though
    // setValue was not called.
    slider.setRange(0, 4);
    EXPECT_EQ(slider.value(), 4);
    EXPECT_EQ(changes.back(), 4);
    EXPECT_THROW(slider.setRange(3, 2), std::invalid_argument);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider.setValue(0.25f);
    EXPECT_EQ(slider.fillRect->anchorMax.x, 0.25f);
    EXPECT_EQ(slider.handleRect->anchorMin.x, 0.25f);
    // The fill is anchored within its parent, the track, so its right edge is checked at a quarter
    // of the track's width in screen pixels.
    const auto track =
        onScreen(*slider.fillRect->sceneObject().parent()->getComponent<engine::RectTransform>());
    const auto fill = onScreen(*slider.fillRect);
    EXPECT_NEAR(fill.max.x, track.min.x + 0.25f * track.size().x, 1e-3f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueUnderThePointer) {
    const auto track =
        onScreen(*slider.fillRect->sceneObject().parent()->getComponent<engine::RectTransform>());
    const float y = track.centre().y;
    // The press alone already sets 0.75, the first change; the move then brings the value to 0.5.
    drag({track.min.x + 0.75f * track.size().x, y}, {track.min.x + 0.5f * track.size().x, y});
    EXPECT_NEAR(changes.at(0), 0.75f, 1e-4f);
    EXPECT_NEAR(slider.value(), 0.5f, 1e-4f);
    // Dragging past the end stops at the end.
    drag({track.min.x + 0.5f * track.size().x, y}, {track.max.x + 300.0f, y});
    EXPECT_EQ(slider.value(), 1.0f);
}

}  // namespace
