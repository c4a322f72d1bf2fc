#pragma once
// One paint offer of the garage: shows its price until the displayed car owns
// the colour, then "UNLOCKED"; a click buys it, or paints the car once owned.

#include <string_view>

#include "platform/engine.h"
#include "saved_state/colour_codec.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace menus {

class VX_ModificationColor : public engine::Behaviour<VX_ModificationColor> {
  public:
    enum class pickedColor : int {
        Orange = 0,
        Red = 1,
        Green = 2,
        Blue = 3,
        Yellow = 4,
        Black = 5,
        White = 6,
        Cyan = 7,
        Magenta = 8,
        Pink = 9
    };
    static constexpr int kColourCount = 10;

    static std::string_view colourName(pickedColor colour);
    static saved_state::Colour paint(pickedColor colour);

    pickedColor _pickedColor = pickedColor::Red;
    int colorPrice = 0;
    bool unlocked = false;

    void OnClick();
    void BuyColor();

    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    std::string ownedKey() const;

    engine::Ref<engine::Text> priceLabel_;
    engine::Ref<engine::Image> priceImage_;
};

}  // namespace menus
