/*
 * Works out a widget's state on demand from its flags and the UI system's selection, and enters or
 * leaves that system's list as it is enabled or disabled.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/ui/ui_system.h"

namespace engine {

Selectable::State Selectable::state() const {
    // The order of the tests is the priority: a widget both held and hovered is Pressed.
    if (!isInteractable())
        return State::Disabled;
    if (pointer_.pressed)
        return State::Pressed;
    const auto* system = Engine::current().findSubsystem<UiSystem>();
    if (pointer_.hovered || (system && system->selected() == this))
        return State::Highlighted;
    return State::Normal;
}

glm::vec4 Selectable::stateColour() const {
    switch (state()) {
        case State::Disabled:
            return colours.disabled;
        case State::Pressed:
            return colours.pressed;
        case State::Highlighted:
            return colours.highlighted;
        case State::Normal:
            break;
    }
    return colours.normal;
}

void Selectable::onEnable() {
    if (!targetGraphic)
        targetGraphic = getComponent<Graphic>();
    ui().addSelectable(*this);
}

void Selectable::onDisable() {
    // Once off the list its hover flag is no longer refreshed, so it must not keep an old one.
    pointer_.hovered = pointer_.pressed = false;
    if (auto* system = Engine::current().findSubsystem<UiSystem>())
        system->removeSelectable(*this);
}

}  // namespace engine
