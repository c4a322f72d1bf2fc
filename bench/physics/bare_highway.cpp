// The same highway world on bare Bullet, written as a game would write it
// directly: the baseline for our layer's overhead.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "highway_layout.h"

namespace {

using highway::Vec3;

// Builds road pieces, cars and a sensor volume per car in a Bullet world and steps it by hand. The
// constructor registers everything; step() then recycles and drives the cars, moves the reference
// point and road, casts the probe rays, simulates, and counts touching pairs. Volumes are not
// attached to cars by Bullet, so they are put back in place after each simulation. The benchmark
// runs warm-up steps first and reports overlaps and ray hits per step, which can be compared with
// the engine's figures.
btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}

// Collision groups are single bits, so a mask can join several with |.
constexpr int kRoadGroup = 1 << 0;
constexpr int kTrafficGroup = 1 << highway::kTrafficLayer;
constexpr int kVolumeGroup = 1 << highway::kVolumeLayer;

// Same damping as our drag: 1 / (1 + drag dt) per step.
float damping(float drag) {
    // Bullet multiplies velocity by (1 - damping)^dt, so the wanted factor per step is raised to
    // -1 / dt. With drag 1 and a step of 0.02, 1.02^-50 is about 0.371 and the damping 0.629;
    // 0.371^0.02 is again 1 / 1.02.
    return 1.0f - std::pow(1.0f + drag * highway::kStep, -1.0f / highway::kStep);
}

struct TrafficRay : btCollisionWorld::ClosestRayResultCallback {
    TrafficRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_collisionFilterGroup = kTrafficGroup;
        m_collisionFilterMask = kTrafficGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Keeps the rays to solid traffic: an object without contact response, such as a sensor
        // volume, is passed through.
        return (proxy->m_collisionFilterGroup & kTrafficGroup) && object->hasContactResponse();
    }
};

// The same broadphase rules as our layer's: no pairs of two static or
// kinematic solids, and the static tree rebuilt once a batch of static
// changes has settled in it.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both sides must accept each other. A volume's mask holds only traffic, so volume-road
        // and volume-volume pairs end here.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* x = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* y = static_cast<const btCollisionObject*>(b->m_clientObject);
        const bool solid = x->hasContactResponse() && y->hasContactResponse();
        // Two unmoving objects are dropped only if both are solid, so a kinematic sensor could
        // still pair with a static object when the masks allow it.
        return !(solid && x->isStaticOrKinematicObject() && y->isStaticOrKinematicObject());
    }
};
constexpr int kBalanceBatch = 8;

class BareHighway {
  public:
    BareHighway() : mesh_(highway::roadPiece()) {
        // The step then refreshes bounds of active objects only, so sleeping road pieces that are
        // moved need their own update.
        world_.setForceUpdateAllAabbs(false);
        // Set before anything is added, because pairs are already formed while objects enter the
        // broadphase.
        broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
        world_.setGravity(btVector3(0, -9.81f, 0));
        // Bullet keeps these pointers and copies nothing, so mesh_ must outlive the shape.
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh_->triangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(mesh_->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->vertices.data());
        part.m_vertexStride = sizeof(Vec3);
        arrays_.addIndexedMesh(part, PHY_INTEGER);
        // Built once and shared by all the road pieces, which differ only in their transforms.
        roadShape_ = std::make_unique<btBvhTriangleMeshShape>(&arrays_, true);

        for (int i = 0; i < highway::kRoadPieces; ++i) {
            auto& piece = roads_[i];
            piece.setCollisionShape(roadShape_.get());
            piece.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // The row starts three pieces behind the origin: i = 0 lies at -3 piece lengths, i = 3
            // at 0.
            piece.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                btVector3(0, 0, highway::kPieceLength * (i - 3))));
            piece.forceActivationState(ISLAND_SLEEPING);
            world_.addCollisionObject(&piece, kRoadGroup, kTrafficGroup);
            noteStaticChange();
        }
        btVector3 inertia;
        carShape_.calculateLocalInertia(highway::kCarMass, inertia);
        for (int i = 0; i < highway::kCars; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(highway::kCarMass, nullptr, &carShape_,
                                                          inertia);
            info.m_startWorldTransform.setOrigin(bt(highway::carStart(i)));
            cars_[i] = std::make_unique<btRigidBody>(info);
            btRigidBody& car = *cars_[i];
            car.setDamping(damping(highway::kCarDrag), damping(highway::kCarAngularDrag));
            // No movement along Y, so gravity can't pull the cars down, and below, turning about Y
            // only.
            car.setLinearFactor(btVector3(1, 0, 1));
            car.setAngularFactor(btVector3(0, 1, 0));
            car.setFlags(0);
            // Keeps the car simulated even when it is slow, and its bounds refreshed in every
            // step.
            car.forceActivationState(DISABLE_DEACTIVATION);
            world_.addRigidBody(&car, kTrafficGroup, kRoadGroup | kTrafficGroup | kVolumeGroup);

            btCollisionObject& volume = volumes_[i];
            volume.setCollisionShape(&volumeShape_);
            volume.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
            volume.forceActivationState(DISABLE_DEACTIVATION);
            // A volume overlaps its own car all the time; without this, each car would count
            // itself.
            volume.setIgnoreCollisionCheck(&car, true);
            // Placed before being added, as the bounds are computed on adding.
            placeVolume(i);
            world_.addCollisionObject(&volume, kVolumeGroup, kTrafficGroup);
        }
    }

    // The world holds plain pointers, and the arrays are destroyed before world_, so everything is
    // taken out here first.
    ~BareHighway() {
        for (auto& volume : volumes_)
            world_.removeCollisionObject(&volume);
        for (auto& car : cars_)
            world_.removeRigidBody(car.get());
        for (auto& piece : roads_)
            world_.removeCollisionObject(&piece);
    }

    void step() {
        // What the game's components do before the simulation.
        for (int i = 0; i < highway::kCars; ++i) {
            btRigidBody& car = *cars_[i];
            const btVector3& p = car.getWorldTransform().getOrigin();
            const Vec3 position{p.x(), p.y(), p.z()};
            const Vec3 placed = highway::recycledCar(i, position, referenceZ_);
            if (placed != position) {
                btTransform t = car.getWorldTransform();
                t.setOrigin(bt(placed));
                car.setCenterOfMassTransform(t);
                car.setInterpolationWorldTransform(t);
                // The rays below run before the simulation and search by bounds, so a recycled car
                // must be updated now.
                world_.updateSingleAabb(&car);
                placeVolume(i);
            }
            // Set anew in every step, which overrides what damping and collisions did to the
            // speed.
            car.setLinearVelocity(btVector3(0, 0, highway::carSpeed(i)));
        }
        // Cars above were recycled against the old reference; road and rays below use the advanced
        // one.
        referenceZ_ += highway::kReferenceSpeed * highway::kStep;
        for (auto& piece : roads_) {
            btTransform t = piece.getWorldTransform();
            const float z = highway::recycledPieceZ(t.getOrigin().z(), referenceZ_);
            if (z == t.getOrigin().z())
                continue;
            t.getOrigin().setZ(z);
            piece.setWorldTransform(t);
            // The piece sleeps, so the simulation would not refresh its bounds.
            world_.updateSingleAabb(&piece);
            noteStaticChange();
        }
        for (const highway::Probe& probe : highway::kProbeRays) {
            const btVector3 from = bt(highway::probeOrigin(referenceZ_));
            const btVector3 to = from + bt(probe.direction) * probe.length;
            TrafficRay ray(from, to);
            world_.rayTest(from, to, ray);
            hits_ += ray.hasHit();
        }

        // With zero substeps Bullet runs exactly one step of the given length, without splitting
        // or interpolating.
        world_.stepSimulation(highway::kStep, 0, highway::kStep);
        // The second count rises only once the batch is full, and any change resets it. If the
        // eighth change comes before step n, the tree is rebuilt after step n + 1, unless another
        // piece moves in between.
        if (staticChanges_ >= kBalanceBatch && ++stepsSinceStaticChange_ >= 2) {
            broadphase_.optimize();
            staticChanges_ = 0;
        }

        for (int i = 0; i < highway::kCars; ++i)
            placeVolume(i);
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(m);
            // A manifold can exist for pairs whose bounds overlap without touching; these don't
            // count.
            if (manifold.getNumContacts() == 0)
                continue;
            const bool overlap = !manifold.getBody0()->hasContactResponse() ||
                                 !manifold.getBody1()->hasContactResponse();
            if (overlap) {
                ++overlaps_;
            } else {
                ++contacts_;
            }
        }
    }

    long overlaps() const { return overlaps_; }
    long hits() const { return hits_; }

  private:
    void noteStaticChange() {
        ++staticChanges_;
        stepsSinceStaticChange_ = 0;
    }
    void placeVolume(int i) {
        // Multiplying by the car's transform turns the offset with the car, so the volume stays at
        // the same side of it.
        volumes_[i].setWorldTransform(
            cars_[i]->getWorldTransform() *
            btTransform(btQuaternion::getIdentity(), bt(highway::kVolumeCenter)));
    }

    // Declared before the broadphase and world that use it, so it is destroyed after them. The
    // world likewise follows the parts it is built from.
    PairFilter filter_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::shared_ptr<const engine::TriangleMesh> mesh_;
    btTriangleIndexVertexArray arrays_;
    std::unique_ptr<btBvhTriangleMeshShape> roadShape_;
    btBoxShape carShape_{bt(highway::kCarSize * 0.5f)};
    btBoxShape volumeShape_{bt(highway::kVolumeSize * 0.5f)};
    std::array<btCollisionObject, highway::kRoadPieces> roads_;
    std::array<std::unique_ptr<btRigidBody>, highway::kCars> cars_;
    std::array<btCollisionObject, highway::kCars> volumes_;
    float referenceZ_ = 0.0f;
    long overlaps_ = 0;
    long contacts_ = 0;
    long hits_ = 0;
    int staticChanges_ = 0;
    int stepsSinceStaticChange_ = 0;
};

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
    auto world = std::make_unique<BareHighway>();
    for (int i = 0; i < highway::kWarmUpSteps; ++i)
        world->step();
    for (auto _ : state)
        world->step();
    // The totals also include the warm-up, so its steps belong in the divisor.
    const double steps = static_cast<double>(state.iterations() + highway::kWarmUpSteps);
    state.counters["overlaps/step"] = static_cast<double>(world->overlaps()) / steps;
    state.counters["rayHits/step"] = static_cast<double>(world->hits()) / steps;
}

}  // namespace

BENCHMARK(BM_PhysicsStep_BareBullet)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(highway::kMeasuredSteps);
