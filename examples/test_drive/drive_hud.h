#pragma once
// Speed, revolutions and gear of the car on the screen, with the keys.

#include "platform/engine.h"
#include "platform/vehicle.h"

namespace test_drive {

class DriveHud final : public engine::Behaviour<DriveHud> {
  public:
    engine::Ref<vehicle::VehicleController> car;

    void onEnable() override;
    void onDisable() override;

  private:
    int overlayToken_ = 0;
};

}  // namespace test_drive
