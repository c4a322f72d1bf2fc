#include "menus/garage/price_tag.h"

#include "menus/showroom/vx_main_menu_handler.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"

namespace menus {

engine::Image* priceImageFor(const engine::Text* label) {
    return label ? label->getComponentInParent<engine::Image>() : nullptr;
}

void showPriceTag(engine::Text* label, engine::Image* tag, bool owned, int price,
                  const char* ownedWord) {
    // The tag's own image goes, not its object: the label on it stays to say
    // the offer is owned.
    if (tag && tag->enabled() == owned)
        tag->setEnabled(!owned);
    if (!label)
        return;
    const std::string text = owned ? std::string(ownedWord) : std::to_string(price);
    if (label->text != text)
        label->text = text;
}

std::string displayedCarName() {
    const auto* car = engine::runtime().findObjectOfType<vehicle::VehicleController>();
    return car ? car->sceneObject().name() : std::string();
}

void showInsufficientMoney() {
    if (auto* menu = VX_MainMenuHandler::Instance(); menu && menu->InsuffDialog)
        menu->InsuffDialog->setActive(true);
}

}  // namespace menus
