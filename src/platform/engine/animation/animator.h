#pragma once
// A simple animator: plays a keyframed clip of an element's scale, colour
// and anchored position, restartable from the start (a pop-up label that
// grows, fades and drifts each time it is shown).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace engine {

template <class V>
struct Keyframe {
    float time;  // seconds from the start of the clip
    V value;
};

// Tracks are optional; an empty track leaves its property alone. Between
// keys values interpolate linearly; before the first and after the last they
// hold the end values.
struct AnimationClip {
    std::vector<Keyframe<glm::vec3>> scale;             // the object's local scale
    std::vector<Keyframe<glm::vec4>> colour;            // the colour of its UI graphic
    std::vector<Keyframe<glm::vec2>> anchoredPosition;  // offset from the rest position
    bool loop = false;

    float length() const;
};

template <class V>
V sampleTrack(const std::vector<Keyframe<V>>& track, float time);

class Animator final : public Behaviour<Animator> {
  public:
    std::shared_ptr<const AnimationClip> clip;
    bool playOnEnable = true;
    // Play on real time, so the clip runs while the game is paused.
    bool unscaledTime = false;

    // Plays the clip again from its first frame.
    void playFromStart();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    void apply();

    bool playing_ = false;
    float time_ = 0.0f;
    glm::vec2 restPosition_{0.0f};
};

}  // namespace engine
