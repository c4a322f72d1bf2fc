#pragma once
// Menu components bind their OnClick to the button on their own object, so a
// pointer click and Enter (or the gamepad's A) on it both reach them.

#include <functional>

#include "platform/engine.h"

namespace menus {

namespace detail {
void subscribeClick(engine::Component& component, std::function<void()> onClick);
}

// Runs `onClick` on every click of the button on the component's own object,
// as long as the component lives. Call once, from awake.
template <class C>
void bindClick(C& component, void (C::*onClick)()) {
    detail::subscribeClick(component, [self = engine::Ref<C>(&component), onClick] {
        if (self)
            (self.get()->*onClick)();
    });
}

}  // namespace menus
