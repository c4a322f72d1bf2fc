#pragma once
// Makes a number label count up from 0 to the number it showed, on unscaled
// time. "GetNumber" takes the number and shows "0"; Count() (called by the
// sliding element above it on arrival) starts the counting.

#include <string>

#include "platform/engine.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace menus {

class VX_CountAnimation : public engine::Behaviour<VX_CountAnimation> {
  public:
    static constexpr float kSpeed = 350.0f;  // per second

    VX_CountAnimation();

    std::string originalText;
    float originalValue = 0.0f;
    float targetValue = 0.0f;
    bool actNow = false;
    bool endedAnimation = false;

    // Message "GetNumber": the label's number becomes the value to count to.
    void GetNumber();
    void Count();

    void awake() override;
    void update() override;

  private:
    engine::Ref<engine::Text> text_;
    engine::Ref<engine::AudioSource> countingAudioSource_;
};

}  // namespace menus
