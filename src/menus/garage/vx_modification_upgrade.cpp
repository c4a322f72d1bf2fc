/*
 * Sells upgrade steps for the displayed car and keeps the offer's label current. While enabled, it
 * follows the shown car through VX_ModApplier::Enabled, and update caches in `fullyUpgraded`
 * whether anything is left to buy. A click reads that cached flag, but BuyUpgrade looks up the car
 * and tests it again before money is spent.
 */
#include "menus/garage/vx_modification_upgrade.h"

#include "menus/garage/price_tag.h"
#include "menus/garage/vx_mod_handler.h"
#include "menus/mods/vx_mod_applier.h"
#include "platform/engine/ui.h"
#include "saved_state/saved_game.h"

namespace menus {

void VX_ModificationUpgrade::awake() {
    // Uses the public `priceLabel`, which has to be set before awake for its image to be found.
    priceImage_ = priceImageFor(priceLabel.get());
    bindClick(*this, &VX_ModificationUpgrade::OnClick);
}

void VX_ModificationUpgrade::onEnable() {
    // Covers a car enabled before this button, whose event was missed; later cars arrive through
    // the subscription.
    applier = displayedApplier();
    // The handler holds a Ref rather than a bare pointer, and tests it before writing to the
    // button.
    shownCar_ = VX_ModApplier::Enabled.subscribe(
        [self = engine::Ref<VX_ModificationUpgrade>(this)](VX_ModApplier& shown) {
            if (self)
                self->applier = &shown;
        });
}

void VX_ModificationUpgrade::onDisable() {
    // Pairs with the subscription in onEnable, so enabling the button again does not leave two
    // handlers.
    VX_ModApplier::Enabled.unsubscribe(shownCar_);
}

// For the levelled classes, level 4 still leaves one step to buy and level 5 is full. The siren
// has a single step, so owning it is full whether it is switched on or off.
bool VX_ModificationUpgrade::isFull(const VX_ModApplier& car) const {
    switch (upgradeClass) {
        case UpgradeClass::Speed:
            return car.speedLevel() >= VX_ModApplier::kMaxLevel;
        case UpgradeClass::Handling:
            return car.handlingLevel() >= VX_ModApplier::kMaxLevel;
        case UpgradeClass::Brake:
            return car.brakeLevel() >= VX_ModApplier::kMaxLevel;
        case UpgradeClass::Siren:
            return car.isSirenPurchased;
    }
    return false;
}

void VX_ModificationUpgrade::update() {
    if (!applier)
        return;
    fullyUpgraded = isFull(*applier);
    showPriceTag(priceLabel.get(), priceImage_.get(), fullyUpgraded, upgradePrice, "UPGRADED");
}

void VX_ModificationUpgrade::OnClick() {
    const int money = saved_state::SavedGame::current().currency();
    VX_ModHandler* garage = VX_ModHandler::Instance();
    // For a bought siren the click is a switch, not a purchase, so it goes straight to the garage
    // and not through saved.purchase.
    if (fullyUpgraded && upgradeClass == UpgradeClass::Siren && garage)
        garage->UpgradeSiren();
    if (money < upgradePrice) {
        showInsufficientMoney();
        return;
    }
    if (fullyUpgraded)
        return;
    BuyUpgrade();
}

void VX_ModificationUpgrade::BuyUpgrade() {
    saved_state::SavedGame saved = saved_state::SavedGame::current();
    VX_ModApplier* car = displayedApplier();
    VX_ModHandler* garage = VX_ModHandler::Instance();
    // Tested before the purchase opens, so a missing car or garage, too little money or a full
    // level costs nothing.
    if (!car || !garage || saved.currency() < upgradePrice || isFull(*car))
        return;
    // The step and its price are written together.
    saved.purchase(upgradePrice, [&] {
        switch (upgradeClass) {
            case UpgradeClass::Speed:
                garage->UpgradeSpeed();
                break;
            case UpgradeClass::Handling:
                garage->UpgradeHandling();
                break;
            case UpgradeClass::Brake:
                garage->UpgradeBrake();
                break;
            case UpgradeClass::Siren:
                garage->UpgradeSiren();
                break;
        }
    });
}

}  // namespace menus
