#pragma once
// The on-screen steering wheel: a UI widget (with a graphic on its object to
// catch the pointer) that the player turns by dragging around its middle.
// `input` is its angle over maximumSteeringAngle, −1..1, positive clockwise
// (right); let go, it springs back to straight at releaseSpeed degrees per
// second of real time. An optional knob element is moved round the middle to
// show the angle.

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"

namespace vehicle {

class OnScreenSteeringWheel final
    : public engine::Behaviour<OnScreenSteeringWheel, engine::Selectable> {
  public:
    float maximumSteeringAngle = 270.0f;
    float releaseSpeed = 540.0f;
    engine::Ref<engine::RectTransform> knob;
    // How far from the middle the knob sits, in its parent's units.
    float knobRadius = 60.0f;

    float input() const { return angle_ / maximumSteeringAngle; }
    // Degrees, positive clockwise.
    float angle() const { return angle_; }

    void update() override;
    void onDisable() override;

  protected:
    void onPointerDown(const engine::PointerEvent& event, const engine::UiRect& rect) override;
    void onDrag(const engine::PointerEvent& event, const engine::UiRect& rect) override;

  private:
    float angle_ = 0.0f;
    float grabAngle_ = 0.0f;
};

}  // namespace vehicle
