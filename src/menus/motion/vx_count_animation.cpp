/*
 * Runs a label's number up from 0 in steps tied to unscaled frame time, with a looping sound
 * alongside. GetNumber has to read the label before Count sets actNow, since update moves
 * targetValue towards originalValue and stops there. The last step also marks the slide above it
 * as ended.
 */
#include "menus/motion/vx_count_animation.h"

#include <algorithm>

#include "gameplay/common/number_format.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "menus/motion/shared_sound.h"
#include "menus/motion/vx_button_slide_animation.h"
#include "platform/engine/audio.h"
#include "platform/engine/ui.h"

namespace menus {

VX_CountAnimation::VX_CountAnimation() {
    onMessage("GetNumber", &VX_CountAnimation::GetNumber);
}

void VX_CountAnimation::awake() {
    text_ = getComponent<engine::Text>();
    if (text_)
        originalText = text_->text;
}

// Overwrites the label, so a second call would read 0 as the goal. A label with no number is
// logged and gives 0, which ends the count on the first update.
void VX_CountAnimation::GetNumber() {
    if (!text_)
        return;
    const auto number = gameplay::parseNumber(text_->text);
    if (!number)
        engine::log("Counter on " + name() + " has no number to count to: '" + text_->text + "'");
    originalValue = number.value_or(0.0f);
    text_->text = "0";
}

void VX_CountAnimation::Count() {
    countingAudioSource_ =
        sharedSound(gameplay::VX_CorvaneProperties::Instance().countingPointsAudioClip,
                    {.loop = true, .playNow = true});
    actNow = true;
}

void VX_CountAnimation::update() {
    if (!actNow || endedAnimation)
        return;
    if (countingAudioSource_ && !countingAudioSource_->isPlaying())
        countingAudioSource_->play();

    const float step = engine::time().unscaledDeltaTime() * kSpeed;
    // Clamped to the goal: at 0.02 s a frame the step is 7, so a goal of 10 goes to 7 and then 10.
    targetValue = targetValue < originalValue ? std::min(targetValue + step, originalValue)
                                              : std::max(targetValue - step, originalValue);
    if (text_)
        text_->text = gameplay::formatF0(targetValue);

    if (originalValue - targetValue <= 0.05f) {
        if (countingAudioSource_ && countingAudioSource_->isPlaying())
            countingAudioSource_->stop();
        if (text_)
            text_->text = gameplay::formatF0(originalValue);
        if (auto* slide = getComponentInParent<VX_ButtonSlideAnimation>())
            slide->endedAnimation = true;
        endedAnimation = true;
        setEnabled(false);
    }
}

}  // namespace menus
