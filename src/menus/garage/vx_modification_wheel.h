#pragma once
// One wheel offer of the garage (an entry of the wheel catalog): shows its
// price until the displayed car owns it, then "UNLOCKED"; a click buys it, or
// fits it once owned.

#include <string>

#include "platform/engine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace menus {

class VX_ModificationWheel : public engine::Behaviour<VX_ModificationWheel> {
  public:
    int wheelIndex = 0;
    bool unlocked = false;

    // The catalog entry's price.
    int wheelPrice() const;

    void OnClick();
    void BuyWheel();

    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    bool unlockedInCatalog() const;
    std::string ownedKey() const;

    engine::Ref<engine::Text> priceLabel_;
    engine::Ref<engine::Image> priceImage_;
    bool found_ = false;
};

}  // namespace menus
