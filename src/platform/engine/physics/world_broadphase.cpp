// Keeping Bullet's broadphase lean: no pairs that can never meet, and a
// balanced tree of static objects for every body's update and every ray.

#include "platform/engine/physics/detail/world_state.h"

namespace engine::physics_detail {

namespace {

// Enough static moves to be worth a rebuild: a recycled road piece, a loaded
// scene. A rebuild of the highway's ~700 static objects costs about as much
// as a few steps of walking the degenerate tree.
constexpr int kBalanceBatch = 8;

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* x = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* y = static_cast<const btCollisionObject*>(b->m_clientObject);
    const bool solid = x->hasContactResponse() && y->hasContactResponse();
    return !(solid && x->isStaticOrKinematicObject() && y->isStaticOrKinematicObject());
}

void WorldState::noteStaticChange() {
    ++staticChanges_;
    stepsSinceStaticChange_ = 0;
}

void WorldState::balanceAfterStep() {
    if (staticChanges_ < kBalanceBatch)
        return;
    // A moved static object waits in the tree of moving ones for this many
    // steps before it settles in the static tree; balance once all have.
    if (++stepsSinceStaticChange_ < btDbvtBroadphase::STAGECOUNT)
        return;
    broadphase.optimize();
    staticChanges_ = 0;
}

}  // namespace engine::physics_detail
