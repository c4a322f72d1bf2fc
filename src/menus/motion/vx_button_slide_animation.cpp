/*
 * Slides an interface element from an off-screen offset to the position it was laid out at. awake
 * records that position and moves the element away, Animate arms the slide, and update moves it
 * until arrive ends it or starts a child counter. `endedAnimation` also links slides: another one
 * can wait for it through `playWhenThisEnds`.
 */
#include "menus/motion/vx_button_slide_animation.h"

#include <glm/geometric.hpp>

#include "gameplay/settings/vx_corvane_properties.h"
#include "menus/motion/shared_sound.h"
#include "menus/motion/vx_count_animation.h"
#include "platform/engine/audio.h"
#include "platform/engine/ui.h"

namespace menus {

VX_ButtonSlideAnimation::VX_ButtonSlideAnimation() {
    // Lets the slide be started by the message name as well as by a direct call.
    onMessage("Animate", &VX_ButtonSlideAnimation::Animate);
}

void VX_ButtonSlideAnimation::awake() {
    getRect_ = getComponent<engine::RectTransform>();
    // Must be read before SetOffset moves the element, since it is the slide's target.
    if (getRect_)
        originalPosition_ = getRect_->anchoredPosition;
    SetOffset();
}

void VX_ButtonSlideAnimation::onEnable() {
    if (!actWhenEnabled)
        return;
    // Going back to the start and clearing the end flag makes the slide play again at each
    // enabling.
    SetOffset();
    endedAnimation = false;
    Animate();
}

void VX_ButtonSlideAnimation::SetOffset() {
    if (!getRect_)
        return;
    glm::vec2& position = getRect_->anchoredPosition;
    // Only one axis is displaced. An element laid out at (120, 40) starts at (-1000, 40) from the
    // left and at (120, 500) from the top.
    switch (slideFrom) {
        case SlideFrom::Left:
            position = {-1000.0f, originalPosition_.y};
            break;
        case SlideFrom::Right:
            position = {1000.0f, originalPosition_.y};
            break;
        case SlideFrom::Top:
            position = {originalPosition_.x, 500.0f};
            break;
        case SlideFrom::Buttom:
            position = {originalPosition_.x, -500.0f};
            break;
    }
}

void VX_ButtonSlideAnimation::Animate() {
    slidingAudioSource_ =
        sharedSound(gameplay::VX_CorvaneProperties::Instance().labelSlideAudioClip,
                    {.loop = false, .playNow = false});
    actNow = true;
}

void VX_ButtonSlideAnimation::update() {
    if (!actNow || endedAnimation || !getRect_)
        return;
    // The element waits at its offset, without sound, until the slide before it has ended.
    if (playWhenThisEnds && !playWhenThisEnds->endedAnimation)
        return;
    if (slidingAudioSource_ && !slidingAudioSource_->isPlaying() && playSound) {
        slidingAudioSource_->play();
    }

    glm::vec2& position = getRect_->anchoredPosition;
    const glm::vec2 toGo = originalPosition_ - position;
    const float distance = glm::length(toGo);
    // Unscaled time keeps the slide moving at its normal speed when game time is slowed or paused.
    const float step = engine::time().unscaledDeltaTime() * kSpeed;
    // Landing when the rest fits into one step prevents overshoot, and also avoids dividing by a
    // zero distance. With 10 units to go and steps of 4, the rest shrinks to 6, then 2, then 0.
    position = distance <= step ? originalPosition_ : position + toGo / distance * step;

    if (glm::length(originalPosition_ - position) < 0.05f)
        arrive();
    if (endedAnimation && !actWhenEnabled)
        setEnabled(false);
}

void VX_ButtonSlideAnimation::arrive() {
    if (slidingAudioSource_ && slidingAudioSource_->isPlaying() && playSound) {
        slidingAudioSource_->stop();
    }
    getRect_->anchoredPosition = originalPosition_;
    auto* counter = getComponentInChildren<VX_CountAnimation>();
    // Without a counter the slide ends here. With one, `endedAnimation` is not set here, so arrive
    // can run again on later updates; the `actNow` test keeps it from restarting a count in
    // progress.
    if (!counter) {
        endedAnimation = true;
    } else if (!counter->actNow) {
        counter->Count();
    }
}

}  // namespace menus
