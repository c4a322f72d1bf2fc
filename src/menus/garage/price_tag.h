#pragma once
// What the garage's offer buttons share: the price tag (a label and the image
// behind it) that shows the price until the offer is owned, then a word
// ("UNLOCKED", "UPGRADED"); the name of the car on display and the
// showroom's insufficient-money dialog.

#include <string>

#include "menus/common/click_binding.h"
#include "platform/engine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace menus {

// The image on the label's object or its nearest ancestor that has one.
engine::Image* priceImageFor(const engine::Text* label);

// Shows `ownedWord` with the tag's image hidden, or the price with it shown;
// each only when it is not so already.
void showPriceTag(engine::Text* label, engine::Image* tag, bool owned, int price,
                  const char* ownedWord);

// The object name of the car on display: the first active vehicle controller
// in the scene (only the displayed car is active in the showroom); empty
// without one.
std::string displayedCarName();

// The showroom's insufficient-money dialog, shown.
void showInsufficientMoney();

}  // namespace menus
