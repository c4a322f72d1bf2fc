// Ray tests: non-trigger colliders on the masked layers, nearest first.

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/detail/bullet_math.h"
#include "platform/engine/physics/detail/world_state.h"
#include "platform/engine/physics/rigidbody.h"

namespace engine::physics_detail {

namespace {

// Longer rays lose Bullet's precision; nothing in a scene is this far away.
constexpr float kLongestRay = 1.0e6f;

class RayCallback final : public btCollisionWorld::RayResultCallback {
  public:
    RayCallback(const Vec3& origin, const Vec3& end, float length, LayerMask mask,
                const btCollisionObject* ignored, bool keepAll)
        : origin_(origin),
          end_(end),
          length_(length),
          mask_(mask),
          ignored_(ignored),
          keepAll_(keepAll) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignored_)
            return false;
        const ObjectTag* tag = WorldState::tagOf(*object);
        return tag && !tag->trigger && (tag->rayLayers & mask_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // Inside a body made of several colliders Bullet reports the child
        // index as the triangle index.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderBackend* backend = WorldState::colliderAt(*result.m_collisionObject, child);
        if (!backend || !(layerBit(backend->layer) & mask_))
            return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        const float fraction = result.m_hitFraction;
        RaycastHit hit;
        hit.collider = &backend->collider;
        hit.rigidbody = backend->body ? &backend->body->rigidbody : nullptr;
        hit.point = origin_ + (end_ - origin_) * fraction;
        hit.normal = glm::normalize(fromBullet(normal));
        hit.distance = length_ * fraction;
        m_collisionObject = result.m_collisionObject;
        if (keepAll_) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        // Only a nearer hit shortens the ray for the objects still to test.
        if (!found || hit.distance < nearest.distance) {
            nearest = hit;
            m_closestHitFraction = fraction;
        }
        found = true;
        return m_closestHitFraction;
    }

    std::vector<RaycastHit> hits;  // every hit, when keeping all
    bool found = false;            // else the nearest one
    RaycastHit nearest;

  private:
    Vec3 origin_, end_;
    float length_;
    LayerMask mask_;
    const btCollisionObject* ignored_;
    bool keepAll_;
};

struct Ray {
    Vec3 origin, end;
    float length;
};

Ray makeRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
    const float directionLength = glm::length(direction);
    if (!(directionLength > 0.0f) || !std::isfinite(directionLength)) {
        throw std::invalid_argument("a ray needs a finite, non-zero direction");
    }
    const float length = std::min(maxDistance, kLongestRay);
    return Ray{origin, origin + direction / directionLength * length, length};
}

}  // namespace

bool WorldState::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                         LayerMask mask, const btCollisionObject* ignored, RaycastHit& hit) {
    const Ray ray = makeRay(origin, direction, maxDistance);
    if (!(ray.length > 0.0f))
        return false;
    syncChanged(false);
    RayCallback callback(ray.origin, ray.end, ray.length, mask, ignored, false);
    world.rayTest(toBullet(ray.origin), toBullet(ray.end), callback);
    if (!callback.found)
        return false;
    hit = callback.nearest;
    return true;
}

std::vector<RaycastHit> WorldState::raycastAll(const Vec3& origin, const Vec3& direction,
                                               float maxDistance, LayerMask mask) {
    const Ray ray = makeRay(origin, direction, maxDistance);
    if (!(ray.length > 0.0f))
        return {};
    syncChanged(false);
    RayCallback callback(ray.origin, ray.end, ray.length, mask, nullptr, true);
    world.rayTest(toBullet(ray.origin), toBullet(ray.end), callback);
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return std::move(callback.hits);
}

}  // namespace engine::physics_detail
