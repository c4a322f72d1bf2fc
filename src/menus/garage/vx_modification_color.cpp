/*
 * Sells one paint colour for the displayed car and applies it once owned. Ownership lives in the
 * preference store, under a key made from the car's name and the colour's name. `unlocked` only
 * mirrors that key and is read again in update, so a purchase shows at the next update. A click
 * either buys or paints, and both changes go through VX_ModHandler.
 */
#include "menus/garage/vx_modification_color.h"

#include <array>

#include "menus/garage/price_tag.h"
#include "menus/garage/vx_mod_handler.h"
#include "platform/engine/ui.h"
#include "saved_state/keys.h"
#include "saved_state/saved_game.h"

namespace menus {

namespace {
// Indexed by the enum's value, so the order must follow pickedColor. The names are also part of
// the ownership keys: changing one would leave colours already bought under the old key.
constexpr std::array<std::string_view, VX_ModificationColor::kColourCount> kNames{
    "Orange", "Red", "Green", "Blue", "Yellow", "Black", "White", "Cyan", "Magenta", "Pink"};
}  // namespace

std::string_view VX_ModificationColor::colourName(pickedColor colour) {
    // A value outside 0 to 9 throws std::out_of_range here, while paint answers it with white.
    return kNames.at(static_cast<std::size_t>(colour));
}

saved_state::Colour VX_ModificationColor::paint(pickedColor colour) {
    switch (colour) {
        case pickedColor::Orange:
            // Pure red plus half of pure green, alpha included.
            return saved_state::Colour(1.0f, 0.0f, 0.0f, 1.0f) +
                   saved_state::Colour(0.0f, 1.0f, 0.0f, 1.0f) * 0.5f;
        case pickedColor::Red:
            return {1.0f, 0.0f, 0.0f, 1.0f};
        case pickedColor::Green:
            return {0.0f, 1.0f, 0.0f, 1.0f};
        case pickedColor::Blue:
            return {0.0f, 0.0f, 1.0f, 1.0f};
        case pickedColor::Yellow:
            return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
        case pickedColor::Black:
            return {0.0f, 0.0f, 0.0f, 1.0f};
        case pickedColor::White:
            return {1.0f, 1.0f, 1.0f, 1.0f};
        case pickedColor::Cyan:
            return {0.0f, 1.0f, 1.0f, 1.0f};
        case pickedColor::Magenta:
            return {1.0f, 0.0f, 1.0f, 1.0f};
        case pickedColor::Pink:
            return {1.0f, 0.0f, 0.5f, 1.0f};
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void VX_ModificationColor::awake() {
    bindClick(*this, &VX_ModificationColor::OnClick);
}

void VX_ModificationColor::onEnable() {
    // Enabling can happen many times; once a label is found, the search is not repeated.
    if (!priceLabel_) {
        priceLabel_ = getComponentInChildren<engine::Text>(true);
        priceImage_ = priceImageFor(priceLabel_.get());
    }
}

std::string VX_ModificationColor::ownedKey() const {
    return saved_state::keys::ownedColour(displayedCarName(), colourName(_pickedColor));
}

void VX_ModificationColor::update() {
    engine::PreferenceStore& store = engine::prefs();
    const std::string key = ownedKey();
    // A free colour is recorded as owned like a bought one, because the line after this block
    // trusts the stored key alone.
    if (colorPrice <= 0 && !unlocked) {
        store.setInt(key, 1);
        unlocked = true;
    }
    unlocked = store.hasKey(key);
    showPriceTag(priceLabel_.get(), priceImage_.get(), unlocked, colorPrice, "UNLOCKED");
}

void VX_ModificationColor::OnClick() {
    // The buying click does not paint the car; that takes another click after update has seen the
    // key.
    if (!unlocked) {
        BuyColor();
        return;
    }
    if (auto* garage = VX_ModHandler::Instance())
        garage->ChangeChassisColor(paint(_pickedColor));
}

void VX_ModificationColor::BuyColor() {
    // Checked here to show the message. BuyProperty makes its own check before it writes, so its
    // result is not needed.
    if (saved_state::SavedGame::current().currency() < colorPrice) {
        showInsufficientMoney();
        return;
    }
    if (auto* garage = VX_ModHandler::Instance())
        garage->BuyProperty(colorPrice, ownedKey());
}

}  // namespace menus
