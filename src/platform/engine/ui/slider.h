#pragma once
// A horizontal slider over a range. The value is kept inside the range (and
// whole when wholeNumbers is set); every change raises onValueChanged, except
// through setValueWithoutNotify. The fill rectangle stretches from the left
// of its parent to the value and the handle sits at it. Pressing or dragging
// on the slider moves the value under the pointer, across the track (the
// parent of the fill, else of the handle, else the slider itself).

#include "platform/engine/event.h"
#include "platform/engine/ui/selectable.h"

namespace engine {

class Slider final : public Behaviour<Slider, Selectable> {
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Throws std::invalid_argument when min > max; keeps the value inside.
    void setRange(float min, float max);
    // 0..1 across the range (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    void onEnable() override;

  protected:
    void onPointerDown(const PointerEvent& event, const UiRect& rect) override;
    void onDrag(const PointerEvent& event, const UiRect& rect) override;

  private:
    float constrained(float value) const;
    void placeVisuals();
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine
