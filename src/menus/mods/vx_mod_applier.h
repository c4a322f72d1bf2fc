#pragma once
// The bought modifications of one player car: top-speed, handling and brake
// levels, paint, wheels and the siren. Loaded from the store when the car is
// created, applied to its vehicle controller and looks (and stored again)
// whenever the car is enabled or the garage changes it. The same component
// in the showroom and in the race, so the race car carries what was bought.

#include "platform/engine.h"
#include "saved_state/colour_codec.h"

namespace engine {
class MeshRenderer;
}
namespace vehicle {
class VehicleController;
}

namespace menus {

class VX_ModApplier : public engine::Behaviour<VX_ModApplier> {
  public:
    static constexpr int kMaxLevel = 5;
    static constexpr const char* kMissingLightsError =
        "Vehicle is missing headlights or brakelights! In order to use sirens, you need to "
        "create at least two headlights and two brakelights for your vehicles.";

    // Raised each time an applier is enabled: the garage's upgrade buttons
    // take the car that is shown.
    static inline engine::Event<VX_ModApplier&> Enabled;

    saved_state::Colour bodyColor{1.0f};
    // The body part whose shared material is painted; may be empty.
    engine::Ref<engine::MeshRenderer> bodyRenderer;
    // A wheel template of the wheel catalog; its mesh parts replace those of
    // the car's wheel models.
    engine::Ref<engine::SceneObject> selectedWheel;
    int wheelIndex = 0;
    bool isSirenPurchased = false;
    bool isSirenAttached = false;
    engine::Ref<engine::SceneObject> attachedFrontSiren;
    engine::Ref<engine::SceneObject> attachedRearSiren;
    // The level-5 values, set in the car template.
    float maxUpgradeSpeed = 0.0f;
    float maxUpgradeHandling = 0.0f;
    float maxUpgradeBrake = 0.0f;

    int speedLevel() const { return speedLevel_; }
    int handlingLevel() const { return handlingLevel_; }
    int brakeLevel() const { return brakeLevel_; }
    // Values of 6 and above are ignored.
    void setSpeedLevel(int level);
    void setHandlingLevel(int level);
    void setBrakeLevel(int level);

    void UpdateStats();
    void CreateSiren();
    void ToggleSiren();

    vehicle::VehicleController* controller() const { return carController_.get(); }

    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    void fitWheels();

    engine::Ref<vehicle::VehicleController> carController_;
    int speedLevel_ = 0;
    int handlingLevel_ = 0;
    int brakeLevel_ = 0;
    float defMaxSpeed_ = 0.0f;
    float defHandling_ = 0.0f;
    float defMaxBrake_ = 0.0f;
    // Width and diameter of the car's own wheels, which the catalog's wheels
    // (made one unit wide and one unit across) are scaled to.
    glm::vec3 wheelSize_{1.0f};
};

}  // namespace menus
