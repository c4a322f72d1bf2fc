/*
 * Builds a flat road of mesh colliders and drives a car along it in closed loop. Each driving loop
 * computes the steering from the car's present position and heading, writes it to the car, steps
 * the runner one frame and then reads the result. The steering and gas laws keep no state between
 * calls, so the loops share them. Position, speed and the last inputs stay on the car when a loop
 * ends, which lets a cruise lead straight into a lane change.
 */
#include "track/test_track.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace vehicle_track {

namespace {

constexpr float kCellLength = 10.0f;

// The mesh is centred on its origin, so a piece is placed by its middle. A length of 50 gives 5
// cells, 6 rows of two vertices and 10 triangles; a short length still gets one cell.
std::shared_ptr<const engine::TriangleMesh> roadPieceMesh(float length, float width) {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    const int cells = std::max(1, static_cast<int>(std::round(length / kCellLength)));
    const float half = width * 0.5f;
    for (int i = 0; i <= cells; ++i) {
        const float z = -length * 0.5f + length * static_cast<float>(i) / cells;
        mesh->vertices.push_back({-half, 0.0f, z});
        mesh->vertices.push_back({half, 0.0f, z});
    }
    for (int i = 0; i < cells; ++i) {
        // Row i starts at vertex 2i: a is its left edge, a + 1 its right, and a + 2 and a + 3 the
        // same edges one row on.
        const auto a = static_cast<std::uint32_t>(2 * i);
        // Wound so that the face points up.
        mesh->indices.insert(mesh->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return mesh;
}

// Both extremes start at the car's origin, so axles at z = 1.3 and -1.2 give 2.5. The floor of 1
// covers a car without wheels.
float wheelBase(const vehicle::VehicleController& car) {
    float front = 0.0f;
    float rear = 0.0f;
    for (const auto& wheel : car.wheels) {
        const float z = wheel->transform().localPosition().z;
        front = std::max(front, z);
        rear = std::min(rear, z);
    }
    return std::max(front - rear, 1.0f);
}

// Radians from +z, positive towards +x, the same sense as a positive lane error.
float headingOf(const vehicle::VehicleController& car) {
    const engine::Vec3 forward = car.transform().forward();
    return std::atan2(forward.x, forward.z);
}

}  // namespace

void buildFlatRoad(float length, float width, float pieceLength) {
    auto mesh = roadPieceMesh(pieceLength, width);
    int index = 0;
    // Starting one piece early puts road behind z = 0. A length of 4000 in pieces of 50 makes 81
    // pieces; pieceLength must be positive or the loop never ends.
    for (float start = -pieceLength; start < length; start += pieceLength, ++index) {
        engine::SceneObject& piece =
            engine::runtime().createObject("Road Piece " + std::to_string(index));
        piece.transform().setPosition({0.0f, 0.0f, start + pieceLength * 0.5f});
        piece.setStatic(true);
        piece.addComponent<engine::MeshCollider>().setMesh(mesh);
    }
}

vehicle::VehicleController& spawnStarterCar(const engine::Vec3& position) {
    vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Custom;
    engine::SceneObject& car = engine::runtime().createObject("Starter Car");
    car.transform().setPosition(position);
    return vehicle::assembleCar(car);
}

void moveCarBack(vehicle::VehicleController& car, float z) {
    engine::Vec3 position = car.transform().position();
    position.z = z;
    car.transform().setPosition(position);
}

float secondsToSpeed(engine::HeadlessRunner& runner, vehicle::VehicleController& car, float speed,
                     float limit) {
    car.gasInput = 1.0f;
    car.brakeInput = 0.0f;
    float seconds = 0.0f;
    // A car already at the speed returns 0 without a step. Full gas is still applied on return.
    while (car.speed < speed) {
        if (seconds >= limit)
            return -1.0f;
        car.steerInput = laneChangeSteer(car, 0.0f);
        runner.step();
        seconds += runner.frameSeconds();
    }
    return seconds;
}

float laneChangeSteer(const vehicle::VehicleController& car, float targetX) {
    // Wanted sideways speed: as fast as the tyres can stop it again in time,
    // and gentle close to the lane's middle.
    constexpr float kStoppingAcceleration = 14.0f;  // m/s²
    constexpr float kNearGain = 8.0f;               // 1/s
    constexpr float kHeadingGain = 9.0f;            // 1/s
    // km/h to m/s, with a floor that keeps the divisions below finite at rest.
    const float forwardSpeed = std::max(std::fabs(car.speed) / 3.6f, 2.0f);
    const float error = targetX - car.transform().position().x;
    // Braking from v over distance d gives v = sqrt(2ad): 3.6 m away allows about 10 m/s. Below
    // about 0.44 m the linear term is smaller and takes over, so 0.1 m asks for 0.8 m/s.
    const float wantedSideways =
        std::copysign(std::min(std::sqrt(2.0f * kStoppingAcceleration * std::fabs(error)),
                               kNearGain * std::fabs(error)),
                      error);
    // The clamp limits the wanted heading to 30° off the road.
    const float wantedHeading = std::asin(std::clamp(wantedSideways / forwardSpeed, -0.5f, 0.5f));
    const float wantedYawRate = kHeadingGain * (wantedHeading - headingOf(car));
    // Bicycle model, yaw rate = speed * tan(angle) / wheelbase, solved for the wheel angle.
    const float wheelAngle = glm::degrees(std::atan(wantedYawRate * wheelBase(car) / forwardSpeed));
    const float limit = std::max(car.currentSteerLimit(), 0.01f);
    return std::clamp(wheelAngle / limit, -1.0f, 1.0f);
}

float cruiseGas(const vehicle::VehicleController& car, float speed) {
    // Gives 0.35 at the wanted speed, full gas from about 2.2 km/h below it and none from about
    // 1.2 km/h above; it never brakes.
    return std::clamp(0.35f + 0.3f * (speed - car.speed), 0.0f, 1.0f);
}

void cruise(engine::HeadlessRunner& runner, vehicle::VehicleController& car, float speed,
            float laneX, float seconds) {
    const int frames = static_cast<int>(seconds / runner.frameSeconds());
    // Only frames within 2 km/h count as held, and they need not be consecutive. The guard ends
    // the loop after 5000 steps, also when the speed was never held.
    for (int held = 0, guard = 0; held < frames && guard < 5000; ++guard) {
        car.gasInput = car.speed < speed - 2.0f ? 1.0f : cruiseGas(car, speed);
        car.steerInput = laneChangeSteer(car, laneX);
        runner.step();
        if (std::fabs(car.speed - speed) < 2.0f)
            ++held;
    }
}

LaneChange changeLane(engine::HeadlessRunner& runner, vehicle::VehicleController& car, float speed,
                      float limit) {
    LaneChange result;
    const float startX = car.transform().position().x;
    // Measured from where the car is now, so an offset left by earlier driving moves the target
    // too.
    const float target = startX + kLaneWidth;
    float seconds = 0.0f;
    float lastSideways = 0.0f;
    while (seconds < limit) {
        car.gasInput = cruiseGas(car, speed);
        car.steerInput = laneChangeSteer(car, target);
        runner.step();
        seconds += runner.frameSeconds();

        const float x = car.transform().position().x;
        const float sideways = car.rigidbody()->velocity().x;
        result.peakYawRate =
            std::max(result.peakYawRate, std::fabs(car.rigidbody()->angularVelocity().y));
        if (result.reached < 0.0f && x >= target - 0.05f)
            result.reached = seconds;
        if (result.reached >= 0.0f) {
            // Speeds inside the 0.05 m/s dead band neither count nor replace lastSideways. The run
            // 0.2, 0.03, -0.08 is therefore one reversal, while jitter around zero is none.
            if (std::fabs(sideways) > 0.05f && std::fabs(lastSideways) > 0.05f &&
                (sideways > 0.0f) != (lastSideways > 0.0f))
                ++result.lateralReversals;
            if (std::fabs(sideways) > 0.05f)
                lastSideways = sideways;
        }
        if (result.settled < 0.0f && std::fabs(x - target) < 0.15f && std::fabs(sideways) < 0.3f &&
            std::fabs(headingOf(car)) < 0.01f)
            result.settled = seconds;
        // One more second of driving lets a late swing still show in the reversals and the peak
        // yaw rate.
        if (result.settled >= 0.0f && seconds > result.settled + 1.0f)
            break;
    }
    return result;
}

}  // namespace vehicle_track
