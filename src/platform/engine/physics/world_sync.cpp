// Keeping Bullet and our transforms in step: what the game moved is read
// before each step and each ray test; what the simulation moved is written
// back after the step.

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
    const Transform& t = body.rigidbody.transform();
    const Vec3 origin =
        body.centerOfMass == Vec3(0.0f) ? t.position() : t.transformPoint(body.centerOfMass);
    return toBullet(origin, t.rotation());
}

}  // namespace

void WorldState::syncFromTransforms(bool withTriggers) {
    // Three ray tests a step, and usually nothing moved between them.
    SyncedState& last = lastSync[withTriggers ? 1 : 0];
    if (last.valid && last.scene == sceneChangeStamp() && last.registry == registryVersion)
        return;
    for (BodyBackend* body : bodies) {
        syncLayer(*body);
        const Transform& t = body->rigidbody.transform();
        if (t.worldChangeStamp() != body->syncedStamp) {
            if (t.lossyScale() != body->scale) {
                rebuildBody(*body);
                continue;
            }
            teleport(*body);
        }
        syncAttached(*body, withTriggers);
    }
    for (ColliderBackend* collider : colliders) {
        if (!withTriggers && collider->role == Role::Trigger)
            continue;
        syncLayer(*collider);
        if (collider->body || !collider->object)
            continue;
        const Transform& t = collider->collider.transform();
        if (t.worldChangeStamp() == collider->syncedStamp)
            continue;
        if (t.lossyScale() != collider->builtScale) {
            colliderChanged(collider->collider);
        } else {
            placeStatic(*collider);
        }
    }
    last = {sceneChangeStamp(), registryVersion, true};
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
    body.syncedStamp = body.rigidbody.transform().worldChangeStamp();
    body.stepped = false;  // a placed body does not glide from where it was
    placeTriggers(body);
}

void WorldState::placeTriggers(BodyBackend& body) {
    const btTransform& frame = body.body->getWorldTransform();
    for (ColliderBackend* trigger : body.triggers) {
        trigger->object->setWorldTransform(frame * trigger->relative);
    }
}

void WorldState::attachTrigger(BodyBackend& body, ColliderBackend& trigger) {
    trigger.relative = body.body->getWorldTransform().inverse() * shapeInWorld(trigger);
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
    backend.syncedStamp = backend.collider.transform().worldChangeStamp();
}

void WorldState::writeBack() {
    for (BodyBackend* body : bodies) {
        if (body->rigidbody.kinematic_)
            continue;
        btRigidBody& b = *body->body;
        const btTransform& frame = b.getCenterOfMassTransform();
        const Quat rotation = fromBullet(frame.getRotation());
        Vec3 position = fromBullet(frame.getOrigin());
        if (body->centerOfMass != Vec3(0.0f)) {
            position -= rotation * (body->scale * body->centerOfMass);
        }
        Transform& t = body->rigidbody.transform();
        t.setPositionAndRotation(position, rotation);
        body->syncedStamp = t.worldChangeStamp();
        body->previousPosition = body->stepped ? body->stepPosition : position;
        body->previousRotation = body->stepped ? body->stepRotation : rotation;
        body->stepPosition = position;
        body->stepRotation = rotation;
        body->stepped = true;
        placeTriggers(*body);
    }
}

void WorldState::showStepPoses() {
    for (BodyBackend* body : bodies) {
        Transform& t = body->rigidbody.transform();
        // Only a pose we blended goes back; a move by the game stays.
        if (body->blendedStamp == 0 || t.worldChangeStamp() != body->blendedStamp)
            continue;
        t.setPositionAndRotation(body->stepPosition, body->stepRotation);
        body->syncedStamp = t.worldChangeStamp();
        body->blendedStamp = 0;
    }
}

void WorldState::showBlendedPoses(float blend) {
    for (BodyBackend* body : bodies) {
        const Rigidbody& rigidbody = body->rigidbody;
        if (!body->stepped || !rigidbody.interpolate() || rigidbody.isKinematic())
            continue;
        Transform& t = body->rigidbody.transform();
        const std::uint64_t stamp = t.worldChangeStamp();
        if (stamp != body->syncedStamp && stamp != body->blendedStamp)
            continue;
        t.setPositionAndRotation(glm::mix(body->previousPosition, body->stepPosition, blend),
                                 glm::slerp(body->previousRotation, body->stepRotation, blend));
        body->blendedStamp = t.worldChangeStamp();
    }
}

}  // namespace engine::physics_detail
