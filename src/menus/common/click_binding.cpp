/*
 * Subscribes a handler to the button on the component's own object, and drops it when there is
 * none.
 */
#include "menus/common/click_binding.h"

#include "platform/engine/ui.h"

namespace menus::detail {

void subscribeClick(engine::Component& component, std::function<void()> onClick) {
    if (auto* button = component.getComponent<engine::Button>())
        button->onClick.subscribe(std::move(onClick));
}

}  // namespace menus::detail
