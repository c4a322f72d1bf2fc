#pragma once
// Slides a screen element in from off screen to its authored place, on
// unscaled time (it plays on the frozen pause and results screens). A chain
// of elements comes in one after another through playWhenThisEnds; an
// element with a counter below it ends when the counter has finished.

#include <glm/vec2.hpp>

#include "platform/engine.h"

namespace engine {
class AudioSource;
class RectTransform;
}  // namespace engine

namespace menus {

class VX_ButtonSlideAnimation : public engine::Behaviour<VX_ButtonSlideAnimation> {
  public:
    enum class SlideFrom : int { Left = 0, Right = 1, Top = 2, Buttom = 3 };

    static constexpr float kSpeed = 4000.0f;  // canvas units per second

    VX_ButtonSlideAnimation();

    SlideFrom slideFrom = SlideFrom::Left;
    bool actWhenEnabled = false;
    bool playSound = true;
    bool actNow = false;
    bool endedAnimation = false;
    engine::Ref<VX_ButtonSlideAnimation> playWhenThisEnds;

    // Starts the slide from wherever the element is now (message "Animate").
    void Animate();
    // Puts the element at its off-screen start.
    void SetOffset();

    glm::vec2 restingPosition() const { return originalPosition_; }

    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    void arrive();

    engine::Ref<engine::RectTransform> getRect_;
    glm::vec2 originalPosition_{0.0f};
    engine::Ref<engine::AudioSource> slidingAudioSource_;
};

}  // namespace menus
