/*
 * Runs the garage's modification screen: tabs, highlights, eased stat bars and changes to the
 * displayed car. update reads the car and its applier from the menu handler's lists at carIndex,
 * while the change methods look the applier up in the scene on each call and finish through
 * UpdateStats. awake has to cache the menu handler first, or update does nothing. BuyProperty
 * stands apart: it handles payment and ownership and touches no car.
 */
#include "menus/garage/vx_mod_handler.h"

#include <algorithm>

#include "gameplay/common/number_format.h"
#include "gameplay/settings/vx_wheels.h"
#include "menus/mods/vx_mod_applier.h"
#include "menus/showroom/vx_main_menu_handler.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"
#include "saved_state/saved_game.h"

namespace menus {

namespace {

void ease(const engine::Ref<engine::Slider>& bar, float target, float dt) {
    // Covers a share of the remaining gap: at dt 0.02 the share is 0.1, so a bar at 0.5 heading
    // for 1.0 goes to 0.55. The clamp makes frames longer than 0.2 s land on the target instead of
    // overshooting.
    if (bar)
        bar->setValue(bar->value() + (target - bar->value()) * std::clamp(dt * 5.0f, 0.0f, 1.0f));
}

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    // update calls this every frame, so equal text is not written again.
    if (label && label->text != text)
        label->text = text;
}

// One level up (the applier ignores a sixth), applied and stored.
void stepUp(int (VX_ModApplier::*level)() const, void (VX_ModApplier::*setLevel)(int)) {
    // The getter and setter come in as member pointers, which lets the three upgrades share this
    // step.
    if (auto* applier = displayedApplier()) {
        (applier->*setLevel)((applier->*level)() + 1);
        applier->UpdateStats();
    }
}

engine::Image* imageOf(engine::Button* button) {
    return button ? button->getComponent<engine::Image>() : nullptr;
}

}  // namespace

VX_ModApplier* displayedApplier() {
    return engine::runtime().findObjectOfType<VX_ModApplier>();
}

VX_ModHandler* VX_ModHandler::Instance() {
    return engine::runtime().findObjectOfType<VX_ModHandler>();
}

void VX_ModHandler::awake() {
    // Read before any highlight is applied; CheckButtonColors gives this one colour back to all
    // three tab buttons.
    if (auto* image = imageOf(bodyPaintButton.get()))
        orgButtonColor_ = image->colour;
    menuHandler_ = VX_MainMenuHandler::Instance();
}

void VX_ModHandler::update() {
    if (!menuHandler_)
        return;
    // A negative carIndex turns into a huge unsigned value, so the single comparison below rejects
    // it too.
    const auto index = static_cast<std::size_t>(menuHandler_->carIndex);
    if (index >= menuHandler_->currentCarControllers.size())
        return;
    currentCar_ = menuHandler_->currentCarControllers[index].get();
    // The index was checked against currentCarControllers alone, so currentModAppliers must be at
    // least as long.
    currentApplier_ = menuHandler_->currentModAppliers[index].get();
    if (!currentCar_ || !currentApplier_)
        return;
    const float dt = engine::time().deltaTime();
    // Each current value and its upgrade maximum share a divisor, so the two bars can be compared
    // by eye.
    ease(speedBar, currentCar_->maxSpeed / kFullSpeed, dt);
    ease(handlingBar, currentCar_->highSpeedSteerAngle / kFullHandling, dt);
    ease(brakeBar, currentCar_->brakeTorque / kFullBrake, dt);
    ease(maxSpeedBar, currentApplier_->maxUpgradeSpeed / kFullSpeed, dt);
    ease(maxHandlingBar, currentApplier_->maxUpgradeHandling / kFullHandling, dt);
    ease(maxBrakeBar, currentApplier_->maxUpgradeBrake / kFullBrake, dt);
    setText(speedUpgradeLevel, gameplay::formatF0(currentApplier_->speedLevel()));
    setText(handlingUpgradeLevel, gameplay::formatF0(currentApplier_->handlingLevel()));
    setText(brakeUpgradeLevel, gameplay::formatF0(currentApplier_->brakeLevel()));
    const auto& siren = currentApplier_->attachedFrontSiren;
    // ON needs all three: the siren bought, a front siren attached and that object active.
    setText(sirenUpgradeLevel,
            currentApplier_->isSirenPurchased && siren && siren->activeSelf() ? "ON" : "OFF");
}

void VX_ModHandler::ChooseClass(engine::SceneObject* activeClass) {
    // All tabs are hidden before one is shown, so at most one stays open; a null activeClass
    // leaves them all closed.
    for (const auto* tab : {&colorClass, &wheelClass, &upgradesClass}) {
        if (*tab)
            (*tab)->setActive(false);
    }
    if (menuHandler_ && menuHandler_->upgradeStats)
        menuHandler_->upgradeStats->setActive(activeClass == upgradesClass.get());
    if (activeClass)
        activeClass->setActive(true);
}

void VX_ModHandler::CheckButtonColors(engine::Button* activeButton) {
    for (const auto* tab : {&bodyPaintButton, &rimButton, &upgradeButton}) {
        if (auto* image = imageOf(tab->get()))
            image->colour = orgButtonColor_;
    }
    if (auto* image = imageOf(activeButton))
        image->colour = kHighlight;
}

void VX_ModHandler::ChangeChassisColor(const saved_state::Colour& color) {
    if (auto* applier = displayedApplier()) {
        applier->bodyColor = color;
        applier->UpdateStats();
    }
}

void VX_ModHandler::ChangeWheels(int wheelIndex) {
    auto* applier = displayedApplier();
    const auto& wheels = gameplay::VX_Wheels::Instance().wheels;
    // Without an applier, or with an index outside the list, the car keeps its wheels.
    if (!applier || wheelIndex < 0 || wheelIndex >= static_cast<int>(wheels.size()))
        return;
    // The wheel and its index are set together so that both name the same entry when UpdateStats
    // runs.
    applier->selectedWheel = wheels[static_cast<std::size_t>(wheelIndex)].wheel.get();
    applier->wheelIndex = wheelIndex;
    applier->UpdateStats();
}

void VX_ModHandler::UpgradeSpeed() {
    stepUp(&VX_ModApplier::speedLevel, &VX_ModApplier::setSpeedLevel);
}

void VX_ModHandler::UpgradeHandling() {
    stepUp(&VX_ModApplier::handlingLevel, &VX_ModApplier::setHandlingLevel);
}

void VX_ModHandler::UpgradeBrake() {
    stepUp(&VX_ModApplier::brakeLevel, &VX_ModApplier::setBrakeLevel);
}

void VX_ModHandler::UpgradeSiren() {
    if (auto* applier = displayedApplier()) {
        // Set first, so that both calls below already see the siren as bought.
        applier->isSirenPurchased = true;
        applier->UpdateStats();
        applier->ToggleSiren();
    }
}

bool VX_ModHandler::BuyProperty(int price, const std::string& prefsKey) {
    saved_state::SavedGame saved = saved_state::SavedGame::current();
    // A 1 under prefsKey marks the item as owned. The write is handed to purchase as a callback,
    // tying it to the payment; it captures by reference and so must not outlive this call.
    return saved.purchase(price, [&] { saved.store().setInt(prefsKey, 1); });
}

}  // namespace menus
