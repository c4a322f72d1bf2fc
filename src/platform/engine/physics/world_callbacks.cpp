// Trigger and contact callbacks to the components of a pair's colliders.

#include <algorithm>

#include "platform/engine/detail/callback_guard.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/detail/world_state.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/scene_object.h"

namespace engine::physics_detail {

namespace {

const char* nameOf(unsigned callback) {
    switch (callback) {
        case kOverridesTriggerStay:
            return "onTriggerStay";
        case kOverridesTriggerExit:
            return "onTriggerExit";
        default:
            return "onCollisionEnter";
    }
}

}  // namespace

void WorldState::send(Component& component, const Message& message) {
    detail::guardCallback(component, nameOf(message.callback), [&] {
        switch (message.callback) {
            case kOverridesTriggerStay:
                component.onTriggerStay(*message.other);
                break;
            case kOverridesTriggerExit:
                component.onTriggerExit(*message.other);
                break;
            default:
                component.onCollisionEnter(*message.collision);
                break;
        }
    });
}

// The listeners found earlier stand for a walk over both objects' active,
// enabled components while they are fresh; once a callback makes them stale,
// the walk goes on from there.
void WorldState::reportTo(const PairKey& key, Collider& collider, const Message& message) {
    if (!takesPart(key))
        return;
    ColliderBackend& backend = *collider.backend_;
    const Listeners& listeners = listenersOf(backend);
    const std::uint64_t stamp = listeners.stamp;
    // Fresh listeners stay as they are until a callback makes them stale.
    const Listeners::Entry* const entries = listeners.entries.data();
    const std::size_t count = listeners.entries.size();
    for (std::size_t n = 0; n < count; ++n) {
        if ((entries[n].callbacks & message.callback) == 0)
            continue;
        send(*entries[n].component, message);
        if (!takesPart(key))
            return;
        if (Component::listenerChanges() != stamp || backend.listeners.stamp != stamp) {
            reportOnFrom(key, collider, listeners, n, message);
            return;
        }
    }
}

void WorldState::reportOnFrom(const PairKey& key, Collider& collider, const Listeners& stale,
                              std::size_t entry, const Message& message) {
    const std::size_t next = stale.entries[entry].index + 1;
    if (entry >= stale.onBodyFrom) {
        reportToObject(key, *stale.bodyObject, next, message);
        return;
    }
    SceneObject& own = collider.sceneObject();
    reportToObject(key, own, next, message);
    if (!takesPart(key))
        return;
    Rigidbody* body = collider.attachedRigidbody();
    if (body && &body->sceneObject() != &own)
        reportToObject(key, body->sceneObject(), 0, message);
}

void WorldState::reportToObject(const PairKey& key, SceneObject& object, std::size_t from,
                                const Message& message) {
    for (std::size_t i = from; i < object.components().size() && takesPart(key); ++i) {
        Component& component = *object.components()[i];
        if (component.isActiveAndEnabled() && component.overridesAny(message.callback))
            send(component, message);
    }
}

const Listeners& WorldState::findListeners(ColliderBackend& backend) {
    Listeners& listeners = backend.listeners;
    const auto find = [&](const SceneObject& object) {
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            Component& component = *object.components()[i];
            if (!component.isActiveAndEnabled())
                continue;
            const unsigned callbacks =
                component.overriddenCallbacks() &
                (kOverridesCollisionEnter | kOverridesTriggerStay | kOverridesTriggerExit);
            if (callbacks != 0)
                listeners.entries.push_back({&component, static_cast<std::uint32_t>(i), callbacks});
        }
    };
    const SceneObject& own = backend.collider.sceneObject();
    listeners.entries.clear();
    find(own);
    listeners.onBodyFrom = listeners.entries.size();
    Rigidbody* body = backend.collider.attachedRigidbody();
    listeners.bodyObject = body && &body->sceneObject() != &own ? &body->sceneObject() : nullptr;
    if (listeners.bodyObject)
        find(*listeners.bodyObject);
    listeners.stamp = Component::listenerChanges();
    return listeners;
}

bool WorldState::bothStayed(const PairKey& key) const {
    const auto stayed = [&](std::uint64_t serial) {
        return std::find(leftWhileDelivering_.begin(), leftWhileDelivering_.end(), serial) ==
               leftWhileDelivering_.end();
    };
    return stayed(key.serialA) && stayed(key.serialB);
}

}  // namespace engine::physics_detail
