/*
 * Builds a fixed pool of cars from templates and keeps it near the reference transform by moving
 * cars rather than making new ones. start finds the reference and fills the pool; update then
 * measures each car's z distance and hands those outside the window to ReAlignTraffic, which picks
 * a lane, turns the car and hides it if CheckIfClipping finds an overlap. Hidden cars go through
 * the same distance check, which is how they come back.
 */
#include "gameplay/world/vx_traffic_pooling.h"

#include <glm/gtc/constants.hpp>

#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/world/vx_bounds_extension.h"
#include "gameplay/world/vx_traffic_car.h"
#include "platform/engine/physics.h"

namespace gameplay {

namespace {

engine::Ref<VX_TrafficPooling> instance;

engine::Quat facingFor(float x) {
    const engine::Quat ahead(1.0f, 0.0f, 0.0f, 0.0f);
    // Zero counts as the oncoming side, so in two-way mode a lane at x = -3.5 or x = 0 gets the
    // half turn about y.
    if (VX_GamePlayHandler::currentMode() != VX_GamePlayHandler::Mode::TwoWay || x > 0.0f)
        return ahead;
    return glm::angleAxis(glm::pi<float>(), engine::Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

VX_TrafficPooling* VX_TrafficPooling::Instance() {
    // The search is repeated once the cached Ref has gone empty, for example after the pooled
    // scene was replaced.
    if (!instance)
        instance = engine::runtime().findObjectOfType<VX_TrafficPooling>();
    return instance.get();
}

bool VX_TrafficPooling::animateNow() {
    const VX_GamePlayHandler* run = VX_GamePlayHandler::Instance();
    return run && run->gameStarted;
}

void VX_TrafficPooling::start() {
    engine::SceneObject* camera = engine::runtime().findObject("VX_CarCamera");
    if (!camera) {
        engine::log("VX_TrafficPooling: no \"VX_CarCamera\" in the scene, no traffic");
        return;
    }
    reference_ = &camera->transform();
    CreateTraffic();
}

void VX_TrafficPooling::update() {
    if (reference_ && animateNow())
        AnimateTraffic();
}

void VX_TrafficPooling::CreateTraffic() {
    engine::Engine& world = engine::runtime();
    for (const TrafficCars& entry : trafficCars) {
        if (!entry.trafficCar)
            continue;
        // A frequence of zero or less makes no copies.
        for (int i = 0; i < entry.frequence; ++i) {
            engine::SceneObject& copy = world.instantiate(*entry.trafficCar);
            auto* car = copy.getComponent<VX_TrafficCar>();
            if (!car) {
                engine::log("VX_TrafficPooling: template '" + entry.trafficCar->name() +
                            "' has no VX_TrafficCar");
                world.destroyImmediate(copy);
                // Further copies of this template would fail the same way, so only this entry is
                // given up.
                break;
            }
            _trafficCars.emplace_back(car);
            copy.setActive(false);
        }
    }
}

void VX_TrafficPooling::AnimateTraffic() {
    // Placing cars never moves the reference: one reading serves the pass.
    const float refZ = reference_->position().z;
    for (std::size_t i = 0; i < _trafficCars.size(); ++i) {
        VX_TrafficCar* car = _trafficCars[i].get();
        if (!car)
            continue;
        const float carZ = car->transform().position().z;
        // With the reference at z 1000, cars below 985 or above 1325 are moved. New places run
        // from 1150 to 1299, inside that window, so a car just placed is not moved again at once.
        if (refZ > carZ + kBehindLimit || refZ < carZ - kAheadLimit)
            ReAlignTraffic(*car);
    }
}

void VX_TrafficPooling::ReAlignTraffic(VX_TrafficCar& realignableObject) {
    if (lines.empty() || !reference_)
        return;
    engine::SceneObject& object = realignableObject.sceneObject();
    if (!object.activeSelf())
        object.setActive(true);
    engine::Random& random = engine::random();
    // The upper bound is exclusive, so the result is a valid index into lines.
    const int lane = random.range(0, static_cast<int>(lines.size()));
    realignableObject.currentLine = lane;
    const engine::Transform* marker = lines[static_cast<std::size_t>(lane)].get();
    engine::Transform& placed = realignableObject.transform();
    const float x = marker ? marker->position().x : 0.0f;
    const float z =
        reference_->position().z + static_cast<float>(random.range(kPlaceFrom, kPlaceTo));
    placed.setPositionAndRotation({x, placed.position().y, z}, facingFor(x));
    object.sendMessage("OnReAligned");
    // The hidden car keeps its new place: put at z 1200, it gets its next try once the reference
    // is beyond 1215.
    if (realignableObject.triggerCollider && CheckIfClipping(*realignableObject.triggerCollider))
        object.setActive(false);
}

bool VX_TrafficPooling::CheckIfClipping(const engine::BoxCollider& trafficCarBound) const {
    const engine::Transform& placed = trafficCarBound.transform();
    const engine::Bounds box = trafficCarBound.bounds();
    for (const auto& entry : _trafficCars) {
        const VX_TrafficCar* other = entry.get();
        if (!other || !other->triggerCollider)
            continue;
        // The collider may sit on the car's object or on a child of it. Without this skip a car
        // would be tested against itself.
        if (&placed == &other->transform() || placed.isChildOf(other->transform()))
            continue;
        // Hidden cars take up no road, so they must not block a placement.
        if (!other->sceneObject().activeSelf())
            continue;
        if (VX_BoundsExtension::ContainBounds(placed, box, other->triggerCollider->bounds()))
            return true;
    }
    return false;
}

}  // namespace gameplay
