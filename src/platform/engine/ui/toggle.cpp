/*
 * A click and Enter both go through setIsOn, which updates the check graphic before it raises the
 * event.
 */
#include "platform/engine/ui/toggle.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_)
        return;
    setIsOnWithoutNotify(on);
    onValueChanged.raise(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheck();
}

void Toggle::onEnable() {
    Selectable::onEnable();
    // Brings the graphic in line with the current value, without raising the event.
    showCheck();
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable())
        setIsOn(!isOn_);
}

void Toggle::onSubmit() {
    if (isInteractable())
        setIsOn(!isOn_);
}

void Toggle::showCheck() {
    if (checkGraphic)
        checkGraphic->setShown(isOn_);
}

}  // namespace engine
