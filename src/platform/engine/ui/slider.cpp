/*
 * Every change of value passes through constrained and then placeVisuals, so the stored number and
 * the drawn parts agree; pointer input arrives as a fraction of the track's width.
 */
#include "platform/engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/scene_object.h"

namespace engine {

float Slider::constrained(float value) const {
    const float v = std::clamp(value, min_, max_);
    // Rounding can leave a fractional range, so the result is clamped again: in 0.5 to 2.5, the
    // value 2.5 rounds to 3 and comes back to 2.
    return wholeNumbers ? std::clamp(std::round(v), std::ceil(min_), std::floor(max_)) : v;
}

void Slider::setValue(float value) {
    const float previous = value_;
    setValueWithoutNotify(value);
    // Compared after constraining, so pushing past an end already reached raises nothing.
    if (value_ != previous)
        onValueChanged.raise(value_);
}

void Slider::setValueWithoutNotify(float value) {
    value_ = constrained(value);
    placeVisuals();
}

void Slider::setRange(float min, float max) {
    if (min > max) {
        throw std::invalid_argument("Slider on '" + name() + "': minimum " + std::to_string(min) +
                                    " is above maximum " + std::to_string(max));
    }
    min_ = min;
    max_ = max;
    // Fits the old value to the new range, and raises the event if that moves it.
    setValue(value_);
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::setNormalizedValue(float fraction) {
    setValue(min_ + (max_ - min_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::onEnable() {
    Selectable::onEnable();
    placeVisuals();
}

void Slider::placeVisuals() {
    const float n = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = n;
    }
    if (handleRect)
        handleRect->anchorMin.x = handleRect->anchorMax.x = n;
}

void Slider::onPointerDown(const PointerEvent& event, const UiRect& rect) {
    onDrag(event, rect);
}

void Slider::onDrag(const PointerEvent& event, const UiRect& rect) {
    if (!isInteractable())
        return;
    UiRect track = rect;
    // The first part that has a parent decides the track; without a screen rectangle there, the
    // slider's own stays.
    for (const Ref<RectTransform>& part : {fillRect, handleRect}) {
        if (!part || !part->sceneObject().parent())
            continue;
        if (auto r = part->sceneObject().parent()->getComponent<RectTransform>()) {
            if (auto onScreen = r->screenRect())
                track = *onScreen;
        }
        break;
    }
    const float width = track.size().x;
    // A track from 100 to 300 with the pointer at 150 gives 0.25.
    if (width > 0.0f)
        setNormalizedValue((event.position.x - track.min.x) / width);
}

}  // namespace engine
