#pragma once
// A lamp of a car: a component next to an engine Light on a child object of
// the car. Head lights shine with the low beams and brighter and further with
// the high beams; brake lights glow dim with the low beams on and bright
// while braking; reversing lights shine only while reversing. Brake lights
// carry the settings' tail-light trail while they glow.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Light;
class SceneObject;
}  // namespace engine

namespace vehicle {

class VehicleController;

enum class LightKind { HeadLight, BrakeLight, ReverseLight };

class VehicleLight final : public engine::Behaviour<VehicleLight> {
  public:
    LightKind kind = LightKind::HeadLight;
    float lowBeamIntensity = 1.2f;
    float lowBeamRange = 35.0f;
    float highBeamIntensity = 2.4f;
    float highBeamRange = 90.0f;
    float brakingIntensity = 1.0f;
    float tailIntensity = 0.3f;
    float reverseIntensity = 0.8f;
    // How quickly the lamp follows its target, per second.
    float response = 10.0f;

    // The intensity the lamp heads for with the car as it is.
    float targetIntensity(const VehicleController& car) const;
    engine::SceneObject* trail() const { return trail_.get(); }

    void start() override;
    void update() override;

  private:
    engine::Ref<VehicleController> car_;
    engine::Ref<engine::Light> light_;
    engine::Ref<engine::SceneObject> trail_;
};

}  // namespace vehicle
