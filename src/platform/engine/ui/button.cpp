/*
 * Click and submit both raise onClick, and neither does while isInteractable() is false.
 */
#include "platform/engine/ui/button.h"

namespace engine {

void Button::onPointerClick(const PointerEvent&) {
    if (isInteractable())
        onClick.raise();
}

void Button::onSubmit() {
    if (isInteractable())
        onClick.raise();
}

}  // namespace engine
