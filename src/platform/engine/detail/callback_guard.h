#pragma once
// The callback boundary: an exception escaping a component's callback is
// logged once, naming the object, the component and the callback, and the
// frame goes on.

#include "platform/engine/detail/internal_only.h"

#include <exception>

#include "platform/engine/component.h"

namespace engine::detail {

void reportCallbackFailure(const Component& component, const char* callback,
                           const std::exception_ptr& failure);

template <class Call>
void guardCallback(Component& component, const char* callback, Call&& call) {
    try {
        call();
    } catch (...) {
        reportCallbackFailure(component, callback, std::current_exception());
    }
}

}  // namespace engine::detail
