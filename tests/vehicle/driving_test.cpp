// The car on the road: speed, governor, steering limit, control and brakes.

#include <algorithm>
#include <cmath>

#include "vehicle_fixture.h"

namespace vehicle_testing {
namespace {

using vehicle::VehicleController;
using vehicle::VehicleWheel;

// Drives a complete car in the simulated world and checks how it moves. The tests write the
// controller's public inputs, advance the runner, and then read the speed, the wheels and the body
// back. Inputs stay set until a test or the controller changes them, so a later phase of a test
// inherits the pedals and steering of the one before. Where a test needs a certain speed it calls
// the cruise helper first, then sets its own inputs.
class Driving : public VehicleFixture {
  protected:
    // Spawned by a member initialiser, which runs after the base fixture is built and before the
    // test body.
    VehicleController& car = vehicle_track::spawnStarterCar();
};

TEST_F(Driving, SpeedIsZeroAtRestAndFollowsTheForwardVelocity) {
    runSeconds(2.0f);
    EXPECT_NEAR(car.speed, 0.0f, 0.2f);
    EXPECT_NEAR(car.transform().position().y, 0.0f, 0.08f) << "the car rests about on its origin";
    for (const auto& wheel : car.wheels)
        EXPECT_TRUE(wheel->isGrounded());

    car.rigidbody()->setVelocity({0.0f, 0.0f, 20.0f});
    step();
    // Speed is the velocity along the car's nose, turned from m/s into km/h by 3.6. The 20 m/s set
    // above is 72 km/h, and 5 m/s backwards is -18, so the bounds of 60 and -15 leave room for
    // what one step takes off.
    EXPECT_NEAR(car.speed, glm::dot(car.rigidbody()->velocity(), car.transform().forward()) * 3.6f,
                0.01f);
    EXPECT_GT(car.speed, 60.0f);

    car.rigidbody()->setVelocity({0.0f, 0.0f, -5.0f});
    step();
    EXPECT_LT(car.speed, -15.0f) << "backwards reads negative";
}

TEST_F(Driving, FullThrottleReachesMaxSpeedAndHoldsIt) {
    car.maxSpeed = 150.0f;
    car.gasInput = 1.0f;
    ASSERT_TRUE(runner.runUntil([&] { return car.speed >= car.maxSpeed - 0.5f; }, 2000));
    float lowest = car.speed;
    float highest = car.speed;
    // Watches both extremes after the limit is reached, so a governor that swings around it fails
    // even if the last reading is good. The speed must stay between 148.5 and 151.
    for (int i = 0; i < 250; ++i) {
        step();
        lowest = std::min(lowest, car.speed);
        highest = std::max(highest, car.speed);
    }
    EXPECT_GT(lowest, car.maxSpeed - 1.5f);
    EXPECT_LT(highest, car.maxSpeed + 1.0f);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 0.5f) << "straight on without steering";

    car.boostInput = 2.0f;
    EXPECT_TRUE(runner.runUntil([&] { return car.speed > car.maxSpeed + 10.0f; }, 1000))
        << "boost raises the limit";
}

TEST_F(Driving, SteeringLimitFallsWithSpeed) {
    runSeconds(1.0f);
    car.steerInput = 1.0f;
    step();
    const VehicleWheel& front = *car.wheels[0];
    const VehicleWheel& rear = *car.wheels[2];
    ASSERT_TRUE(front.steered);
    EXPECT_NEAR(front.steerAngle, car.steerAngle, 0.2f) << "standing: the full angle";
    EXPECT_EQ(rear.steerAngle, 0.0f);

    // Straightens the wheels first, so the full lock from the standing check does not carry into
    // the run-up.
    car.steerInput = 0.0f;
    vehicle_track::cruise(runner, car, 60.0f, 0.0f, 1.0f);
    car.steerInput = -0.5f;
    step();
    const float midLimit = car.currentSteerLimit();
    EXPECT_LT(midLimit, car.steerAngle);
    EXPECT_GT(midLimit, car.highSpeedSteerAngle);
    // Half input to the left gives minus half the limit at this speed. The tolerance is there
    // because the limit moves with the speed, which changes during the step.
    EXPECT_NEAR(front.steerAngle, -0.5f * midLimit, 0.3f);

    vehicle_track::cruise(runner, car, 130.0f, 0.0f, 1.0f);
    car.steerInput = 1.0f;
    step();
    // At 130 km/h the limit has reached its lowest value, so an exact match is possible.
    EXPECT_FLOAT_EQ(car.currentSteerLimit(), car.highSpeedSteerAngle);
    EXPECT_FLOAT_EQ(front.steerAngle, car.highSpeedSteerAngle);
}

TEST_F(Driving, WithoutControlNoInputReachesTheWheels) {
    vehicle_track::cruise(runner, car, 60.0f, 0.0f, 1.0f);
    const float before = car.speed;
    // Control goes before the inputs are set, so the controller has to overwrite them itself:
    // pedals and steering to 0, boost to its neutral 1, handbrake fully on.
    car.canControl = false;
    car.gasInput = 1.0f;
    car.steerInput = 1.0f;
    car.boostInput = 2.0f;
    step(2);
    EXPECT_EQ(car.gasInput, 0.0f);
    EXPECT_EQ(car.brakeInput, 0.0f);
    EXPECT_EQ(car.steerInput, 0.0f);
    EXPECT_EQ(car.handbrakeInput, 1.0f);
    EXPECT_EQ(car.boostInput, 1.0f);
    for (const auto& wheel : car.wheels) {
        // Not exactly zero, because a closed throttle lets the engine hold the wheels back with
        // negative torque.
        EXPECT_LE(wheel->motorTorque, 0.0f) << wheel->name();
        EXPECT_EQ(wheel->steerAngle, 0.0f) << wheel->name();
    }
    runSeconds(1.0f);
    EXPECT_LT(car.speed, before - 10.0f) << "the handbrake holds it back";
}

TEST_F(Driving, BrakesStopTheCarThenReverseEngages) {
    vehicle_track::cruise(runner, car, 80.0f, 0.0f, 1.0f);
    const float startZ = car.transform().position().z;
    car.gasInput = 0.0f;
    car.brakeInput = 1.0f;
    step();
    EXPECT_TRUE(car.braking());
    ASSERT_TRUE(runner.runUntil([&] { return car.speed < 0.5f; }, 500));
    // 80 km/h is 22.2 m/s, so stopping in 40 m takes about 6.2 m/s² on average.
    EXPECT_LT(car.transform().position().z - startZ, 40.0f) << "stops from 80 km/h within 40 m";

    // The brake is still at 1 from the stop; nothing else asks for reverse.
    ASSERT_TRUE(runner.runUntil([&] { return car.speed < -5.0f; }, 500))
        << "held at a standstill, the brake drives backwards";
    EXPECT_TRUE(car.reversing());
    EXPECT_EQ(car.currentGear, 0);

    car.brakeInput = 0.0f;
    car.gasInput = 1.0f;
    ASSERT_TRUE(runner.runUntil([&] { return car.speed > 5.0f; }, 500));
    EXPECT_FALSE(car.reversing());
}

TEST_F(Driving, RunsStraightAndLevelAt250) {
    // Lifts the governor above the test speed, or it would cut the engine before 250.
    car.maxSpeed = 260.0f;
    vehicle_track::cruise(runner, car, 250.0f, 0.0f, 1.0f);
    car.steerInput = 0.0f;
    const engine::Vec3 start = car.transform().position();
    for (int i = 0; i < 250; ++i) {
        // The gas is worked out afresh each step from the current speed, because a fixed throttle
        // would let the speed drift.
        car.gasInput = vehicle_track::cruiseGas(car, 250.0f);
        step();
        for (const auto& wheel : car.wheels)
            ASSERT_TRUE(wheel->isGrounded()) << wheel->name() << " lifted at step " << i;
        // An up vector with y at 0.999 is a tilt of about 2.6 degrees.
        ASSERT_GT(car.transform().up().y, 0.999f) << "rolled or pitched at step " << i;
    }
    EXPECT_NEAR(car.speed, 250.0f, 3.0f);
    EXPECT_NEAR(car.transform().position().x, start.x, 0.1f);
    EXPECT_LT(std::fabs(car.rigidbody()->angularVelocity().y), 0.01f);
}

TEST_F(Driving, ChangesLanesQuicklyWithoutWeaving) {
    car.maxSpeed = 260.0f;
    for (float speed : {100.0f, 150.0f, 250.0f}) {
        // From the lane on the left to the middle one.
        vehicle_track::cruise(runner, car, speed, -vehicle_track::kLaneWidth, 2.0f);
        const auto change = vehicle_track::changeLane(runner, car, speed);
        EXPECT_GT(change.reached, 0.0f) << speed << " km/h";
        // Checked above zero as well as below 1.5, so a run without a positive settling time
        // cannot pass on the upper bound alone.
        EXPECT_GT(change.settled, 0.0f) << speed << " km/h";
        EXPECT_LT(change.settled, 1.5f) << speed << " km/h: settles in the new lane";
        EXPECT_LE(change.lateralReversals, 2) << speed << " km/h: no weaving";
    }
}

}  // namespace
}  // namespace vehicle_testing
