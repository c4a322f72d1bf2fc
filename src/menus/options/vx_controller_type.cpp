/*
 * Ties one steering choice to a button. Enabling stores 0 if nothing is saved yet, and Check tints
 * from the saved value; a click saves its choice and runs Check on the buttons found, so the
 * former choice loses its tint.
 */
#include "menus/options/vx_controller_type.h"

#include "menus/common/click_binding.h"
#include "menus/options/option_colours.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"
#include "saved_state/saved_game.h"

namespace menus {

void VX_Controller_Type::awake() {
    bindClick(*this, &VX_Controller_Type::OnClick);
}

// Runs its body once: defCol_ must be read before Check first tints the image, or the selected
// tint would become the normal colour.
void VX_Controller_Type::onEnable() {
    if (started_)
        return;
    started_ = true;
    if (const engine::Image* image = optionImage(*this))
        defCol_ = image->colour;
    saved_state::SavedGame saved = saved_state::SavedGame::current();
    if (!saved.hasControllerType())
        saved.setControllerType(0);
    Check();
}

void VX_Controller_Type::Check() {
    const int stored = saved_state::SavedGame::current().controllerType();
    if (stored == 0 || stored == 1)
        tintOption(*this, stored == static_cast<int>(_controllerType), defCol_);
    if (auto* car = engine::runtime().findObjectOfType<vehicle::VehicleController>())
        car->getControllerType();
}

void VX_Controller_Type::OnClick() {
    saved_state::SavedGame::current().setControllerType(static_cast<int>(_controllerType));
    for (VX_Controller_Type* button : engine::runtime().findObjectsOfType<VX_Controller_Type>())
        button->Check();
}

}  // namespace menus
