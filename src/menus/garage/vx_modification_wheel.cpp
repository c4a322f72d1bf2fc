/*
 * Sells one catalog wheel for the displayed car and fits it once owned. Price and default
 * availability come from the catalog entry at `wheelIndex`, while purchases are stored per car in
 * the preference store. update merges the two into `unlocked`, which decides whether a click buys
 * the wheel or passes its index to the garage.
 */
#include "menus/garage/vx_modification_wheel.h"

#include "gameplay/settings/catalog_choices.h"
#include "gameplay/settings/vx_wheels.h"
#include "menus/garage/price_tag.h"
#include "menus/garage/vx_mod_handler.h"
#include "platform/engine/ui.h"
#include "saved_state/keys.h"
#include "saved_state/saved_game.h"

namespace menus {

int VX_ModificationWheel::wheelPrice() const {
    const gameplay::Wheels* wheel = gameplay::wheelEntry(wheelIndex);
    // An index without a catalog entry gives price 0 instead of a null access.
    return wheel ? wheel->price : 0;
}

bool VX_ModificationWheel::unlockedInCatalog() const {
    const gameplay::Wheels* wheel = gameplay::wheelEntry(wheelIndex);
    return wheel && wheel->unlocked;
}

std::string VX_ModificationWheel::ownedKey() const {
    return saved_state::keys::ownedWheel(displayedCarName(), wheelIndex);
}

void VX_ModificationWheel::awake() {
    bindClick(*this, &VX_ModificationWheel::OnClick);
}

void VX_ModificationWheel::onEnable() {
    // The flag, not the label, marks the search as done, so an offer without a label is not
    // searched again at the next enabling.
    if (found_)
        return;
    found_ = true;
    priceLabel_ = getComponentInChildren<engine::Text>(true);
    priceImage_ = priceImageFor(priceLabel_.get());
    unlocked = unlockedInCatalog();
}

void VX_ModificationWheel::update() {
    engine::PreferenceStore& store = engine::prefs();
    const std::string key = ownedKey();
    if (wheelPrice() <= 0 && !unlocked) {
        store.setInt(key, 1);
        unlocked = true;
    }
    // Either source is enough: the key covers the displayed car only, the catalog flag covers
    // whichever car is shown. Reading both again each time keeps the offer right after the car
    // changes.
    unlocked = store.hasKey(key) || unlockedInCatalog();
    showPriceTag(priceLabel_.get(), priceImage_.get(), unlocked, wheelPrice(), "UNLOCKED");
}

void VX_ModificationWheel::OnClick() {
    if (!unlocked) {
        BuyWheel();
        return;
    }
    if (auto* garage = VX_ModHandler::Instance())
        garage->ChangeWheels(wheelIndex);
}

void VX_ModificationWheel::BuyWheel() {
    if (saved_state::SavedGame::current().currency() < wheelPrice())
        return;
    // `unlocked` is left alone here; the next update finds the stored key and changes the label.
    if (auto* garage = VX_ModHandler::Instance())
        garage->BuyProperty(wheelPrice(), ownedKey());
}

}  // namespace menus
