#pragma once
// The showcase's caption: a box with a line of text on the overlay that
// changes (text and colour) each time Enter is pressed, with a click sound.

#include <string>

#include "platform/engine/component.h"

namespace showcase {

class ShowcaseLabel : public engine::Behaviour<ShowcaseLabel> {
  public:
    // The caption box in screen pixels (from the top left).
    static constexpr float kLeft = 40.0f, kTop = 40.0f, kRight = 520.0f, kBottom = 110.0f;

    const std::string& text() const { return text_; }
    int presses() const { return presses_; }
    // What Enter does: counts, relabels, plays the click.
    void press();

    void update() override;
    void onEnable() override;
    void onDisable() override;

  private:
    std::string text_ = "Corvane showcase - press Enter";
    int presses_ = 0;
    int overlayToken_ = 0;
};

}  // namespace showcase
