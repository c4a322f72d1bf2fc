#pragma once
// The showcase's caption: a box with a line of text on the screen canvas. The
// Play button (clicked, or Enter) counts a press, relabels the caption, turns
// its box green and plays the click; the volume slider sets the click's
// volume. The button stays selected, so Enter always presses it.

#include <string>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/slider.h"

namespace showcase {

class ShowcaseLabel : public engine::Behaviour<ShowcaseLabel> {
  public:
    // The caption box in screen pixels (from the top left) at the canvas's
    // 1280x720 reference size.
    static constexpr float kLeft = 40.0f, kTop = 40.0f, kRight = 520.0f, kBottom = 110.0f;
    static constexpr glm::vec4 kIdleBox{0.08f, 0.1f, 0.14f, 0.85f};
    static constexpr glm::vec4 kPressedBox{0.1f, 0.5f, 0.25f, 0.9f};
    static constexpr const char* kIdleText = "Corvane showcase - press Enter";

    engine::Ref<engine::Image> box;
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Slider> volume;
    engine::Ref<engine::AudioSource> click;

    int presses() const { return presses_; }
    // What the button does: counts, relabels, plays the click.
    void press();

    void onEnable() override;
    void update() override;
    void onDisable() override;

  private:
    int presses_ = 0;
    engine::SubscriptionToken clickToken_ = 0;
    engine::SubscriptionToken volumeToken_ = 0;
};

}  // namespace showcase
