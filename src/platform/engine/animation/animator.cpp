/*
 * Advances a clip's play time each update and writes the sampled tracks to the object's scale,
 * graphic colour and anchored position. Starting applies the first pose at once, and the clip's
 * longest track decides when play ends or wraps. Position keys are offsets from the place recorded
 * in awake, so replaying does not add up drift.
 */
#include "platform/engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui.h"

namespace engine {

namespace {
template <class V>
float trackLength(const std::vector<Keyframe<V>>& track) {
    return track.empty() ? 0.0f : track.back().time;
}
}  // namespace

float AnimationClip::length() const {
    return std::max({trackLength(scale), trackLength(colour), trackLength(anchoredPosition)});
}

// The track must not be empty, which apply checks first, and its keys must be in time order, since
// the first key not before `time` ends the segment.
template <class V>
V sampleTrack(const std::vector<Keyframe<V>>& track, float time) {
    if (time <= track.front().time)
        return track.front().value;
    for (std::size_t i = 1; i < track.size(); ++i) {
        const Keyframe<V>& next = track[i];
        if (time > next.time)
            continue;
        const Keyframe<V>& previous = track[i - 1];
        const float span = next.time - previous.time;
        // With keys at 1 s and 3 s, time 1.5 s gives t = 0.25.
        const float t = span > 0.0f ? (time - previous.time) / span : 1.0f;
        return previous.value + (next.value - previous.value) * t;
    }
    return track.back().value;
}

// The template is defined in this source file, so the types used elsewhere are instantiated here.
template glm::vec2 sampleTrack(const std::vector<Keyframe<glm::vec2>>&, float);
template glm::vec3 sampleTrack(const std::vector<Keyframe<glm::vec3>>&, float);
template glm::vec4 sampleTrack(const std::vector<Keyframe<glm::vec4>>&, float);

void Animator::awake() {
    if (auto* rect = getComponent<RectTransform>())
        restPosition_ = rect->anchoredPosition;
}

void Animator::onEnable() {
    if (playOnEnable)
        playFromStart();
}

void Animator::playFromStart() {
    time_ = 0.0f;
    playing_ = clip != nullptr;
    if (playing_)
        apply();
}

void Animator::update() {
    if (!playing_)
        return;
    time_ += unscaledTime ? engine::time().unscaledDeltaTime() : engine::time().deltaTime();
    const float length = clip->length();
    if (time_ >= length) {
        if (clip->loop && length > 0.0f) {
            // Keeps the overshoot so the loop stays in step: 4.5 s in a 2 s clip continues at 0.5
            // s.
            time_ = std::fmod(time_, length);
        } else {
            // Clamped so that the last apply shows the exact end pose.
            time_ = length;
            playing_ = false;
        }
    }
    apply();
}

void Animator::apply() {
    if (!clip->scale.empty())
        transform().setLocalScale(sampleTrack(clip->scale, time_));
    if (!clip->colour.empty()) {
        if (auto* graphic = getComponent<Graphic>())
            graphic->colour = sampleTrack(clip->colour, time_);
    }
    if (!clip->anchoredPosition.empty()) {
        if (auto* rect = getComponent<RectTransform>()) {
            rect->anchoredPosition = restPosition_ + sampleTrack(clip->anchoredPosition, time_);
        }
    }
}

}  // namespace engine
