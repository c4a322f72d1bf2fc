/*
 * Overwrites a traffic car's velocity and clears its spin each physics step, unless its body is
 * missing or kinematic.
 */
#include "content/traffic_mover.h"

#include "platform/engine/physics.h"

namespace content {

void TrafficMover::fixedUpdate() {
    auto* body = getComponent<engine::Rigidbody>();
    if (!body || body->isKinematic())
        return;
    body->setVelocity({0.0f, 0.0f, speed * direction});
    body->setAngularVelocity(engine::Vec3(0.0f));
}

}  // namespace content
