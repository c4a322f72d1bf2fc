/*
 * Places the camera behind the player's car once a frame, in lateUpdate. A smoothed heading swings
 * both the camera's place and the point it looks at, and the field of view then eases towards one
 * set by speed. Without a run or a player the camera stays where it is.
 */
#include "content/chase_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace content {

void ChaseCamera::lateUpdate() {
    const auto* run = gameplay::VX_GamePlayHandler::Instance();
    engine::SceneObject* car = run ? run->player() : nullptr;
    if (!car)
        return;
    const float dt = engine::time().deltaTime();
    const engine::Vec3 carPosition = car->transform().position();
    const engine::Vec3 forward = car->transform().forward();
    // With the default share of 0.5, even a car spun right round turns the camera by at most 0.6
    // radians.
    const float carHeading = std::clamp(std::atan2(forward.x, forward.z), -1.2f, 1.2f);
    // The exponential makes the easing independent of frame rate: about 0.095 of the gap at 60
    // frames a second. The first placement jumps straight there.
    const float ease = placed_ ? 1.0f - std::exp(-sideEase * dt) : 1.0f;
    heading_ += (carHeading * headingShare - heading_) * ease;

    const engine::Quat turn = glm::angleAxis(heading_, engine::Vec3(0.0f, 1.0f, 0.0f));
    const engine::Vec3 wanted = carPosition + turn * engine::Vec3(0.0f, height, -distance);
    engine::Vec3 position = placed_ ? transform().position() : wanted;
    position.x += (wanted.x - position.x) * ease;
    position.y += (wanted.y - position.y) * ease;
    position.z = wanted.z;
    transform().setPosition(position);
    transform().lookAt(carPosition + turn * engine::Vec3(0.0f, lookHeight, lookAhead));
    placed_ = true;

    if (auto* camera = getComponent<engine::Camera>()) {
        const auto* controller = car->getComponent<vehicle::VehicleController>();
        const float speed = controller ? std::max(controller->speed, 0.0f) : 0.0f;
        const float wantedView =
            baseFieldOfView + fieldOfViewAtSpeed * std::min(speed / 250.0f, 1.0f);
        camera->setFieldOfView(camera->fieldOfView() + (wantedView - camera->fieldOfView()) *
                                                           (1.0f - std::exp(-2.0f * dt)));
    }
}

}  // namespace content
