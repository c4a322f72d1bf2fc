// Colliders and bodies joining and leaving the world, and the Bullet shapes
// and bodies built for them.

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/detail/bullet_math.h"
#include "platform/engine/physics/detail/shape_builder.h"
#include "platform/engine/physics/detail/world_state.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

namespace engine::physics_detail {

namespace {

// Bullet's damping scales velocity by (1 - d)^dt; ours by 1 / (1 + drag dt)
// per fixed step.
float dampingFor(float drag) {
    const float dt = Clock::kFixedStep;
    return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

template <class T>
void eraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

template <class Backend>
void swapRemove(std::vector<Backend*>& list, Backend& backend) {
    Backend* last = list.back();
    list[backend.index] = last;
    last->index = backend.index;
    list.pop_back();
}

bool isIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-10f &&
           std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

class BulletShapeBuilder final : public ShapeBuilder {
  public:
    BulletShapeBuilder(ColliderBackend& backend, WorldState& world)
        : backend_(backend), world_(world) {}

    void box(const Vec3& center, const Vec3& size) override {
        const Vec3 half = glm::abs(size * backend_.builtScale) * 0.5f;
        backend_.box = world_.boxShape(half);
        backend_.shape = backend_.box.get();
        backend_.shapeOrigin = center;
        backend_.volume = 8.0f * half.x * half.y * half.z;
    }

    void mesh(const std::shared_ptr<const TriangleMesh>& mesh) override {
        if (!mesh || mesh->triangleCount() == 0)
            return;
        backend_.isMesh = true;
        backend_.mesh = world_.meshShape(mesh);
        if (backend_.builtScale == Vec3(1.0f)) {
            backend_.shape = backend_.mesh->shape.get();
        } else {
            backend_.ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(
                backend_.mesh->shape.get(), toBullet(backend_.builtScale));
            backend_.shape = backend_.ownedShape.get();
        }
    }

  private:
    ColliderBackend& backend_;
    WorldState& world_;
};

}  // namespace

std::uint64_t stampBetween(const SceneObject& object, const SceneObject& top) {
    std::uint64_t stamp = 0;
    for (const SceneObject* o = &object; o && o != &top; o = o->parent()) {
        stamp = std::max(stamp, o->transform().changeStamp());
    }
    return stamp;
}

MeshShape::MeshShape(std::shared_ptr<const TriangleMesh> mesh) : source(std::move(mesh)) {
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(source->triangleCount());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(source->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(source->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(source->vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    arrays.addIndexedMesh(part, PHY_INTEGER);
    shape = std::make_unique<btBvhTriangleMeshShape>(&arrays, true);
}

WorldState::WorldState() {
    collidesWith.fill(kAllLayers);
    // Static objects are refreshed by us when they move; Bullet updates the rest.
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

WorldState::~WorldState() {
    // Components leave before the subsystems go; drop whatever did not.
    for (BodyBackend* body : bodies) {
        if (body->inWorld)
            world.removeRigidBody(body->body.get());
    }
    for (ColliderBackend* collider : colliders) {
        if (collider->object)
            world.removeCollisionObject(collider->object.get());
    }
    while (!bodies.empty()) {
        Rigidbody& rigidbody = bodies.back()->rigidbody;
        bodies.pop_back();
        rigidbody.backend_.reset();
    }
    while (!colliders.empty()) {
        Collider& collider = colliders.back()->collider;
        colliders.pop_back();
        collider.backend_.reset();
    }
}

std::shared_ptr<MeshShape> WorldState::meshShape(const std::shared_ptr<const TriangleMesh>& mesh) {
    std::weak_ptr<MeshShape>& cached = meshes_[mesh.get()];
    if (auto shared = cached.lock())
        return shared;
    auto built = std::make_shared<MeshShape>(mesh);
    cached = built;
    return built;
}

std::shared_ptr<btBoxShape> WorldState::boxShape(const Vec3& half) {
    std::weak_ptr<btBoxShape>& cached = boxes_[{half.x, half.y, half.z}];
    if (auto shared = cached.lock())
        return shared;
    auto built = std::make_shared<btBoxShape>(toBullet(half));
    cached = built;
    return built;
}

void WorldState::buildShape(ColliderBackend& backend) {
    backend.shape = nullptr;
    backend.ownedShape.reset();
    backend.mesh.reset();
    backend.box.reset();
    backend.isMesh = false;
    backend.shapeOrigin = Vec3(0.0f);
    backend.volume = 0.0f;
    backend.builtScale = backend.collider.transform().lossyScale();
    BulletShapeBuilder builder(backend, *this);
    backend.collider.describe(builder);
}

BodyBackend* WorldState::ownerOf(const Collider& collider, bool* joining) const {
    for (const SceneObject* o = &collider.sceneObject(); o; o = o->parent()) {
        for (Rigidbody* rigidbody : o->getComponents<Rigidbody>()) {
            if (rigidbody->backend_)
                return rigidbody->backend_.get();
            // Enabled on a live object but not yet enabled by the engine: the
            // activation under way reaches it next.
            if (joining && rigidbody->enabled() && !rigidbody->isActiveAndEnabled() &&
                o->isLiveAndActive()) {
                *joining = true;
                return nullptr;
            }
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- colliders

void WorldState::addCollider(Collider& collider) {
    if (collider.backend_)
        return;
    collider.backend_ = std::make_unique<ColliderBackend>(collider, *this);
    ColliderBackend& backend = *collider.backend_;
    backend.index = colliders.size();
    backend.serial = ++lastSerial_;
    colliders.push_back(&backend);
    buildShape(backend);
    home(backend);
}

void WorldState::removeCollider(Collider& collider) {
    if (!collider.backend_)
        return;
    ColliderBackend& backend = *collider.backend_;
    if (delivering_)
        leftWhileDelivering_.push_back(backend.serial);
    unhome(backend);
    forgetPairs(collider);
    if (backend.queued)
        eraseValue(changedColliders, &backend);
    eraseValue(waitingForBody, &backend);
    swapRemove(colliders, backend);
    collider.backend_.reset();
}

void WorldState::colliderChanged(Collider& collider) {
    if (!collider.backend_)
        return;
    ColliderBackend& backend = *collider.backend_;
    unhome(backend);
    buildShape(backend);
    home(backend);
}

void WorldState::home(ColliderBackend& backend) {
    Collider& collider = backend.collider;
    backend.layer = collider.sceneObject().layer();
    backend.role = Role::None;
    backend.body = nullptr;
    backend.listeners.stamp = Listeners::kStale;
    if (!backend.shape)
        return;
    // A collider activated before its body (listed first on the object)
    // waits for it rather than joining as a static object for a moment.
    bool joining = false;
    BodyBackend* owner = ownerOf(collider, &joining);
    if (joining) {
        waitingForBody.push_back(&backend);
        return;
    }
    if (collider.isTrigger()) {
        backend.role = Role::Trigger;
        backend.body = owner;
        addOwnObject(backend);
        if (owner) {
            owner->triggers.push_back(&backend);
            attachTrigger(*owner, backend);
        } else {
            placeStatic(backend);
        }
    } else if (!owner) {
        backend.role = Role::Static;
        addOwnObject(backend);
        placeStatic(backend);
    } else if (backend.isMesh) {
        log("MeshCollider on " + collider.sceneObject().name() +
            " takes no part: triangle meshes are static, and it is below a rigid body");
    } else {
        backend.role = Role::BodyPart;
        backend.body = owner;
        owner->parts.push_back(&backend);
        rebuildBody(*owner);
    }
}

void WorldState::unhome(ColliderBackend& backend) {
    BodyBackend* body = backend.body;
    switch (backend.role) {
        case Role::Static:
            removeOwnObject(backend);
            break;
        case Role::Trigger:
            removeOwnObject(backend);
            if (body)
                eraseValue(body->triggers, &backend);
            break;
        case Role::BodyPart:
            eraseValue(body->parts, &backend);
            rebuildBody(*body);
            break;
        case Role::None:
            break;
    }
    backend.role = Role::None;
    backend.body = nullptr;
    backend.listeners.stamp = Listeners::kStale;
}

void WorldState::addOwnObject(ColliderBackend& backend) {
    backend.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *backend.object;
    object.setCollisionShape(backend.shape);
    const bool trigger = backend.role == Role::Trigger;
    int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |=
        backend.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    // Objects moving with a body are updated by Bullet every step; static
    // ones only when we move them.
    object.forceActivationState(backend.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    backend.tag = ObjectTag{&backend,
                            backend.body,
                            backend.layer,
                            layerBit(backend.layer),
                            trigger,
                            false,
                            PairSide{&backend, &backend.collider, backend.serial}};
    object.setUserPointer(&backend.tag);
    // A body's trigger never meets the body itself.
    if (backend.body)
        object.setIgnoreCollisionCheck(backend.body->body.get(), true);
    addToWorld(object, backend.layer);
}

int WorldState::group(int layer) const {
    return static_cast<int>(layerBit(layer));
}

int WorldState::mask(int layer) const {
    return static_cast<int>(collidesWith[static_cast<std::size_t>(layer)]);
}

void WorldState::addToWorld(btCollisionObject& object, int layer) {
    world.addCollisionObject(&object, group(layer), mask(layer));
    if (object.isStaticObject())
        noteStaticChange();
}

void WorldState::removeOwnObject(ColliderBackend& backend) {
    if (backend.object->isStaticObject())
        noteStaticChange();
    world.removeCollisionObject(backend.object.get());
    backend.object.reset();
}

void WorldState::rehomeBelow(SceneObject& object) {
    for (Collider* collider : object.getComponentsInChildren<Collider>()) {
        ColliderBackend* backend = collider->backend_.get();
        if (!backend || ownerOf(*collider) == backend->body)
            continue;
        unhome(*backend);
        home(*backend);
    }
}

// ---------------------------------------------------------------- bodies

void WorldState::addBody(Rigidbody& rigidbody) {
    if (rigidbody.backend_)
        return;
    rigidbody.backend_ = std::make_unique<BodyBackend>(rigidbody, *this);
    BodyBackend& body = *rigidbody.backend_;
    body.index = bodies.size();
    bodies.push_back(&body);
    rebuildBody(body);
    if (rigidbody.interpolate_)
        noteInterpolating(body);
    rehomeBelow(rigidbody.sceneObject());
}

void WorldState::removeBody(Rigidbody& rigidbody) {
    if (!rigidbody.backend_)
        return;
    BodyBackend& body = *rigidbody.backend_;
    // A body that comes back later goes on as it went.
    rigidbody.velocity_ = rigidbody.velocity();
    rigidbody.angularVelocity_ = rigidbody.angularVelocity();
    if (body.inWorld)
        removeFromWorld(body);
    std::vector<ColliderBackend*> orphans = body.parts;
    for (ColliderBackend* trigger : body.triggers) {
        removeOwnObject(*trigger);
        orphans.push_back(trigger);
    }
    for (ColliderBackend* orphan : orphans) {
        orphan->role = Role::None;
        orphan->body = nullptr;
        orphan->listeners.stamp = Listeners::kStale;
    }
    if (body.queued)
        eraseValue(changedBodies, &body);
    if (body.interpolating)
        eraseValue(interpolating, &body);
    swapRemove(bodies, body);
    rigidbody.backend_.reset();
    // Colliders going with their body (deactivated with it) are not made
    // static for the moment before they leave too.
    for (ColliderBackend* orphan : orphans) {
        if (orphan->collider.sceneObject().isLiveAndActive())
            home(*orphan);
    }
}

void WorldState::addToWorld(BodyBackend& body) {
    world.addRigidBody(body.body.get(), group(body.tag.layer), mask(body.tag.layer));
    body.inWorld = true;
    applySettings(body);
}

void WorldState::removeFromWorld(BodyBackend& body) {
    world.removeRigidBody(body.body.get());
    body.inWorld = false;
}

void WorldState::rebuildBody(BodyBackend& body) {
    if (body.inWorld)
        removeFromWorld(body);
    Rigidbody& rigidbody = body.rigidbody;
    Transform& transform = rigidbody.transform();
    body.scale = transform.lossyScale();
    for (ColliderBackend* part : body.parts) {
        if (part->collider.transform().lossyScale() != part->builtScale)
            buildShape(*part);
    }

    const Quat rotation = transform.rotation();
    if (rigidbody.centerOfMassSet_) {
        body.centerOfMass = rigidbody.centerOfMass_;
    } else {
        Vec3 weighted(0.0f);
        float total = 0.0f;
        for (ColliderBackend* part : body.parts) {
            // Flat boxes still count a little, so that the centre stays defined.
            const float weight = std::max(part->volume, 1e-6f);
            weighted += part->collider.transform().transformPoint(part->shapeOrigin) * weight;
            total += weight;
        }
        body.centerOfMass =
            total > 0.0f ? transform.inverseTransformPoint(weighted / total) : Vec3(0.0f);
    }
    const btTransform frame = toBullet(transform.transformPoint(body.centerOfMass), rotation);
    const btTransform toBody = frame.inverse();

    body.compound.reset();
    btCollisionShape* shape = nullptr;
    std::vector<btTransform> placements;
    for (ColliderBackend* part : body.parts) {
        const Transform& t = part->collider.transform();
        placements.push_back(toBody * toBullet(t.transformPoint(part->shapeOrigin), t.rotation()));
        part->onBodyObject = &part->collider.sceneObject() == &rigidbody.sceneObject();
        part->syncedStamp = stampBetween(part->collider.sceneObject(), rigidbody.sceneObject());
    }
    if (body.parts.empty()) {
        if (!body.empty)
            body.empty = std::make_unique<btEmptyShape>();
        shape = body.empty.get();
    } else if (body.parts.size() == 1 && isIdentity(placements.front())) {
        shape = body.parts.front()->shape;
    } else {
        body.compound = std::make_unique<btCompoundShape>(body.parts.size() > 8);
        for (std::size_t i = 0; i < body.parts.size(); ++i) {
            body.compound->addChildShape(placements[i], body.parts[i]->shape);
        }
        shape = body.compound.get();
    }

    const bool kinematic = rigidbody.kinematic_;
    const float mass = kinematic ? 0.0f : rigidbody.mass_;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (!kinematic) {
        if (body.parts.empty()) {
            // A body with no collider turns like a small solid ball.
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        body.body = std::make_unique<btRigidBody>(info);
        body.body->setLinearVelocity(toBullet(rigidbody.velocity_));
        body.body->setAngularVelocity(toBullet(rigidbody.angularVelocity_));
    } else {
        body.body->setCollisionShape(shape);
        body.body->setMassProps(mass, inertia);
    }
    int flags = body.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.body->setLinearVelocity(btVector3(0, 0, 0));
        body.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    body.body->setCollisionFlags(flags);
    body.body->setCenterOfMassTransform(frame);
    body.body->setInterpolationWorldTransform(frame);
    body.body->setInterpolationLinearVelocity(body.body->getLinearVelocity());
    body.body->setInterpolationAngularVelocity(body.body->getAngularVelocity());
    body.body->updateInertiaTensor();

    LayerMask rayLayers = 0;
    for (ColliderBackend* part : body.parts)
        rayLayers |= layerBit(part->layer);
    PairSide sole;
    if (body.parts.size() == 1) {
        ColliderBackend& part = *body.parts.front();
        sole = PairSide{&part, &part.collider, part.serial};
    }
    body.tag = ObjectTag{nullptr,    &body, rigidbody.sceneObject().layer(), rayLayers, false,
                         !kinematic, sole};
    body.body->setUserPointer(&body.tag);
    addToWorld(body);
    body.changes &= ~(kMoved | kPartsMoved | kTriggersMoved);
    for (ColliderBackend* trigger : body.triggers)
        attachTrigger(body, *trigger);
}

void WorldState::applySettings(BodyBackend& body) {
    const Rigidbody& rigidbody = body.rigidbody;
    btRigidBody& b = *body.body;
    b.setDamping(dampingFor(rigidbody.drag_), dampingFor(rigidbody.angularDrag_));
    const auto free = [&](RigidbodyConstraints axis) {
        return any(rigidbody.constraints_ & axis) ? 0.0f : 1.0f;
    };
    b.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                free(RigidbodyConstraints::FreezePositionY),
                                free(RigidbodyConstraints::FreezePositionZ)));
    b.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                 free(RigidbodyConstraints::FreezeRotationY),
                                 free(RigidbodyConstraints::FreezeRotationZ)));
    // No gyroscopic term: it would turn bodies about frozen axes.
    b.setFlags(rigidbody.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(rigidbody.useGravity_ ? world.getGravity() : btVector3(0, 0, 0));
    b.forceActivationState(DISABLE_DEACTIVATION);
}

}  // namespace engine::physics_detail
