#pragma once
// The garage's controller: its tabs (paint, wheels, upgrades), the displayed
// car's statistics as bars easing towards their values, the level labels,
// and the changes the offer buttons make on the displayed car's applier,
// with the money they cost. One in the menu scene.

#include <string>

#include "platform/engine.h"
#include "platform/vehicle.h"
#include "saved_state/colour_codec.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace menus {

class VX_MainMenuHandler;
class VX_ModApplier;

class VX_ModHandler : public engine::Behaviour<VX_ModHandler> {
  public:
    // The chosen tab: dark, so its white caption reads.
    static constexpr glm::vec4 kHighlight{0.16f, 0.42f, 0.05f, 1.0f};
    // Full bars.
    static constexpr float kFullSpeed = 350.0f;
    static constexpr float kFullHandling = 22.0f;
    static constexpr float kFullBrake = 10000.0f;

    engine::Ref<engine::SceneObject> colorClass, wheelClass, upgradesClass;
    engine::Ref<engine::Button> bodyPaintButton, rimButton, upgradeButton;
    engine::Ref<engine::Slider> speedBar, handlingBar, brakeBar;
    engine::Ref<engine::Slider> maxSpeedBar, maxHandlingBar, maxBrakeBar;
    engine::Ref<engine::Text> speedUpgradeLevel, handlingUpgradeLevel, brakeUpgradeLevel,
        sirenUpgradeLevel;

    // The scene's garage, or null.
    static VX_ModHandler* Instance();

    void ChooseClass(engine::SceneObject* activeClass);
    void CheckButtonColors(engine::Button* activeButton);
    void ChangeChassisColor(const saved_state::Colour& color);
    void ChangeWheels(int wheelIndex);
    void UpgradeSpeed();
    void UpgradeHandling();
    void UpgradeBrake();
    void UpgradeSiren();
    // Pays `price` and marks `prefsKey` owned, in one write; false (nothing
    // written) when the money does not cover it.
    bool BuyProperty(int price, const std::string& prefsKey);

    void awake() override;
    void update() override;

  private:
    engine::Ref<VX_MainMenuHandler> menuHandler_;
    engine::Ref<vehicle::VehicleController> currentCar_;
    engine::Ref<VX_ModApplier> currentApplier_;
    glm::vec4 orgButtonColor_{1.0f};
};

// The first active applier in the scene: the displayed car's in the showroom.
VX_ModApplier* displayedApplier();

}  // namespace menus
