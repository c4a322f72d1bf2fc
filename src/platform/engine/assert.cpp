/*
 * Turns objects and components into readable text and uses it to report failures. A failed
 * assertion prints its line and aborts, while an exception caught from a callback is logged and
 * control returns to the caller. Both name the component by its runtime type.
 */
#include "platform/engine/assert.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "platform/engine/detail/callback_guard.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace engine {

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    // The class as written: without its namespaces (templates keep theirs).
    const auto cut = name.rfind("::");
    // Cutting at the last "::" would break a template: "a::Box<b::Item>" would become "Item>".
    if (cut != std::string::npos && name.find('<') == std::string::npos)
        name.erase(0, cut + 2);
    return name;
}

namespace detail {

std::string describe(const SceneObject& object) {
    return "object '" + object.name() + "'";
}

std::string describe(const Component& component) {
    return describe(component.sceneObject()) + ", component " + component.typeName();
}

std::string describe(const Component* component) {
    return component ? describe(*component) : std::string("no component");
}

std::string describe(const SceneObject* object) {
    return object ? describe(*object) : std::string("no object");
}

// The message is a string_view and need not end in a null character, so its length is passed to
// the format. The flush comes first because abort need not write out buffered output.
void assertionFailed(const char* condition, const char* file, int line, const std::string& where,
                     std::string_view message) {
    // Straight to standard error: a log capture would swallow the line.
    std::fprintf(stderr, "Assertion failed: %s (%.*s) in %s at %s:%d\n", condition,
                 static_cast<int>(message.size()), message.data(), where.c_str(), file, line);
    std::fflush(stderr);
    std::abort();
}

void reportCallbackFailure(const Component& component, const char* callback,
                           const std::exception_ptr& failure) {
    std::string reason = "unknown error";
    try {
        // Rethrowing is the way to look inside an exception_ptr; anything not derived from
        // std::exception keeps "unknown error".
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
    }
    log(std::string(callback) + " failed in " + describe(component) + ": " + reason);
}

}  // namespace detail
}  // namespace engine
