#include "content/autopilot.h"

#include <algorithm>
#include <cmath>

#include "gameplay/controls/input_table.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/world/vx_traffic_car.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/vehicle.h"

namespace content {

namespace {

constexpr float kTail = 2.4f;  // from the car's middle to its tail
constexpr float kNose = 2.6f;  // from the car's middle to its nose
constexpr float kHalfWidth = 1.0f;
// What it counts on its brakes for, metres per second per second.
constexpr float kBrakingDecel = 5.0f;
// How close to a lane's edge a car's side must come to count in that lane.
constexpr float kLaneMargin = 0.4f;
// Seconds of warning it wants of a faster car coming up from behind.
constexpr float kRearWarning = 2.0f;
constexpr float kRearMargin = 4.0f;

float laneX(int lane) {
    return kLaneX[static_cast<std::size_t>(lane)];
}

int nearestLane(float x) {
    int best = 0;
    for (int lane = 1; lane < kLaneCount; ++lane) {
        if (std::fabs(laneX(lane) - x) < std::fabs(laneX(best) - x))
            best = lane;
    }
    return best;
}

// Lanes that the span [left, right] (world x) reaches into.
std::array<bool, kLaneCount> lanesUnder(float left, float right) {
    std::array<bool, kLaneCount> lanes{};
    for (int lane = 0; lane < kLaneCount; ++lane) {
        const float edge = kLaneWidth * 0.5f + kLaneMargin;
        lanes[static_cast<std::size_t>(lane)] =
            right > laneX(lane) - edge && left < laneX(lane) + edge;
    }
    return lanes;
}

// The lane a traffic car signals or steers into, -1 for none. Its lanes are
// numbered like the markers, by increasing x, and "left" is towards lower x.
int laneMovingInto(const gameplay::VX_TrafficCar& car) {
    using Changing = gameplay::VX_TrafficCar::ChangingLines;
    using Signals = gameplay::VX_TrafficCar::SignalsOn;
    const bool left = car.changingLines == Changing::Left || car.signalsOn() == Signals::Left;
    const bool right = car.changingLines == Changing::Right || car.signalsOn() == Signals::Right;
    if (left == right)
        return -1;
    const int lane = car.currentLine + (left ? -1 : 1);
    return lane >= 0 && lane < kLaneCount ? lane : -1;
}

std::vector<Autopilot::Obstacle> trafficAround(float z, float range) {
    std::vector<Autopilot::Obstacle> traffic;
    const gameplay::VX_TrafficPooling* pool = gameplay::VX_TrafficPooling::Instance();
    if (!pool)
        return traffic;
    for (const auto& ref : pool->pool()) {
        const gameplay::VX_TrafficCar* car = ref.get();
        const engine::BoxCollider* body = car ? car->bodyCollider.get() : nullptr;
        if (!body || !car->isActiveAndEnabled() || !body->isActiveAndEnabled())
            continue;
        const engine::Bounds box = body->bounds();
        if (box.max().z < z - 80.0f || box.min().z > z + range + kNose)
            continue;
        Autopilot::Obstacle seen;
        seen.minZ = box.min().z;
        seen.maxZ = box.max().z;
        // Hazard lights: it stopped after a crash, or is about to.
        const bool stopped =
            car->immobilized() || car->signalsOn() == gameplay::VX_TrafficCar::SignalsOn::All;
        const auto* rigid = car->sceneObject().getComponent<engine::Rigidbody>();
        seen.speed = stopped ? std::min(rigid ? rigid->velocity().z : 0.0f, 0.0f)
                             : (rigid ? rigid->velocity().z : 0.0f);
        seen.lanes = lanesUnder(box.min().x, box.max().x);
        if (!stopped) {
            if (const int into = laneMovingInto(*car); into >= 0)
                seen.lanes[static_cast<std::size_t>(into)] = true;
        }
        traffic.push_back(seen);
    }
    return traffic;
}

// Seconds until the car at top speed would reach the end of the lane's room.
float timeToReach(const Autopilot::Lane& lane, float range, float topSpeed) {
    if (lane.room < 0.0f)
        return -1.0f;
    if (lane.room >= range)
        return 1e6f;
    return lane.room / std::max(topSpeed - lane.speed, 0.5f);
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

Autopilot::Lane Autopilot::look(const std::vector<Obstacle>& traffic, int lane, float z,
                                float range, float ownSpeed) {
    const float nose = z + kNose;
    const float tail = z - kTail;
    Lane nearest{range, 0.0f};
    for (const Obstacle& car : traffic) {
        if (!car.lanes[static_cast<std::size_t>(lane)])
            continue;
        if (car.maxZ < tail - 2.0f) {
            // Behind: in the way only if it comes up faster, and soon.
            const float closing = car.speed - ownSpeed;
            if (closing > 1.0f && tail - car.maxZ < closing * kRearWarning + kRearMargin)
                return {-1.0f, car.speed};
            continue;
        }
        if (car.minZ < nose + 1.0f)
            return {-1.0f, car.speed, true};
        if (car.minZ - nose < nearest.room)
            nearest = {car.minZ - nose, car.speed};
    }
    return nearest;
}

void Autopilot::follow(engine::SceneObject* player) {
    if (player == player_.get() && (!player || car_))
        return;
    player_ = player;
    car_ = player ? player->getComponent<vehicle::VehicleController>() : nullptr;
    scoring_ = player ? player->getComponent<gameplay::VX_PlayerHandler>() : nullptr;
}

void Autopilot::fixedUpdate() {
    auto* run = gameplay::VX_GamePlayHandler::Instance();
    engine::SceneObject* player = run ? run->player() : nullptr;
    follow(player);
    vehicle::VehicleController* car = car_.get();
    const gameplay::VX_PlayerHandler* scoring = scoring_.get();
    if (!car || (scoring && scoring->isGameOver())) {
        release();
        return;
    }
    // In a physics step the transform holds the pose the step starts from.
    const engine::Vec3 position = player->transform().position();
    const engine::Vec3 velocity =
        car->rigidbody() ? car->rigidbody()->velocity() : engine::Vec3(0.0f);
    const float speed = std::max(velocity.z, 0.0f);
    if (lane_ < 0)
        lane_ = from_ = nearestLane(position.x);

    const float topSpeed = car->maxSpeed / 3.6f;
    const float stoppingDistance = speed * speed / (2.0f * kBrakingDecel);
    const float range =
        std::max({minimumLookAhead, speed * lookAheadSeconds, stoppingDistance + 30.0f});
    const std::vector<Obstacle> traffic = trafficAround(position.z, range);
    const auto lookAt = [&](int lane) { return look(traffic, lane, position.z, range, speed); };

    const Lane ahead = lookAt(lane_);
    const bool settled = std::fabs(position.x - laneX(lane_)) < 0.8f;
    if (settled && ahead.room < range) {
        // The neighbouring lane that keeps the car at top speed longest.
        int best = lane_;
        float bestTime = timeToReach(ahead, range, topSpeed);
        for (int side : {-1, 1}) {
            const int lane = lane_ + side;
            if (lane < 0 || lane >= kLaneCount)
                continue;
            const Lane other = lookAt(lane);
            const float time = timeToReach(other, range, topSpeed);
            if (other.room > 20.0f && time > bestTime + 0.2f) {
                best = lane;
                bestTime = time;
            }
        }
        if (best != lane_) {
            from_ = lane_;
            lane_ = best;
        }
    } else if (!settled && ahead.room < 0.0f && from_ != lane_ && lookAt(from_).room >= 0.0f) {
        // Someone came into the lane it was moving to: back to where it was.
        std::swap(from_, lane_);
    }

    // Brake for what is ahead in the lane it steers for and in every lane
    // its body is still in: early enough to get down to that car's speed,
    // then keeping about a second's gap.
    Lane blocked = lookAt(lane_);
    const auto under = lanesUnder(position.x - kHalfWidth, position.x + kHalfWidth);
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (!under[static_cast<std::size_t>(lane)] || lane == lane_)
            continue;
        const Lane other = lookAt(lane);
        if (other.room >= 0.0f && (blocked.room < 0.0f || other.room < blocked.room))
            blocked = other;
    }
    const float closing = speed - std::max(blocked.speed, 0.0f);
    const float stopping = closing > 0.0f ? closing * closing / (2.0f * kBrakingDecel) : 0.0f;
    const float gapNeeded = std::max(speed * 1.1f + 8.0f, stopping + 12.0f);
    float gas = 1.0f;
    float brake = 0.0f;
    if (blocked.alongside) {
        // Something is right in front of or beside it in that lane: no gas.
        gas = 0.0f;
        brake = speed > 1.0f ? 1.0f : 0.0f;
    } else if (blocked.room >= 0.0f && blocked.room < gapNeeded) {
        gas = 0.0f;
        // Down to the speed of the car ahead, however slow; braking at a
        // standstill would engage reverse.
        const bool closingIn = closing > 0.5f && speed > 1.0f;
        brake = closingIn
                    ? std::clamp((gapNeeded - blocked.room) / gapNeeded * 2.0f + 0.3f, 0.3f, 1.0f)
                    : 0.0f;
    }

    // Towards the lane's middle, damped by the sideways speed so it settles.
    const float off = laneX(lane_) - position.x;
    const float steer = std::clamp(laneGain * off - laneDamping * velocity.x, -1.0f, 1.0f);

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
