// Keeping Bullet and our transforms in step: colliders and bodies watch their
// transforms and queue what the game changed (moves, parents, layers), which
// is read before each step and each ray test; what the simulation moved is
// written back after the step. Activation needs no queue: colliders and
// bodies join and leave the world as they are enabled and disabled.

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/detail/bullet_math.h"
#include "platform/engine/physics/detail/world_state.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/scene_object.h"

namespace engine::physics_detail {

namespace {

btTransform shapeInWorld(const ColliderBackend& backend) {
    const Transform& t = backend.collider.transform();
    const Vec3 origin =
        backend.shapeOrigin == Vec3(0.0f) ? t.position() : t.transformPoint(backend.shapeOrigin);
    return toBullet(origin, t.rotation());
}

btTransform bodyFrame(const BodyBackend& body) {
    const Transform& t = body.transform;
    const Vec3 origin =
        body.centerOfMass == Vec3(0.0f) ? t.position() : t.transformPoint(body.centerOfMass);
    return toBullet(origin, t.rotation());
}

}  // namespace

// ---------------------------------------------------------------- changes

ColliderBackend::ColliderBackend(Collider& collider, WorldState& world)
    : collider(collider), world(world) {
    collider.transform().addWatcher(*this);
}

ColliderBackend::~ColliderBackend() {
    collider.transform().removeWatcher(*this);
}

void ColliderBackend::placementChanged(const Transform& moved) {
    switch (role) {
        case Role::Static:
            world.queue(*this, kMoved);
            break;
        case Role::Trigger:
        case Role::BodyPart:
            if (!body) {
                world.queue(*this, kMoved);
            } else if (&moved != &body->transform) {
                // Moving with the body as a whole is the body's change.
                world.queue(*body, role == Role::Trigger ? kTriggersMoved : kPartsMoved);
            }
            break;
        case Role::None:
            break;
    }
}

void ColliderBackend::parentChanged() {
    listeners.stamp = Listeners::kStale;  // the body above may be another
    world.rehomeIfOwnerChanged(*this);
}

void ColliderBackend::layerChanged() {
    world.queue(*this, kLayerChanged);
}

BodyBackend::BodyBackend(Rigidbody& rigidbody, WorldState& world)
    : rigidbody(rigidbody), transform(rigidbody.transform()), world(world) {
    transform.addWatcher(*this);
}

BodyBackend::~BodyBackend() {
    transform.removeWatcher(*this);
}

void BodyBackend::placementChanged(const Transform&) {
    if (world.placing != this)
        world.queue(*this, kMoved);
}

void BodyBackend::layerChanged() {
    world.queue(*this, kLayerChanged);
}

void WorldState::queue(BodyBackend& body, unsigned changes) {
    body.changes |= changes;
    if (!body.queued) {
        body.queued = true;
        changedBodies.push_back(&body);
    }
}

void WorldState::queue(ColliderBackend& collider, unsigned changes) {
    collider.changes |= changes;
    if (!collider.queued) {
        collider.queued = true;
        changedColliders.push_back(&collider);
    }
}

namespace {

// In the order a walk over every one of them would meet them: Bullet's
// pair order follows the order of updates, and with it the simulation.
template <class Backend>
void sortByIndex(std::vector<Backend*>& list) {
    std::sort(list.begin(), list.end(),
              [](const Backend* x, const Backend* y) { return x->index < y->index; });
}

// Keeps the entries `keep` is true for (their changes are left for later).
template <class Backend, class Keep>
void keepOnly(std::vector<Backend*>& list, const Keep& keep) {
    std::erase_if(list, [&](Backend* backend) {
        backend->queued = keep(*backend);
        return !backend->queued;
    });
}

}  // namespace

void WorldState::syncChanged(bool withTriggers) {
    if (!waitingForBody.empty()) {
        const std::vector<ColliderBackend*> waiting = std::move(waitingForBody);
        waitingForBody.clear();
        for (ColliderBackend* backend : waiting) {
            if (backend->role == Role::None)
                home(*backend);
        }
    }
    if (!changedBodies.empty()) {
        sortByIndex(changedBodies);
        keepOnly(changedBodies, [&](BodyBackend& body) {
            unsigned changes = body.changes;
            body.changes = 0;
            if (changes & kLayerChanged)
                syncLayer(body);
            if (changes & kMoved) {
                if (body.transform.lossyScale() != body.scale) {
                    rebuildBody(body);
                    return false;
                }
                teleport(body);
            }
            if (!withTriggers && (changes & kTriggersMoved)) {
                body.changes = kTriggersMoved;  // for the step
                changes &= ~kTriggersMoved;
            }
            if (changes & (kPartsMoved | kTriggersMoved))
                syncAttached(body, withTriggers);
            return body.changes != 0;
        });
    }
    if (!changedColliders.empty()) {
        sortByIndex(changedColliders);
        keepOnly(changedColliders, [&](ColliderBackend& collider) {
            if (!withTriggers && collider.role == Role::Trigger)
                return true;  // for the step
            const unsigned changes = collider.changes;
            collider.changes = 0;
            if (changes & kLayerChanged)
                syncLayer(collider);
            if (!(changes & kMoved) || collider.body || !collider.object)
                return false;
            if (collider.collider.transform().lossyScale() != collider.builtScale) {
                colliderChanged(collider.collider);
            } else {
                placeStatic(collider);
            }
            return false;
        });
    }
}

void WorldState::rehomeIfOwnerChanged(ColliderBackend& backend) {
    if (backend.role == Role::None && !backend.shape)
        return;
    BodyBackend* owner = ownerOf(backend.collider);
    // A mesh below a body takes no part while it stays below one.
    const bool same =
        backend.role == Role::None ? backend.isMesh && owner != nullptr : owner == backend.body;
    if (same)
        return;
    unhome(backend);
    home(backend);
}

void WorldState::syncLayer(BodyBackend& body) {
    const int layer = body.rigidbody.sceneObject().layer();
    if (layer == body.tag.layer)
        return;
    body.tag.layer = layer;
    // Pairs already found were filtered by the old layer.
    removeFromWorld(body);
    addToWorld(body);
}

void WorldState::syncLayer(ColliderBackend& collider) {
    const int layer = collider.collider.sceneObject().layer();
    if (layer == collider.layer)
        return;
    collider.layer = layer;
    if (collider.object) {
        collider.tag.layer = layer;
        collider.tag.rayLayers = layerBit(layer);
        world.removeCollisionObject(collider.object.get());
        addToWorld(*collider.object, layer);
    } else if (collider.role == Role::BodyPart) {
        LayerMask rayLayers = 0;
        for (ColliderBackend* part : collider.body->parts)
            rayLayers |= layerBit(part->layer);
        collider.body->tag.rayLayers = rayLayers;
    }
}

void WorldState::refilterLayers(LayerMask layers) {
    for (BodyBackend* body : bodies) {
        if (!(layerBit(body->tag.layer) & layers) || !body->inWorld)
            continue;
        removeFromWorld(*body);
        addToWorld(*body);
    }
    for (ColliderBackend* collider : colliders) {
        if (!collider->object || !(layerBit(collider->layer) & layers))
            continue;
        world.removeCollisionObject(collider->object.get());
        addToWorld(*collider->object, collider->layer);
    }
}

void WorldState::syncAttached(BodyBackend& body, bool withTriggers) {
    const SceneObject& top = body.rigidbody.sceneObject();
    for (ColliderBackend* part : body.parts) {
        if (part->onBodyObject)
            continue;
        if (stampBetween(part->collider.sceneObject(), top) != part->syncedStamp) {
            rebuildBody(body);
            return;
        }
    }
    if (!withTriggers)
        return;
    for (ColliderBackend* trigger : body.triggers) {
        if (stampBetween(trigger->collider.sceneObject(), top) == trigger->syncedStamp)
            continue;
        if (trigger->collider.transform().lossyScale() != trigger->builtScale) {
            colliderChanged(trigger->collider);
            return;  // the body's trigger list changed
        }
        attachTrigger(body, *trigger);
    }
}

void WorldState::teleport(BodyBackend& body) {
    // Placed, not swept: the interpolation frame moves too, so that neither
    // Bullet nor a kinematic body's velocity sees a motion.
    const btTransform frame = bodyFrame(body);
    body.body->setCenterOfMassTransform(frame);
    body.body->setInterpolationWorldTransform(frame);
    world.updateSingleAabb(body.body.get());
    body.changes &= ~kMoved;
    body.stepped = false;  // a placed body does not glide from where it was
    body.blended = false;
    placeTriggers(body);
}

void WorldState::placeTriggers(BodyBackend& body) {
    const btTransform& frame = body.body->getWorldTransform();
    for (ColliderBackend* trigger : body.triggers) {
        // Most triggers only move on their body: its basis is theirs.
        trigger->object->setWorldTransform(
            trigger->turnedOnBody
                ? frame * trigger->relative
                : btTransform(frame.getBasis(), frame(trigger->relative.getOrigin())));
    }
}

void WorldState::attachTrigger(BodyBackend& body, ColliderBackend& trigger) {
    trigger.relative = body.body->getWorldTransform().inverse() * shapeInWorld(trigger);
    trigger.turnedOnBody = !(trigger.relative.getBasis() == btMatrix3x3::getIdentity());
    trigger.syncedStamp =
        stampBetween(trigger.collider.sceneObject(), body.rigidbody.sceneObject());
    trigger.onBodyObject = &trigger.collider.sceneObject() == &body.rigidbody.sceneObject();
    trigger.object->setWorldTransform(body.body->getWorldTransform() * trigger.relative);
    world.updateSingleAabb(trigger.object.get());
}

void WorldState::placeStatic(ColliderBackend& backend) {
    backend.object->setWorldTransform(shapeInWorld(backend));
    // A ray finds a moved static object only once its bounds are refreshed.
    world.updateSingleAabb(backend.object.get());
    noteStaticChange();
    backend.changes &= ~kMoved;
}

void WorldState::place(BodyBackend& body, const Vec3& position, const Quat& rotation) {
    Transform& transform = body.transform;
    // The body and the colliders moving with it would let the move pass:
    // when they are all that watch there, none needs telling.
    const std::size_t own = 1 + body.parts.size() + body.triggers.size();
    if (static_cast<std::size_t>(transform.watchersAtOrBelow()) == own) {
        transform.setPositionAndRotationUntold(position, rotation);
        return;
    }
    placing = &body;
    transform.setPositionAndRotation(position, rotation);
    placing = nullptr;
}

void WorldState::writeBack() {
    for (BodyBackend* body : bodies) {
        if (!body->tag.dynamic)
            continue;  // kinematic: the game places it
        btRigidBody& b = *body->body;
        const btTransform& frame = b.getCenterOfMassTransform();
        const Quat rotation = fromBullet(frame.getRotation());
        Vec3 position = fromBullet(frame.getOrigin());
        if (body->centerOfMass != Vec3(0.0f)) {
            position -= rotation * (body->scale * body->centerOfMass);
        }
        place(*body, position, rotation);
        body->blended = false;
        body->previousPosition = body->stepped ? body->stepPosition : position;
        body->previousRotation = body->stepped ? body->stepRotation : rotation;
        body->stepPosition = position;
        body->stepRotation = rotation;
        body->stepped = true;
        placeTriggers(*body);
    }
}

void WorldState::noteInterpolating(BodyBackend& body) {
    if (!body.interpolating) {
        body.interpolating = true;
        interpolating.push_back(&body);
    }
}

void WorldState::showStepPoses() {
    for (BodyBackend* body : interpolating) {
        // Only a pose we blended goes back; a move by the game stays.
        if (!body->blended || (body->changes & kMoved))
            continue;
        place(*body, body->stepPosition, body->stepRotation);
        body->blended = false;
    }
    std::erase_if(interpolating, [](BodyBackend* body) {
        body->interpolating = body->rigidbody.interpolate() || body->blended;
        return !body->interpolating;
    });
}

void WorldState::showBlendedPoses(float blend) {
    for (BodyBackend* body : interpolating) {
        const Rigidbody& rigidbody = body->rigidbody;
        if (!body->stepped || !rigidbody.interpolate() || rigidbody.isKinematic())
            continue;
        if (body->changes & kMoved)
            continue;  // the game's move stands
        place(*body, glm::mix(body->previousPosition, body->stepPosition, blend),
              glm::slerp(body->previousRotation, body->stepRotation, blend));
        body->blended = true;
    }
}

}  // namespace engine::physics_detail
