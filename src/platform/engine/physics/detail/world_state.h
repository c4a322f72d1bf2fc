#pragma once
// Internal to the physics platform: the Bullet side of the world and the
// backend state of each collider and body taking part in it. Only the
// platform's .cpp files include this.

#include "platform/engine/detail/internal_only.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/physics/collision.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/triangle_mesh.h"
#include "platform/engine/transform.h"

namespace engine {
class Collider;
class Component;
class SceneObject;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

struct BodyBackend;
struct ColliderBackend;

// What a pair of colliders needs of each of its sides.
struct PairSide {
    ColliderBackend* backend = nullptr;
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
};

// What one of our Bullet collision objects stands for (its user pointer).
struct ObjectTag {
    ColliderBackend* collider = nullptr;  // the collider owning the object; null for a body
    BodyBackend* body = nullptr;          // the body it moves with; null when static
    int layer = 0;
    LayerMask rayLayers = 0;  // layers of the colliders in the object
    bool trigger = false;
    bool dynamic = false;  // the object of a non-kinematic body
    // The collider the object stands for when it stands for exactly one (its
    // own, or a body's only part; no backend otherwise), kept here so that
    // reading a manifold reads one place per object.
    PairSide sole;
};

// A triangle mesh turned into a Bullet shape once for every collider that
// shares it.
struct MeshShape {
    explicit MeshShape(std::shared_ptr<const TriangleMesh> source);
    std::shared_ptr<const TriangleMesh> source;
    btTriangleIndexVertexArray arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// What changed of a collider or body since the world last read it.
enum Change : unsigned {
    kMoved = 1u << 0,          // its transform or one above it
    kLayerChanged = 1u << 1,   // its object's layer
    kPartsMoved = 1u << 2,     // a body's: the placement of a part on it
    kTriggersMoved = 1u << 3,  // a body's: the placement of a trigger on it
};

// How a taking-part collider is in the world.
enum class Role {
    None,      // no shape, a mesh below a body, or waiting for its body to join
    Static,    // its own static object
    Trigger,   // its own object with no contact response, moving with its body if any
    BodyPart,  // a child of its body's shape
};

// The enabled components of a collider's object, and then of its body's
// object, that take contact or trigger callbacks, as found when
// Component::listenerChanges() last had `stamp`'s value. A change of the
// collider's body (a new home, a new parent) makes them stale too.
struct Listeners {
    static constexpr std::uint64_t kStale = ~std::uint64_t{0};
    struct Entry {
        Component* component;
        std::uint32_t index;  // in its object's components
        unsigned callbacks;
    };
    std::uint64_t stamp = kStale;
    std::vector<Entry> entries;
    std::size_t onBodyFrom = 0;         // the first entry on the body's object
    SceneObject* bodyObject = nullptr;  // when not the collider's own object
};

// Both watch their transforms while they take part, and queue themselves
// (or the body they are part of) with the world when something changes.
struct ColliderBackend final : TransformWatcher {
    ColliderBackend(Collider& collider, WorldState& world);
    ~ColliderBackend();
    ColliderBackend(const ColliderBackend&) = delete;
    ColliderBackend& operator=(const ColliderBackend&) = delete;
    void placementChanged(const Transform& moved) override;
    void parentChanged() override;
    void layerChanged() override;

    Collider& collider;
    WorldState& world;
    std::size_t index = 0;     // in WorldState::colliders
    std::uint64_t serial = 0;  // order of joining: callbacks go out in a fixed order

    // The shape, in the collider's frame, built for `builtScale`.
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionShape> ownedShape;
    std::shared_ptr<MeshShape> mesh;
    std::shared_ptr<btBoxShape> box;
    bool isMesh = false;
    Vec3 shapeOrigin{0.0f};  // the shape's origin in the collider object's frame
    Vec3 builtScale{1.0f};
    float volume = 0.0f;

    Role role = Role::None;
    BodyBackend* body = nullptr;                // for Trigger and BodyPart
    std::unique_ptr<btCollisionObject> object;  // for Static and Trigger
    ObjectTag tag;
    btTransform relative = btTransform::getIdentity();  // to the body's frame
    bool turnedOnBody = false;  // the relative placement turns, not only moves
    // With a body: the stamp of the transforms between the collider and its
    // body, or 0 on the body's object.
    std::uint64_t syncedStamp = 0;
    bool onBodyObject = false;
    int layer = 0;
    unsigned changes = 0;  // Change bits not yet read
    bool queued = false;   // in WorldState::changedColliders
    Listeners listeners;   // found again when stale
};

struct BodyBackend final : TransformWatcher {
    BodyBackend(Rigidbody& rigidbody, WorldState& world);
    ~BodyBackend();
    BodyBackend(const BodyBackend&) = delete;
    BodyBackend& operator=(const BodyBackend&) = delete;
    void placementChanged(const Transform& moved) override;
    void parentChanged() override {}  // its colliders stay its own
    void layerChanged() override;

    Rigidbody& rigidbody;
    Transform& transform;  // the rigidbody's
    WorldState& world;
    std::size_t index = 0;  // in WorldState::bodies

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderBackend*> parts;     // index = child index of the compound
    std::vector<ColliderBackend*> triggers;  // own objects moving with the body
    ObjectTag tag;
    Vec3 centerOfMass{0.0f};  // resolved, in the object's frame
    // The poses of the last two steps, and whether the transform shows one
    // blended between them (and not moved by the game since).
    Vec3 previousPosition{0.0f};
    Vec3 stepPosition{0.0f};
    Quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Quat stepRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool stepped = false;
    bool blended = false;
    Vec3 scale{1.0f};
    Vec3 velocityBeforeStep{0.0f};
    bool inWorld = false;
    unsigned changes = 0;        // Change bits not yet read
    bool queued = false;         // in WorldState::changedBodies
    bool interpolating = false;  // in WorldState::interpolating
};

// A pair of colliders that meet, the one that joined first as `a`. Equal
// keys are equal to the byte.
struct PairKey {
    std::uint64_t serialA;
    std::uint64_t serialB;
    Collider* a;
    Collider* b;
    bool operator<(const PairKey& o) const {
        return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
    bool operator==(const PairKey& o) const { return serialA == o.serialA && serialB == o.serialB; }
};
static_assert(std::has_unique_object_representations_v<PairKey>);

// Broadphase groups carry the collision matrix. On top of it, two solid
// objects that are both static or kinematic never pair: nothing would come of
// the pair, and the road's pieces overlap their rails and neighbours.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class WorldState {
  public:
    WorldState();
    ~WorldState();

    // ---- taking part (world_registry.cpp)
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& rigidbody);
    void removeBody(Rigidbody& rigidbody);
    // Mass, centre of mass or kinematic flag: the body is rebuilt in place.
    void rebuildBody(BodyBackend& body);
    // Drag, gravity, constraints: applied to the live body.
    void applySettings(BodyBackend& body);

    // ---- transforms (world_sync.cpp)
    // Reads the transforms and layers that changed since the last sync; ray
    // tests, which never see triggers, leave those for the step.
    void syncChanged(bool withTriggers);
    void queue(BodyBackend& body, unsigned changes);
    void queue(ColliderBackend& collider, unsigned changes);
    // Colliders whose nearest body may be another after a change of parent.
    void rehomeIfOwnerChanged(ColliderBackend& backend);
    void writeBack();
    // Puts a body's transform where the world has it.
    void place(BodyBackend& body, const Vec3& position, const Quat& rotation);
    // Interpolating bodies: put back the last step's pose for the next step,
    // or show a pose blended between the last two steps.
    void showStepPoses();
    void showBlendedPoses(float blend);
    void teleport(BodyBackend& body);
    // Places the triggers moving with a body where the body now is.
    void placeTriggers(BodyBackend& body);
    // Notes where a trigger sits on its body and places it.
    void attachTrigger(BodyBackend& body, ColliderBackend& trigger);

    // ---- the step and its callbacks (world_events.cpp)
    void step(float seconds);
    void forgetPairs(const Collider& collider);

    // ---- ray tests (world_rays.cpp)
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 const btCollisionObject* ignored, RaycastHit& hit);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       LayerMask mask);

    // The collider a contact or ray hit on `object` refers to (child index for
    // a body made of several colliders); null for objects not ours.
    static ColliderBackend* colliderAt(const btCollisionObject& object, int childIndex);
    static const ObjectTag* tagOf(const btCollisionObject& object) {
        return static_cast<const ObjectTag*>(object.getUserPointer());
    }
    std::shared_ptr<MeshShape> meshShape(const std::shared_ptr<const TriangleMesh>& mesh);
    // One shape for every box of the same half extents: a step reads the
    // shapes of every moving collider, fewer of them stay in the cache.
    std::shared_ptr<btBoxShape> boxShape(const Vec3& half);
    static btRigidBody* bodyOf(const Rigidbody& rigidbody);

    // ---- the broadphase (world_broadphase.cpp)
    // A static object joined, left or moved. Bullet inserts static objects
    // one at a time, and the road joins in order along itself: the static tree
    // degenerates into a list unless it is rebuilt after such a batch.
    void noteStaticChange();
    void balanceAfterStep();

    PairFilter pairFilter;  // outlives the world that calls it
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::array<LayerMask, kLayerCount> collidesWith;
    std::vector<ColliderBackend*> colliders;
    std::vector<BodyBackend*> bodies;
    // Those with changes not yet read.
    std::vector<BodyBackend*> changedBodies;
    std::vector<ColliderBackend*> changedColliders;
    // Bodies that interpolate, or did and still show a blended pose.
    std::vector<BodyBackend*> interpolating;
    void noteInterpolating(BodyBackend& body);
    // Colliders that came before their body in an activation; any whose body
    // did not join after all are placed at the next sync.
    std::vector<ColliderBackend*> waitingForBody;
    // The body whose transform the world itself is setting: no change to read.
    const BodyBackend* placing = nullptr;

    // Refilters every object on one of the layers (after a matrix change).
    void refilterLayers(LayerMask layers);

  private:
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair
    // algorithms (~4.4 MB, all touched at start); a race keeps a few hundred
    // and the dispatcher falls back to the heap past a pool's end.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    void home(ColliderBackend& backend);
    void unhome(ColliderBackend& backend);
    void rehomeBelow(SceneObject& object);
    void buildShape(ColliderBackend& backend);
    // The nearest body at or above the collider; `joining`, when given, is set
    // if a nearer body is still to join in the activation under way.
    BodyBackend* ownerOf(const Collider& collider, bool* joining = nullptr) const;
    void addOwnObject(ColliderBackend& backend);
    void removeOwnObject(ColliderBackend& backend);
    void addToWorld(BodyBackend& body);
    void addToWorld(btCollisionObject& object, int layer);
    int group(int layer) const;
    int mask(int layer) const;
    void removeFromWorld(BodyBackend& body);
    void placeStatic(ColliderBackend& backend);
    void syncLayer(BodyBackend& body);
    void syncLayer(ColliderBackend& collider);
    void syncAttached(BodyBackend& body, bool withTriggers);

    void collectPairs();
    void deliver();

    // ---- callbacks (world_callbacks.cpp)
    // One callback going out: which (a kOverrides bit) and what it tells.
    struct Message {
        unsigned callback;
        Collider* other;             // for the trigger callbacks
        const Collision* collision;  // for onCollisionEnter
    };
    // To every listener of the collider's object and its body's object,
    // while the pair takes part.
    void reportTo(const PairKey& key, Collider& collider, const Message& message);
    // The walk on past a listener whose callback made `stale` stale.
    void reportOnFrom(const PairKey& key, Collider& collider, const Listeners& stale,
                      std::size_t entry, const Message& message);
    void reportToObject(const PairKey& key, SceneObject& object, std::size_t from,
                        const Message& message);
    static void send(Component& component, const Message& message);
    static const Listeners& listenersOf(ColliderBackend& backend) {
        const Listeners& listeners = backend.listeners;
        return listeners.stamp == Component::listenerChanges() ? listeners : findListeners(backend);
    }
    static const Listeners& findListeners(ColliderBackend& backend);

    int staticChanges_ = 0;  // since the static tree was last balanced
    int stepsSinceStaticChange_ = 0;

    std::uint64_t lastSerial_ = 0;
    std::map<const TriangleMesh*, std::weak_ptr<MeshShape>> meshes_;
    std::map<std::array<float, 3>, std::weak_ptr<btBoxShape>> boxes_;

    // Pairs of this step and the one before, sorted.
    struct Contact {
        PairKey key;
        const btPersistentManifold* manifold;
        const Collider* collider0;  // the pair's collider on the manifold's first object
        std::size_t order;          // of finding, within the step
    };
    // The points of one pair in a manifold, normals towards the pair's `a`.
    static std::vector<ContactPoint> contactPoints(const Contact& contact);
    // Callbacks of one step, gathered before any goes out.
    struct Pending {
        enum class Kind { Exit, Enter } kind;
        PairKey key;
        Vec3 velocityA{0.0f}, velocityB{0.0f};
        std::vector<ContactPoint> points;  // normals towards a
    };
    std::vector<Pending> pending_;  // exits and enters, after the stays
    std::vector<PairKey> staying_;
    std::vector<PairKey> overlaps_, previousOverlaps_;
    // The overlaps of this step and the one before in the order Bullet lists
    // their manifolds.
    std::vector<PairKey> found_, previousFound_;
    bool overlapsAsBefore_ = false;  // and so previousOverlaps_ is not kept
    std::vector<Contact> contacts_;
    std::vector<PairKey> touching_, previousTouching_;
    // Colliders that left while callbacks went out; their pending callbacks
    // are dropped without touching them.
    bool delivering_ = false;
    std::vector<std::uint64_t> leftWhileDelivering_;
    // A collider takes part exactly while it is enabled and active.
    bool takesPart(const PairKey& key) const {
        return leftWhileDelivering_.empty() || bothStayed(key);
    }
    bool bothStayed(const PairKey& key) const;
};

// Stamps a transform chain from `object` up to, not including, `top`.
std::uint64_t stampBetween(const SceneObject& object, const SceneObject& top);

}  // namespace engine::physics_detail
