// The showcase's controls, headless: the Play button answers a click and
// Enter (also after the slider took the pointer), the slider sets the
// click's volume.

#include <gtest/gtest.h>

#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "showcase_label.h"
#include "showcase_scene.h"
#include "support/engine_fixture.h"

namespace {

class ShowcaseControls : public testing_support::EngineFixture {
  protected:
    // The scene was registered just before and is loaded by index 0. A label that cannot be found
    // stays null, so each test asserts on it before calling clickPlaying(), which uses it
    // unchecked.
    ShowcaseControls() {
        engine.addScene("Showcase", showcase::buildShowcaseScene);
        engine.loadSceneNow(0);
        label = engine.findObjectOfType<showcase::ShowcaseLabel>();
        step();
    }

    // Press and release each get their own step, so the UI runs once with the button held and once
    // with it let go.
    void clickAt(glm::vec2 at) {
        engine::input().simulateMouseMove(at);
        engine::input().simulateMouseButton(engine::MouseButton::Left, true);
        step();
        engine::input().simulateMouseButton(engine::MouseButton::Left, false);
        step();
    }
    void pressEnter() {
        engine::input().simulateKey(engine::Key::Return, true);
        step();
        engine::input().simulateKey(engine::Key::Return, false);
        step();
    }
    bool clickPlaying() const { return label->click->isPlaying(); }

    showcase::ShowcaseLabel* label = nullptr;
};

TEST_F(ShowcaseControls, ClickAndEnterPressThePlayButton) {
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->caption->text, showcase::ShowcaseLabel::kIdleText);
    EXPECT_FALSE(clickPlaying());

    // Top left plus half the size is the middle of the button.
    clickAt(showcase::kButtonTopLeft + showcase::kButtonSize * 0.5f);
    EXPECT_EQ(label->presses(), 1);
    EXPECT_EQ(label->caption->text, "Pressed 1 time");
    EXPECT_EQ(label->box->colour, showcase::ShowcaseLabel::kPressedBox);
    EXPECT_TRUE(clickPlaying());

    runFor(0.5f);  // the click is 80 ms long
    // The first sound must have ended here, or the check after Enter could pass on what was left
    // of it.
    EXPECT_FALSE(clickPlaying());
    pressEnter();
    EXPECT_EQ(label->presses(), 2);
    EXPECT_EQ(label->caption->text, "Pressed 2 times");
    EXPECT_TRUE(clickPlaying());

    // A click beside the button does not press it.
    clickAt(showcase::kButtonTopLeft + showcase::kButtonSize + glm::vec2(20.0f));
    EXPECT_EQ(label->presses(), 2);
}

TEST_F(ShowcaseControls, SliderSetsTheVolumeAndEnterStillPressesAfterIt) {
    ASSERT_NE(label, nullptr);
    // The slider has not been touched yet, so this is the volume the scene starts with.
    EXPECT_FLOAT_EQ(label->click->volume, showcase::kStartVolume);

    // A quarter of the way along the track.
    const glm::vec2 at = showcase::kSliderTopLeft +
                         glm::vec2(showcase::kSliderSize.x * 0.25f, showcase::kSliderSize.y * 0.5f);
    clickAt(at);
    // The slider's value and the sound's volume are checked apart, since the slider could move
    // without the change reaching the sound.
    EXPECT_NEAR(label->volume->value(), 0.25f, 0.02f);
    EXPECT_NEAR(label->click->volume, 0.25f, 0.02f);
    // A click on the slider must not count as a press of the button, which also leaves the count
    // at 0 for Enter below.
    EXPECT_EQ(label->presses(), 0);

    pressEnter();
    EXPECT_EQ(label->presses(), 1);
}

}  // namespace
