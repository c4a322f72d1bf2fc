#include "content/autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/highway_layout.h"
#include "gameplay/controls/input_table.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/vehicle.h"

namespace content {

namespace {

constexpr float kBehind = 16.0f;  // rays start this far behind the car's middle
constexpr float kTail = 2.4f;     // from the car's middle to its tail
constexpr int kLookHits = 3;
constexpr float kNose = 2.6f;  // from the car's middle to its nose
constexpr float kRayHeight = 0.9f;
// What it counts on its brakes for, metres per second per second.
constexpr float kBrakingDecel = 5.0f;
constexpr float kSideLook = 1.0f;  // from a lane's middle to where its side rays run

int nearestLane(float x) {
    int best = 0;
    for (int lane = 1; lane < kLaneCount; ++lane) {
        if (std::fabs(kLaneX[static_cast<std::size_t>(lane)] - x) <
            std::fabs(kLaneX[static_cast<std::size_t>(best)] - x))
            best = lane;
    }
    return best;
}

// The axis position that presses a control's on-screen button as far as
// `value` after the control's dead zone.
float axisFor(gameplay::DriveControl control, float value) {
    if (std::fabs(value) < 1e-3f)
        return 0.0f;
    const float deadZone = gameplay::bindingFor(control).axes.front().deadZone;
    return std::copysign(deadZone + std::fabs(value) * (1.0f - deadZone), value);
}

}  // namespace

Autopilot::Lane Autopilot::look(int lane, const engine::Vec3& car, float range,
                                float ownSpeed) const {
    // Down the lane's middle and along both its sides, so that a car half
    // way through a lane change counts in both lanes.
    Lane nearest{range, 0.0f};
    for (float offset : {-kSideLook, 0.0f, kSideLook}) {
        const Lane seen =
            lookAlong(kLaneX[static_cast<std::size_t>(lane)] + offset, car, range, ownSpeed);
        if (seen.room < nearest.room)
            nearest = seen;
    }
    return nearest;
}

Autopilot::Lane Autopilot::lookAlong(float x, const engine::Vec3& car, float range,
                                     float ownSpeed) const {
    const auto mask = gameplay::VX_CorvaneProperties::Instance().trafficCarsLayer;
    const float nose = car.z + kNose;
    const float end = nose + range;
    engine::Vec3 origin(x, kRayHeight, car.z - kBehind);
    for (int i = 0; i < kLookHits; ++i) {
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(origin, {0.0f, 0.0f, 1.0f}, end - origin.z, mask, hit))
            return {range, 0.0f};
        const engine::Bounds box = hit.collider->bounds();
        const float speed = hit.rigidbody ? hit.rigidbody->velocity().z : 0.0f;
        // A slower car wholly behind is left behind: look on past it.
        if (box.max().z < car.z - kTail - 2.0f && speed <= ownSpeed + 1.0f) {
            origin.z = box.max().z + 0.1f;
            continue;
        }
        if (box.min().z < nose + 1.0f)
            return {-1.0f, speed};
        return {box.min().z - nose, speed};
    }
    return {-1.0f, 0.0f};
}

float Autopilot::timeToReach(const Lane& lane, float range, float topSpeed) {
    if (lane.room < 0.0f)
        return -1.0f;
    if (lane.room >= range)
        return 1e6f;
    return lane.room / std::max(topSpeed - lane.speed, 0.5f);
}

void Autopilot::update() {
    auto* run = gameplay::VX_GamePlayHandler::Instance();
    engine::SceneObject* player = run ? run->player() : nullptr;
    auto* car = player ? player->getComponent<vehicle::VehicleController>() : nullptr;
    const auto* scoring = player ? player->getComponent<gameplay::VX_PlayerHandler>() : nullptr;
    if (!car || (scoring && scoring->isGameOver())) {
        release();
        return;
    }
    const engine::Vec3 position = player->transform().position();
    const float speed = std::max(car->speed / 3.6f, 0.0f);
    if (lane_ < 0)
        lane_ = nearestLane(position.x);

    const float topSpeed = car->maxSpeed / 3.6f;
    const float range = std::max(minimumLookAhead, speed * lookAheadSeconds);
    const Lane ahead = look(lane_, position, range, speed);
    const bool settled = std::fabs(position.x - kLaneX[static_cast<std::size_t>(lane_)]) < 0.8f;
    if (ahead.room < range && settled) {
        // The neighbouring lane that keeps the car at top speed longest.
        int best = lane_;
        float bestTime = timeToReach(ahead, range, topSpeed);
        for (int side : {-1, 1}) {
            const int lane = lane_ + side;
            if (lane < 0 || lane >= kLaneCount)
                continue;
            const Lane other = look(lane, position, range, speed);
            const float time = timeToReach(other, range, topSpeed);
            if (other.room > 20.0f && time > bestTime + 0.2f) {
                best = lane;
                bestTime = time;
            }
        }
        lane_ = best;
    }

    // Brake behind a car that blocks every way out: early enough to get down
    // to its speed, then keeping about a second's gap.
    const Lane blocked = look(lane_, position, range, speed);
    const float closing = speed - std::max(blocked.speed, 0.0f);
    const float stopping = closing > 0.0f ? closing * closing / (2.0f * kBrakingDecel) : 0.0f;
    const float gapNeeded = std::max(speed * 1.1f + 8.0f, stopping + 12.0f);
    float gas = 1.0f;
    float brake = 0.0f;
    if (blocked.room >= 0.0f && blocked.room < gapNeeded) {
        gas = 0.0f;
        // Down to the speed of the car ahead, however slow; braking at a
        // standstill would engage reverse.
        const bool closingIn = closing > 0.5f && speed > 1.0f;
        brake = closingIn
                    ? std::clamp((gapNeeded - blocked.room) / gapNeeded * 2.0f + 0.3f, 0.3f, 1.0f)
                    : 0.0f;
    }

    // Towards the lane's middle, damped by the sideways speed so it settles.
    const float sideways = car->rigidbody() ? car->rigidbody()->velocity().x : 0.0f;
    const float off = kLaneX[static_cast<std::size_t>(lane_)] - position.x;
    const float steer = std::clamp(laneGain * off - laneDamping * sideways, -1.0f, 1.0f);

    using gameplay::DriveControl;
    engine::Input& in = engine::input();
    in.simulateGamepadAxis(engine::GamepadAxis::LeftX, axisFor(DriveControl::Right, steer));
    in.simulateGamepadAxis(engine::GamepadAxis::RightTrigger, axisFor(DriveControl::Throttle, gas));
    in.simulateGamepadAxis(engine::GamepadAxis::LeftTrigger, axisFor(DriveControl::Brake, brake));
}

void Autopilot::onDisable() {
    release();
}

void Autopilot::release() const {
    if (!engine::Engine::exists())
        return;
    engine::Input& in = engine::input();
    in.simulateGamepadAxis(engine::GamepadAxis::LeftX, 0.0f);
    in.simulateGamepadAxis(engine::GamepadAxis::RightTrigger, 0.0f);
    in.simulateGamepadAxis(engine::GamepadAxis::LeftTrigger, 0.0f);
}

}  // namespace content
