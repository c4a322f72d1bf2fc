// One physics step, and the trigger and contact callbacks it gives rise to.

#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>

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

PairKey keyOf(const PairSide& x, const PairSide& y) {
    return x.serial < y.serial ? PairKey{x.serial, y.serial, x.collider, y.collider}
                               : PairKey{y.serial, x.serial, y.collider, x.collider};
}

PairSide sideOf(ColliderBackend& backend) {
    return {&backend, &backend.collider, backend.serial};
}

// Whether the sorted `keys` hold `key` at or after `from`, which moves on past
// the keys before it: asked in sorted order, the keys are walked once.
bool findFrom(const std::vector<PairKey>& keys, std::vector<PairKey>::const_iterator& from,
              const PairKey& key) {
    while (from != keys.cend() && *from < key)
        ++from;
    return from != keys.cend() && *from == key;
}

}  // namespace

ColliderBackend* WorldState::colliderAt(const btCollisionObject& object, int childIndex) {
    const ObjectTag* tag = tagOf(object);
    if (!tag)
        return nullptr;
    if (tag->sole.backend)
        return tag->sole.backend;
    const std::vector<ColliderBackend*>& parts = tag->body->parts;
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
    previousFound_.swap(found_);
    found_.clear();
    previousTouching_.swap(touching_);
    touching_.clear();
    contacts_.clear();
    const auto add = [&](const PairSide& c0, const PairSide& c1, bool overlap,
                         const btPersistentManifold& manifold) {
        const PairKey key = keyOf(c0, c1);
        if (overlap) {
            found_.push_back(key);
        } else {
            contacts_.push_back(Contact{key, &manifold, c0.collider, contacts_.size()});
        }
    };
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = dispatcher.getInternalManifoldPointer();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *all[m];
        const int count = manifold.getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject& object0 = *manifold.getBody0();
        const btCollisionObject& object1 = *manifold.getBody1();
        const ObjectTag* tag0 = tagOf(object0);
        const ObjectTag* tag1 = tagOf(object1);
        if (!tag0 || !tag1 || !meet(*tag0, *tag1))
            continue;
        const bool overlap = tag0->trigger || tag1->trigger;
        if (tag0->sole.backend && tag1->sole.backend) {
            add(tag0->sole, tag1->sole, overlap, manifold);
            continue;
        }
        // A body made of several colliders tells them apart per point.
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& point = manifold.getContactPoint(i);
            ColliderBackend* c0 = colliderAt(object0, point.m_index0);
            ColliderBackend* c1 = colliderAt(object1, point.m_index1);
            if (c0 && c1)
                add(sideOf(*c0), sideOf(*c1), overlap, manifold);
        }
    }
    // Found in the same order as last step, they are last step's overlaps:
    // often the same manifolds touch as before.
    overlapsAsBefore_ = found_.size() == previousFound_.size() &&
                        (found_.empty() || std::memcmp(found_.data(), previousFound_.data(),
                                                       found_.size() * sizeof(PairKey)) == 0);
    if (overlapsAsBefore_) {
        overlaps_.swap(previousOverlaps_);
    } else {
        overlaps_ = found_;
        std::sort(overlaps_.begin(), overlaps_.end());
        overlaps_.erase(std::unique(overlaps_.begin(), overlaps_.end()), overlaps_.end());
    }
    // A pair's manifolds stay in the order Bullet lists them.
    std::sort(contacts_.begin(), contacts_.end(), [](const Contact& x, const Contact& y) {
        return x.key < y.key || (x.key == y.key && x.order < y.order);
    });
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
        if (!c0 || !c1 || !(keyOf(sideOf(*c0), sideOf(*c1)) == contact.key))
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
    if (!overlapsAsBefore_) {
        auto overlapping = overlaps_.cbegin();
        for (const PairKey& key : previousOverlaps_) {
            if (!findFrom(overlaps_, overlapping, key))
                pending.push_back({Pending::Kind::Exit, key, {}, {}, {}});
        }
    }
    auto wasTouching = previousTouching_.cbegin();
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        auto end = std::next(it);
        while (end != contacts_.end() && end->key == it->key)
            ++end;
        if (!findFrom(previousTouching_, wasTouching, it->key)) {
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
    for (const PairKey& key : staying_) {
        if (!takesPart(key))
            continue;
        reportTo(key, *key.a, Message{kOverridesTriggerStay, key.b, nullptr});
        reportTo(key, *key.b, Message{kOverridesTriggerStay, key.a, nullptr});
    }
    for (Pending& event : pending) {
        const PairKey& key = event.key;
        if (!takesPart(key))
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
                reportTo(key, a, Message{kOverridesCollisionEnter, &b, &aboutB});
                reportTo(key, b, Message{kOverridesCollisionEnter, &a, &aboutA});
                break;
            }
            case Pending::Kind::Exit:
                reportTo(key, a, Message{kOverridesTriggerExit, &b, nullptr});
                reportTo(key, b, Message{kOverridesTriggerExit, &a, nullptr});
                break;
        }
    }
    delivering_ = false;
    pending.clear();
}

void WorldState::forgetPairs(const Collider& collider) {
    const auto involves = [&](const PairKey& key) {
        return key.a == &collider || key.b == &collider;
    };
    // The overlaps stay those the pairs found sort into.
    std::erase_if(found_, involves);
    std::erase_if(overlaps_, involves);
    std::erase_if(touching_, involves);
}

}  // namespace engine::physics_detail
