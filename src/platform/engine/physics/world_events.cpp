// One physics step, and the trigger and contact callbacks it gives rise to.

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/detail/callback_guard.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/detail/bullet_math.h"
#include "platform/engine/physics/detail/world_state.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/scene_object.h"

namespace engine::physics_detail {

namespace {

// Broadphase groups carry the collision matrix; these rules need our tags.
// Colliders of one body never meet, and solid colliders need a dynamic body
// on one side (a kinematic or static pair is no collision).
bool meet(const ObjectTag& x, const ObjectTag& y) {
    if (x.body == y.body)
        return false;
    return x.trigger || y.trigger || x.dynamic || y.dynamic;
}

PairKey keyOf(ColliderBackend& x, ColliderBackend& y) {
    return x.serial < y.serial ? PairKey{x.serial, y.serial, &x.collider, &y.collider}
                               : PairKey{y.serial, x.serial, &y.collider, &x.collider};
}

}  // namespace

ColliderBackend* WorldState::colliderAt(const btCollisionObject& object, int childIndex) {
    const ObjectTag* tag = tagOf(object);
    if (!tag)
        return nullptr;
    if (tag->collider)
        return tag->collider;
    const std::vector<ColliderBackend*>& parts = tag->body->parts;
    if (parts.size() == 1)
        return parts.front();
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= parts.size())
        return nullptr;
    return parts[static_cast<std::size_t>(childIndex)];
}

void WorldState::step(float seconds) {
    syncChanged(true);
    for (BodyBackend* body : bodies) {
        btRigidBody& b = *body->body;
        const float maxSpin = body->rigidbody.maxAngularVelocity_;
        const btVector3 spin = b.getAngularVelocity();
        if (spin.length2() > maxSpin * maxSpin)
            b.setAngularVelocity(spin * (maxSpin / spin.length()));
        // Contacts report the approach speed, not what the solver leaves of it.
        body->velocityBeforeStep = fromBullet(b.getLinearVelocity());
    }
    world.stepSimulation(seconds, 0, seconds);
    balanceAfterStep();
    writeBack();
    collectPairs();
    deliver();
}

void WorldState::collectPairs() {
    previousOverlaps_.swap(overlaps_);
    overlaps_.clear();
    previousTouching_.swap(touching_);
    touching_.clear();
    contacts_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold.getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject& object0 = *manifold.getBody0();
        const btCollisionObject& object1 = *manifold.getBody1();
        const ObjectTag* tag0 = tagOf(object0);
        const ObjectTag* tag1 = tagOf(object1);
        if (!tag0 || !tag1 || !meet(*tag0, *tag1))
            continue;
        // Only a body made of several colliders tells them apart per point.
        const bool perPoint = (!tag0->collider && tag0->body->parts.size() > 1) ||
                              (!tag1->collider && tag1->body->parts.size() > 1);
        const int distinct = perPoint ? count : 1;
        for (int i = 0; i < distinct; ++i) {
            const btManifoldPoint& point = manifold.getContactPoint(i);
            ColliderBackend* c0 = colliderAt(object0, point.m_index0);
            ColliderBackend* c1 = colliderAt(object1, point.m_index1);
            if (!c0 || !c1)
                continue;
            const PairKey key = keyOf(*c0, *c1);
            if (tag0->trigger || tag1->trigger) {
                overlaps_.push_back(key);
            } else {
                contacts_.push_back(Contact{key, &manifold, &c0->collider});
            }
        }
    }
    std::sort(overlaps_.begin(), overlaps_.end());
    overlaps_.erase(std::unique(overlaps_.begin(), overlaps_.end()), overlaps_.end());
    std::sort(contacts_.begin(), contacts_.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    for (const Contact& contact : contacts_) {
        if (touching_.empty() || !(touching_.back() == contact.key))
            touching_.push_back(contact.key);
    }
}

std::vector<ContactPoint> WorldState::contactPoints(const Contact& contact) {
    std::vector<ContactPoint> points;
    const btPersistentManifold& manifold = *contact.manifold;
    const btCollisionObject& object0 = *manifold.getBody0();
    const btCollisionObject& object1 = *manifold.getBody1();
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        ColliderBackend* c0 = colliderAt(object0, point.m_index0);
        ColliderBackend* c1 = colliderAt(object1, point.m_index1);
        if (!c0 || !c1 || !(keyOf(*c0, *c1) == contact.key))
            continue;
        // Bullet's normal points from object 1 towards object 0.
        const Vec3 normal = fromBullet(point.m_normalWorldOnB);
        points.push_back(ContactPoint{
            fromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
            contact.key.a == contact.collider0 ? normal : -normal, point.getDistance()});
    }
    return points;
}

void WorldState::deliver() {
    const auto velocityBeforeStep = [](const Collider& collider) {
        const ColliderBackend* backend = collider.backend_.get();
        return backend->body ? backend->body->velocityBeforeStep : Vec3(0.0f);
    };
    std::vector<Pending>& pending = pending_;
    pending.clear();
    // Callbacks may forget pairs: the stays go out from a copy.
    staying_.assign(overlaps_.begin(), overlaps_.end());
    for (const PairKey& key : previousOverlaps_) {
        if (!std::binary_search(overlaps_.begin(), overlaps_.end(), key)) {
            pending.push_back({Pending::Kind::Exit, key, {}, {}, {}});
        }
    }
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        auto end = std::find_if(it, contacts_.end(),
                                [&](const Contact& c) { return !(c.key == it->key); });
        if (!std::binary_search(previousTouching_.begin(), previousTouching_.end(), it->key)) {
            std::vector<ContactPoint> points;
            for (auto c = it; c != end; ++c) {
                std::vector<ContactPoint> more = contactPoints(*c);
                points.insert(points.end(), more.begin(), more.end());
            }
            pending.push_back({Pending::Kind::Enter, it->key, velocityBeforeStep(*it->key.a),
                               velocityBeforeStep(*it->key.b), std::move(points)});
        }
        it = end;
    }

    // Callbacks may switch colliders off or destroy them: a collider that has
    // left is never touched again, and one still taking part keeps its object
    // and its body's object alive.
    delivering_ = true;
    leftWhileDelivering_.clear();
    // A collider takes part exactly while it is enabled and active.
    const auto present = [&](std::uint64_t serial) {
        return std::find(leftWhileDelivering_.begin(), leftWhileDelivering_.end(), serial) ==
               leftWhileDelivering_.end();
    };
    const auto bothTakePart = [&](const PairKey& key) {
        return leftWhileDelivering_.empty() || (present(key.serialA) && present(key.serialB));
    };
    // Every active, enabled component of the collider's object and of its
    // body's object, while the pair still takes part. The listeners found
    // earlier stand for that walk while no component list or enabled state
    // has changed; once a callback changes one, the walk goes on from there.
    const auto reportTo = [&](const PairKey& key, Collider& collider, const char* callback,
                              unsigned overridden, auto&& call) {
        const auto reportToObject = [&](SceneObject& object, std::size_t from) {
            for (std::size_t i = from; i < object.components().size() && bothTakePart(key); ++i) {
                Component& component = *object.components()[i];
                if (component.isActiveAndEnabled() && component.overridesAny(overridden))
                    detail::guardCallback(component, callback, [&] { call(component); });
            }
        };
        // Calls the entries in order; false when a callback changed the
        // listeners, having walked the rest of `object` itself.
        const auto reportToEntries = [&](const std::vector<Listeners::Entry>& entries,
                                         SceneObject& object, std::uint64_t stamp) {
            for (const Listeners::Entry& entry : entries) {
                if (!bothTakePart(key))
                    return true;
                if ((entry.callbacks & overridden) == 0)
                    continue;
                detail::guardCallback(*entry.component, callback, [&] { call(*entry.component); });
                if (Component::listenerChanges() != stamp) {
                    reportToObject(object, entry.index + 1);
                    return false;
                }
            }
            return true;
        };
        if (!bothTakePart(key))
            return;
        SceneObject& own = collider.sceneObject();
        const Listeners& listeners = listenersOf(*collider.backend_);
        const std::uint64_t stamp = listeners.stamp;
        const bool cached = reportToEntries(listeners.own, own, stamp);
        if (!bothTakePart(key))
            return;
        Rigidbody* body = collider.attachedRigidbody();
        if (!body || &body->sceneObject() == &own)
            return;
        SceneObject& bodyObject = body->sceneObject();
        if (cached && Component::listenerChanges() == stamp && &bodyObject == listeners.bodyObject)
            reportToEntries(listeners.onBody, bodyObject, stamp);
        else
            reportToObject(bodyObject, 0);
    };

    for (const PairKey& key : staying_) {
        if (!bothTakePart(key))
            continue;
        Collider& a = *key.a;
        Collider& b = *key.b;
        reportTo(key, a, "onTriggerStay", kOverridesTriggerStay,
                 [&](Component& c) { c.onTriggerStay(b); });
        reportTo(key, b, "onTriggerStay", kOverridesTriggerStay,
                 [&](Component& c) { c.onTriggerStay(a); });
    }
    for (Pending& event : pending) {
        const PairKey& key = event.key;
        if (!bothTakePart(key))
            continue;
        Collider& a = *key.a;
        Collider& b = *key.b;
        switch (event.kind) {
            case Pending::Kind::Enter: {
                Collision aboutB{&b, b.attachedRigidbody(), event.velocityB - event.velocityA,
                                 event.points};
                Collision aboutA{&a, a.attachedRigidbody(), event.velocityA - event.velocityB,
                                 std::move(event.points)};
                for (ContactPoint& point : aboutA.contacts)
                    point.normal = -point.normal;
                reportTo(key, a, "onCollisionEnter", kOverridesCollisionEnter,
                         [&](Component& c) { c.onCollisionEnter(aboutB); });
                reportTo(key, b, "onCollisionEnter", kOverridesCollisionEnter,
                         [&](Component& c) { c.onCollisionEnter(aboutA); });
                break;
            }
            case Pending::Kind::Exit:
                reportTo(key, a, "onTriggerExit", kOverridesTriggerExit,
                         [&](Component& c) { c.onTriggerExit(b); });
                reportTo(key, b, "onTriggerExit", kOverridesTriggerExit,
                         [&](Component& c) { c.onTriggerExit(a); });
                break;
        }
    }
    delivering_ = false;
    pending.clear();
}

const Listeners& WorldState::listenersOf(ColliderBackend& backend) {
    Listeners& listeners = backend.listeners;
    if (listeners.stamp == Component::listenerChanges())
        return listeners;
    const auto find = [&](const SceneObject& object, std::vector<Listeners::Entry>& entries) {
        entries.clear();
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            Component& component = *object.components()[i];
            if (!component.isActiveAndEnabled())
                continue;
            unsigned callbacks = 0;
            for (unsigned callback :
                 {kOverridesCollisionEnter, kOverridesTriggerStay, kOverridesTriggerExit}) {
                if (component.overridesAny(callback))
                    callbacks |= callback;
            }
            if (callbacks != 0)
                entries.push_back({&component, i, callbacks});
        }
    };
    const SceneObject& own = backend.collider.sceneObject();
    find(own, listeners.own);
    const Rigidbody* body = backend.collider.attachedRigidbody();
    listeners.bodyObject = body && &body->sceneObject() != &own ? &body->sceneObject() : nullptr;
    listeners.onBody.clear();
    if (listeners.bodyObject)
        find(*listeners.bodyObject, listeners.onBody);
    listeners.stamp = Component::listenerChanges();
    return listeners;
}

void WorldState::forgetPairs(const Collider& collider) {
    const auto involves = [&](const PairKey& key) {
        return key.a == &collider || key.b == &collider;
    };
    std::erase_if(overlaps_, involves);
    std::erase_if(touching_, involves);
}

}  // namespace engine::physics_detail
