/*
 * Forwards static calls to the physics world of whichever engine is current, and keeps no state of
 * its own. The world is looked up again on each call, so a setting such as gravity or an ignored
 * layer pair belongs to that one world and does not follow a change of engine.
 */
#pragma once
// Shortcuts to the current engine's physics world, for game code. Rays as
// PhysicsWorld::raycast: world-space origin and direction, distances in metres.

#include <vector>

#include "platform/engine/physics/physics_world.h"

namespace engine {

class Physics {
  public:
    static PhysicsWorld& world();

    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        LayerMask mask, RaycastHit& hit) {
        return world().raycast(origin, direction, maxDistance, mask, hit);
    }
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        RaycastHit& hit) {
        // Goes through the overload with a mask, so both share one path; colliders on layer 2 are
        // passed over unless the caller gives a mask that includes it.
        return raycast(origin, direction, maxDistance, kDefaultRaycastLayers, hit);
    }
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance,
                                              LayerMask mask = kDefaultRaycastLayers) {
        return world().raycastAll(origin, direction, maxDistance, mask);
    }
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true) {
        world().ignoreLayerCollision(layerA, layerB, ignore);
    }
    static bool getIgnoreLayerCollision(int layerA, int layerB) {
        return world().layerCollisionIgnored(layerA, layerB);
    }
    static Vec3 gravity() { return world().gravity(); }
    static void setGravity(const Vec3& gravity) { world().setGravity(gravity); }
};

}  // namespace engine
