/*
 * Puts the public physics world in front of an internal state object that owns the simulation.
 * Queries and the step callbacks pass straight through to that state, while gravity is converted
 * to and from Bullet's vector type. The layer matrix is edited here, one bit mask per layer, and
 * the state is then told which layers changed.
 */
#include "platform/engine/physics/physics_world.h"

#include <stdexcept>
#include <string>

#include "platform/engine/physics/detail/bullet_math.h"
#include "platform/engine/physics/detail/world_state.h"
#include "platform/engine/physics/physics_queries.h"

namespace engine {

namespace {
void checkLayers(int a, int b) {
    for (int layer : {a, b}) {
        if (layer < 0 || layer >= kLayerCount) {
            throw std::out_of_range("physics layer " + std::to_string(layer) + " is not in 0..31");
        }
    }
}
}  // namespace

physics_detail::WorldState& physics_detail::state(PhysicsWorld& world) {
    return *world.state_;
}

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<physics_detail::WorldState>()) {}

// Defined here, where the state type is complete, because the header only declares it and
// unique_ptr needs the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return physics_detail::fromBullet(state_->world.getGravity());
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
    state_->world.setGravity(physics_detail::toBullet(gravity));
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Both layers are checked before either row is touched, so a bad number cannot leave the
    // matrix half changed.
    checkLayers(layerA, layerB);
    auto& matrix = state_->collidesWith;
    const auto set = [&](int row, int column) {
        LayerMask& bits = matrix[static_cast<std::size_t>(row)];
        bits = ignore ? bits & ~layerBit(column) : bits | layerBit(column);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Runs after both rows are written. Ignoring 4 and 5 clears bit 0x20 in row 4 and 0x10 in row
    // 5, then passes 0x30.
    state_->refilterLayers(layerBit(layerA) | layerBit(layerB));
}

bool PhysicsWorld::layerCollisionIgnored(int layerA, int layerB) const {
    checkLayers(layerA, layerB);
    // One row is enough, since writes keep the matrix symmetric.
    return !(state_->collidesWith[static_cast<std::size_t>(layerA)] & layerBit(layerB));
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           LayerMask mask, RaycastHit& hit) {
    return state_->raycast(origin, direction, maxDistance, mask, nullptr, hit);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask mask) {
    return state_->raycastAll(origin, direction, maxDistance, mask);
}

void PhysicsWorld::physicsStepBegin() {
    state_->showStepPoses();
}

void PhysicsWorld::physicsStep(float seconds) {
    state_->step(seconds);
}

void PhysicsWorld::physicsStepsDone(float blend) {
    state_->showBlendedPoses(blend);
}

PhysicsWorld& Physics::world() {
    return Engine::current().subsystem<PhysicsWorld>();
}

}  // namespace engine
