/*
 * After handling the view key and finding a car if none is set, lateUpdate places and aims the
 * camera for the current view. The chase view eases on from the camera's own last position, so it
 * depends on earlier frames, while the riding views are worked out afresh from the car. The fixed
 * view takes its position from the FixedCameraSpot, which moves only while its tracking flag is
 * on.
 */
#include "platform/vehicle/vehicle_camera.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace vehicle {

void FixedCameraSpot::follow(const engine::Transform& car) {
    if (!tracking)
        return;
    const engine::Vec3 here = transform().position();
    if (glm::length(car.position() - here) <= reach)
        return;
    // By default this is 48 m ahead and 7 m aside, about 48.5 m from the car; being inside the 60
    // m reach, the spot then stays put while the car drives past.
    const engine::Vec3 ahead = car.position() + car.forward() * reach * 0.8f + car.right() * side +
                               engine::Vec3(0.0f, height, 0.0f);
    transform().setPosition(ahead);
}

void VehicleCamera::changeCamera() {
    viewIndex = (viewIndex + 1) % kViewCount;
    // Cleared on each change of view; the fixed view sets it again every frame it is shown.
    if (fixedCamera)
        fixedCamera->tracking = false;
}

void VehicleCamera::lateUpdate() {
    if (engine::input().keyDown(VehicleSettings::instance().changeCameraKey))
        changeCamera();
    if (!playerCar) {
        playerCar = engine::runtime().findObjectOfType<VehicleController>();
        if (!playerCar)
            return;
    }
    const engine::Transform& car = playerCar->transform();
    switch (viewIndex) {
        case 1:
            ride(car, bonnetOffset);
            break;
        case 2:
            ride(car, wheelOffset);
            break;
        case 3:
            if (fixedCamera) {
                fixedCamera->tracking = true;
                watchFromSpot(car);
                break;
            }
            // Without a spot the fixed view falls back to the chase view, though viewIndex stays
            // 3.
            [[fallthrough]];
        default:
            chase(car, engine::time().deltaTime());
            break;
    }
}

void VehicleCamera::chase(const engine::Transform& car, float dt) {
    // Behind the car along its heading, levelled so that bumps do not shake the view.
    engine::Vec3 heading = car.forward();
    heading.y = 0.0f;
    // A car pointing straight up or down has no level heading, and normalizing a zero vector would
    // spoil the position, so +z stands in.
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : engine::Vec3(0, 0, 1);
    const engine::Vec3 wanted =
        car.position() - heading * chaseDistance + engine::Vec3(0.0f, chaseHeight, 0.0f);
    const engine::Vec3 now = transform().position();
    // At 60 frames a second the default closes 8 / 60, about 0.13 of the gap, per frame; the cap
    // stops a long frame from overshooting.
    const float follow = std::min(1.0f, chaseResponse * dt);
    const engine::Vec3 placed = now + (wanted - now) * follow;
    // Never fall back further than twice the distance (a fast car would leave it).
    const engine::Vec3 offset = placed - car.position();
    const float far = chaseDistance * 2.0f;
    transform().setPosition(
        glm::length(offset) > far ? car.position() + glm::normalize(offset) * far : placed);
    transform().lookAt(car.position() + heading * 4.0f + engine::Vec3(0.0f, 0.8f, 0.0f));
}

void VehicleCamera::ride(const engine::Transform& car, const engine::Vec3& offset) {
    transform().setPositionAndRotation(car.transformPoint(offset), car.rotation());
}

void VehicleCamera::watchFromSpot(const engine::Transform& car) {
    fixedCamera->follow(car);
    transform().setPosition(fixedCamera->transform().position());
    transform().lookAt(car.position() + engine::Vec3(0.0f, 0.6f, 0.0f));
}

}  // namespace vehicle
