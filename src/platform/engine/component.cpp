/*
 * Looks up a component's named message handlers and routines, and hands enabling, routines and
 * timers to the current engine. Handlers are registered first, through addMessage and addRoutine,
 * and found later by a linear search on the name. Except in setEnabled, the calls passed on do not
 * check that an engine exists.
 */
#include "platform/engine/component.h"

#include "platform/engine/detail/callback_guard.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace engine {

// The owner and the lifecycle flags keep their defaults, so a copy starts unattached and not yet
// awoken. The handlers can be shared because they receive the component as an argument.
Component::Component(const Component& other)
    : EngineObject(other),
      enabled_(other.enabled_),
      messages_(other.messages_),
      routines_(other.routines_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::name() const {
    return owner_->name();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the engine is told, so that it sees the new state; without an owner or engine
    // only the flag changes.
    enabled_ = enabled;
    if (owner_ && Engine::exists())
        Engine::current().componentEnabledChanged(*this);
}

// The first handler registered under a name wins, and later duplicates are not reached. True means
// a handler was found, even if it threw, since the guard catches the exception.
bool Component::receiveMessage(const std::string& name, const Value& argument) {
    for (const auto& message : messages_) {
        if (message.first == name) {
            // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
            const auto& handler = message.second;
            detail::guardCallback(*this, "A message handler", [&] { handler(*this, argument); });
            return true;
        }
    }
    return false;
}

RoutineId Component::startRoutine(Routine routine) {
    return Engine::current().startRoutine(*this, std::move(routine));
}

RoutineId Component::startRoutine(const std::string& name, const Value& argument) {
    for (const auto& [routineName, make] : routines_) {
        if (routineName == name)
            return startRoutine(make(*this, argument));
    }
    log("Routine '" + name + "' not found on " + owner_->name());
    return 0;
}

void Component::stopRoutine(RoutineId id) {
    Engine::current().stopRoutine(id);
}

void Component::stopAllRoutines() {
    Engine::current().stopRoutines(*this);
}

void Component::invokeRepeating(const std::string& name, float firstDelay, float interval) {
    Engine::current().addTimer(*this, name, firstDelay, interval);
}

void Component::cancelInvoke(const std::string& name) {
    // The engine gets a pointer so that null can stand for all names, as in the overload below.
    Engine::current().cancelTimers(*this, &name);
}

void Component::cancelInvoke() {
    Engine::current().cancelTimers(*this, nullptr);
}

bool Component::isInvoking(const std::string& name) const {
    return Engine::current().hasTimer(*this, name);
}

void Component::addMessage(std::string name, MessageFn fn) {
    messages_.emplace_back(std::move(name), std::move(fn));
}

void Component::addRoutine(std::string name, RoutineFn fn) {
    routines_.emplace_back(std::move(name), std::move(fn));
}

}  // namespace engine
