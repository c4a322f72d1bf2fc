/*
 * Finds the image an option control paints and sets its colour; a button whose target graphic is
 * empty or not an Image falls back to the object's own image.
 */
#include "menus/options/option_colours.h"

#include "platform/engine/ui.h"

namespace menus {

engine::Image* optionImage(const engine::Component& control) {
    if (auto* button = control.getComponent<engine::Button>()) {
        if (auto* target = dynamic_cast<engine::Image*>(button->targetGraphic.get()))
            return target;
    }
    return control.getComponent<engine::Image>();
}

void tintOption(const engine::Component& control, bool selected, const glm::vec4& normal) {
    if (auto* image = optionImage(control))
        image->colour = selected ? kSelectedOption : normal;
}

}  // namespace menus
