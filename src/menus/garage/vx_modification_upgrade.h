#pragma once
// One upgrade offer of the garage: a step of top speed, handling or brakes
// (five steps each), or the siren. Shows its price until the car is fully
// upgraded (or has the siren), then "UPGRADED"; a click buys one step, and on
// a bought siren switches it on or off.

#include "platform/engine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace menus {

class VX_ModApplier;

class VX_ModificationUpgrade : public engine::Behaviour<VX_ModificationUpgrade> {
  public:
    enum class UpgradeClass : int { Speed = 0, Handling = 1, Brake = 2, Siren = 3 };

    UpgradeClass upgradeClass = UpgradeClass::Speed;
    engine::Ref<VX_ModApplier> applier;
    int upgradePrice = 0;
    bool fullyUpgraded = false;
    engine::Ref<engine::Text> priceLabel;

    void OnClick();
    void BuyUpgrade();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    bool isFull(const VX_ModApplier& car) const;

    engine::Ref<engine::Image> priceImage_;
    engine::SubscriptionToken shownCar_ = 0;
};

}  // namespace menus
