// The highway rules of the player's car: the automatic throttle, the brake
// gate, the road check, the steering aid and the run's events.

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/driving/highway_vehicle_controller.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "platform/engine/audio/clip_synth.h"
#include "saved_state/saved_game.h"
#include "support/engine_fixture.h"
#include "track/test_track.h"

namespace {

using gameplay::HighwayVehicleController;
using gameplay::VX_GamePlayHandler;

// Measured from the centre line to either edge, so the edges lie at x = 7 and x = -7. The ground
// the fixture builds is wider, which leaves something to stand on past the edge.
constexpr float kRoadWidth = 7.0f;

// Opens the steering step to the test.
class ProbedCar : public engine::Behaviour<ProbedCar, HighwayVehicleController> {
  public:
    using HighwayVehicleController::steerWheel;
};

// Forward is +z, so a positive angle swings the nose towards +x, the car's right.
engine::Quat facingRightBy(float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0));
}

class HighwayRules : public testing_support::EngineFixture {
  protected:
    // The settings are shared by the whole process, so they are reset before each test and again
    // after it. Under the Custom type the tests write the car's inputs themselves, and stepping
    // leaves them in place: the braking test sets brakeInput once for 400 steps.
    HighwayRules() {
        vehicle::VehicleSettings::instance() = {};
        vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Custom;
        runner.setFrameSeconds(engine::Clock::kFixedStep);
        vehicle_track::buildFlatRoad(3000.0f, 30.0f);
    }
    ~HighwayRules() override { vehicle::VehicleSettings::instance() = {}; }

    ProbedCar& spawn(bool withRoad = true, engine::Vec3 at = engine::Vec3(0.0f)) {
        // The road is made before the car and never handed to it; the car fills in roadPooling by
        // itself.
        if (withRoad)
            make("Road Pool").addComponent<gameplay::VX_RoadPooling>().roadWidth = kRoadWidth;
        auto& object = make("Player Car");
        object.transform().setPosition(at);
        auto& car = vehicle::assembleCar<ProbedCar>(object);
        step(50);  // settled on its springs
        return car;
    }
    // Moving straight along +z at `kmh`, at `at`.
    void drive(ProbedCar& car, float kmh, engine::Vec3 at, float yawDegrees = 0.0f) {
        // The pose goes first, because the velocity follows the new forward direction. 100 km/h
        // becomes about 27.8 m/s, and clearing the spin keeps one case from leaking into the next.
        car.transform().setPositionAndRotation(at, facingRightBy(yawDegrees));
        car.rigidbody()->setVelocity(car.transform().forward() * (kmh / 3.6f));
        car.rigidbody()->setAngularVelocity(engine::Vec3(0.0f));
    }
};

// Between the two limits the throttle falls in a straight line. The 0.6 at 16 km/h fits a minimum
// speed of 20: full up to 13.3, then (20 - 16) / (20 - 13.3) = 0.6. That case has a tolerance
// because the speed can shift a little during the step.
TEST_F(HighwayRules, AutomaticThrottleIsFullUpToTwoThirdsOfTheMinimumAndNoneFromIt) {
    ProbedCar& car = spawn();
    struct Case {
        float kmh, minGas, tolerance;
    };
    for (const Case& c : {Case{0.0f, 1.0f, 0.0f}, Case{12.0f, 1.0f, 0.0f}, Case{16.0f, 0.6f, 0.05f},
                          Case{25.0f, 0.0f, 0.0f}}) {
        drive(car, c.kmh, {0.0f, 0.4f, 100.0f});
        step();
        EXPECT_NEAR(car.minGasInput, c.minGas, c.tolerance) << c.kmh << " km/h";
    }
    car.engineRunning = false;
    step();
    EXPECT_EQ(car.minGasInput, 0.0f) << "no automatic throttle with the engine off";

    car.engineRunning = true;
    // At 12 km/h the stored throttle is 1. At 40 it would become 0 if it were worked out again, so
    // finding 1 after control is taken away shows the old value was kept.
    drive(car, 12.0f, {0.0f, 0.4f, 100.0f});
    step();
    car.canControl = false;
    drive(car, 40.0f, {0.0f, 0.4f, 100.0f});
    step();
    EXPECT_EQ(car.minGasInput, 1.0f) << "kept while the car is not under control";
}

TEST_F(HighwayRules, BrakesWorkOnlyFromTheMinimumSpeedSoHardBrakingEndsNearIt) {
    ProbedCar& car = spawn();
    drive(car, 100.0f, {0.0f, 0.4f, 100.0f});
    car.brakeInput = 1.0f;
    step();
    EXPECT_GT(car.wheels[0]->brakeTorque, 0.0f);
    float lowest = car.speed;
    // The torque is compared with the speed seen before the step, not after it; in the step that
    // crosses the minimum the two fall on different sides, and the brakes may still act once.
    for (int i = 0; i < 400; ++i) {
        const float seen = car.speed;  // what the next physics step brakes by
        step();
        lowest = std::min(lowest, car.speed);
        if (seen < car.minimumSpeed) {
            EXPECT_EQ(car.wheels[0]->brakeTorque, 0.0f) << seen;
        }
    }
    EXPECT_GT(lowest, car.minimumSpeed - 3.0f) << "about the minimum speed at the least";
    EXPECT_LT(lowest, car.minimumSpeed + 1.0f) << "the brakes did work above it";
}

// Each case trips one limit and keeps clear of the others: too slow but on the road, too far
// sideways, or too low. Whichever it is, the car lands on the centre line, 2 up and 10 further
// along, facing straight ahead at 10 m/s. That is 36 km/h, well above the speed that triggered the
// first case.
TEST_F(HighwayRules, AStalledOrStrayingCarIsPutBackOnTheRoadAhead) {
    ProbedCar& car = spawn();
    struct Case {
        const char* what;
        float kmh;
        engine::Vec3 at;
    };
    for (const Case& c : {Case{"slowed by a wall", 9.9f, {2.0f, 0.4f, 300.0f}},
                          Case{"off to the right at speed", 120.0f, {10.5f, 0.4f, 500.0f}},
                          Case{"fallen below the road", 120.0f, {0.0f, -10.5f, 700.0f}}}) {
        // The 20 degree yaw and the spin set next are there to be undone; without them the
        // rotation and spin checks below would pass even if nothing were reset.
        drive(car, c.kmh, c.at, 20.0f);
        car.rigidbody()->setAngularVelocity({0.0f, 1.0f, 0.0f});
        // Calling update directly leaves physics out, so the position and velocity can be compared
        // exactly.
        car.update();  // the frame's rules, on the pose just set
        EXPECT_EQ(car.transform().position(), engine::Vec3(0.0f, 2.0f, c.at.z + 10.0f)) << c.what;
        EXPECT_LT(glm::angle(car.transform().rotation()), 1e-4f) << c.what;
        EXPECT_EQ(car.rigidbody()->velocity(), engine::Vec3(0.0f, 0.0f, 10.0f)) << c.what;
        EXPECT_EQ(car.rigidbody()->angularVelocity(), engine::Vec3(0.0f)) << c.what;
    }

    // 9 km/h is slow enough to trigger the reset, so only the kinematic body holds it back.
    drive(car, 9.0f, {0.0f, 0.4f, 900.0f});
    car.rigidbody()->setKinematic(true);
    car.update();
    EXPECT_EQ(car.transform().position().z, 900.0f) << "a crashed (kinematic) car stays put";
}

// The test above has no run handler in its scene and the checks work there. Once a handler exists,
// they wait for its gameStarted; without a road they never act, even in a started run.
TEST_F(HighwayRules, NoRoadChecksBeforeTheRunStartsNorWithoutARoad) {
    ProbedCar& car = spawn();
    auto& run = make("Gameplay Controller").addComponent<VX_GamePlayHandler>();
    drive(car, 5.0f, {0.0f, 0.4f, 100.0f});
    car.update();
    EXPECT_EQ(car.transform().position().z, 100.0f) << "the countdown is still on";
    run.gameStarted = true;
    car.update();
    EXPECT_EQ(car.transform().position().z, 110.0f);

    car.roadPooling = nullptr;
    drive(car, 5.0f, {0.0f, 0.4f, 100.0f});
    car.update();
    EXPECT_EQ(car.transform().position().z, 100.0f);
}

TEST_F(HighwayRules, HeadingCorrectionTurnsTheCarBackTowardsTheRoad) {
    struct Case {
        float yaw, correction;
    };
    // The correction is the yaw divided by 30 degrees with the sign turned round, held within -1
    // to 1: 15 degrees right gives -0.5, and anything from 30 on gives the full -1.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{15.0f, -0.5f}, Case{-15.0f, 0.5f},
                          Case{30.0f, -1.0f}, Case{60.0f, -1.0f}, Case{-90.0f, 1.0f}}) {
        EXPECT_NEAR(HighwayVehicleController::headingCorrection(facingRightBy(c.yaw)), c.correction,
                    1e-4f)
            << c.yaw;
    }
    // Pitch and roll on the springs do not steer.
    const engine::Quat pitched = glm::angleAxis(glm::radians(2.0f), engine::Vec3(1, 0, 0));
    EXPECT_NEAR(HighwayVehicleController::headingCorrection(pitched), 0.0f, 1e-4f);

    ProbedCar& car = spawn();
    drive(car, 0.0f, {0.0f, 0.4f, 100.0f}, 15.0f);
    vehicle::VehicleWheel& wheel = *car.wheels[0];
    car.steerInput = 0.0f;
    EXPECT_NEAR(car.steerWheel(wheel, 0.0f), -15.0f, 1e-3f) << "−0.5 of 30 degrees";
    // The two parts add up: the correction's share of 30 degrees, and the player's input times the
    // current steering limit, here a quarter of it.
    car.steerInput = 0.25f;
    EXPECT_NEAR(car.steerWheel(wheel, 0.0f), -15.0f + 0.25f * car.currentSteerLimit(), 1e-3f)
        << "plus the player's steering";
}

TEST_F(HighwayRules, BeyondTheRoadEdgeOnlySteeringBackWorks) {
    ProbedCar& car = spawn();
    // With the heading correction off, the angles below come from the player's input alone.
    car.useHelpersForHighway = false;
    vehicle::VehicleWheel& wheel = *car.wheels[0];
    const float limit = car.currentSteerLimit();
    struct Case {
        float x, steer, angle;
    };
    // At x = 7.5 steering right would lead further out and gives 0, while steering left keeps its
    // full angle; the left edge mirrors this.
    for (const Case& c :
         {Case{0.0f, 1.0f, limit}, Case{0.0f, -1.0f, -limit}, Case{kRoadWidth + 0.5f, 1.0f, 0.0f},
          Case{kRoadWidth + 0.5f, -1.0f, -limit}, Case{-kRoadWidth - 0.5f, -1.0f, 0.0f},
          Case{-kRoadWidth - 0.5f, 1.0f, limit}}) {
        drive(car, 0.0f, {c.x, 0.4f, 100.0f});
        car.steerInput = c.steer;
        EXPECT_NEAR(car.steerWheel(wheel, 0.0f), c.angle, 1e-4f) << c.x << " / " << c.steer;
    }
    drive(car, 0.0f, {kRoadWidth, 0.4f, 100.0f});
    // Exactly on the edge the car counts as neither inside nor beyond, so the wheel's present
    // angle is returned. 3.5 is an arbitrary mark that no steering rule here would produce.
    wheel.steerAngle = 3.5f;
    EXPECT_EQ(car.steerWheel(wheel, 0.0f), 3.5f) << "on the edge line: left as it was";

    car.roadPooling = nullptr;
    // The steering input is still 1 from the last case, yet the angle passed in comes back
    // unchanged.
    EXPECT_EQ(car.steerWheel(wheel, 7.0f), 7.0f) << "plain steering without a road";
}

TEST_F(HighwayRules, SteeringPullsSidewaysTowardsFiveMetresASecondAndLettingGoDamps) {
    ProbedCar& car = spawn();
    vehicle::VehicleWheel& wheel = *car.wheels[0];
    // The cases below place the car without stepping, so they work with the wheel contact
    // established while it settled.
    ASSERT_TRUE(wheel.isGrounded());
    const float dt = engine::Clock::kFixedStep;
    struct Case {
        float x, steer, sidewaysBefore, sidewaysAfter;
    };
    // Each call closes a dt / 10 share of the gap to 5 m/s. With a step of 0.02 s, for example, a
    // sideways speed of 1 would become 1.008.
    const float towardsFull = 1.0f + (5.0f - 1.0f) * dt / 10.0f;
    // The first two cases pull towards +5 and -5 by the steering's side. A light 0.2 counts as
    // letting go and damps the speed by half of dt. Beyond the edge the light case changes
    // nothing, and steering outward pulls towards 0 instead of 5.
    for (const Case& c : {Case{0.0f, 1.0f, 1.0f, towardsFull},
                          Case{0.0f, -1.0f, 1.0f, 1.0f + (-5.0f - 1.0f) * dt / 10.0f},
                          Case{0.0f, 0.2f, 2.0f, 2.0f * (1.0f - dt * 0.5f)},
                          Case{kRoadWidth + 1.0f, 0.2f, 2.0f, 2.0f},
                          Case{kRoadWidth + 1.0f, 1.0f, 1.0f, 1.0f - 1.0f * dt / 10.0f}}) {
        drive(car, 0.0f, {c.x, 0.4f, 100.0f});
        // Replaces the velocity that drive just set, leaving purely sideways motion.
        car.rigidbody()->setVelocity({c.sidewaysBefore, 0.0f, 0.0f});
        car.steerInput = c.steer;
        car.steerWheel(wheel, 0.0f);
        EXPECT_NEAR(car.rigidbody()->velocity().x, c.sidewaysAfter, 1e-5f)
            << c.x << " / " << c.steer;
    }

    // The heading is pulled back the faster the car goes.
    drive(car, 100.0f, {0.0f, 0.4f, 100.0f}, 15.0f);
    // Set by hand because no step has run since the car was placed, and the pull scales with this
    // field. At 15 degrees the correction is -0.5, and a speed of 100 makes the scale exactly 1,
    // so the turn rate changes by -0.5 times dt.
    car.speed = 100.0f;
    car.steerInput = 0.0f;
    car.steerWheel(wheel, 0.0f);
    EXPECT_NEAR(car.rigidbody()->angularVelocity().y, -0.5f * dt * 100.0f / 100.0f, 1e-5f);
}

TEST_F(HighwayRules, FollowsTheRunsPlayerEventsWhileEnabled) {
    ProbedCar& car = spawn();
    car.engineRunning = false;
    VX_GamePlayHandler::OnPlayerSpawned.raise(car.sceneObject());
    // The start takes engineStartSeconds, so the engine is checked a little after that time has
    // passed.
    runFor(car.engineStartSeconds + 0.1f);
    EXPECT_TRUE(car.engineRunning) << "spawning starts the engine";

    // Subscribers run inside raise, so canControl can be checked at once; only the handbrake needs
    // a step to follow.
    VX_GamePlayHandler::OnPlayerDisabled.raise();
    EXPECT_FALSE(car.canControl);
    step();
    EXPECT_EQ(car.handbrakeInput, 1.0f) << "rolls with the handbrake on";
    VX_GamePlayHandler::OnPlayerEnabled.raise();
    EXPECT_TRUE(car.canControl);
    VX_GamePlayHandler::OnPlayerCrashed.raise();
    EXPECT_FALSE(car.canControl);
    EXPECT_FALSE(car.engineRunning);

    // The crash left canControl false, so a car still listening would be caught by the next event
    // turning it true.
    car.setEnabled(false);
    VX_GamePlayHandler::OnPlayerEnabled.raise();
    EXPECT_FALSE(car.canControl) << "a disabled car has left the events";
}

TEST_F(HighwayRules, ControlTypeSwitchesTiltSteeringForTheOnScreenControls) {
    ProbedCar& car = spawn();
    auto& settings = vehicle::VehicleSettings::instance();
    auto saved = saved_state::SavedGame::current();
    settings.controllerType = vehicle::ControllerType::Mobile;
    // A stored 0 turns tilt steering off and the others turn it on. The order matters: ending on 2
    // leaves it on, so the keyboard part below can store 0 and show that the setting no longer
    // follows.
    for (int stored : {1, 0, 2}) {
        saved.setControllerType(stored);
        car.GetControllerType();
        EXPECT_EQ(settings.useAccelerometerForSteering, stored != 0) << stored;
    }
    settings.controllerType = vehicle::ControllerType::Keyboard;
    saved.setControllerType(0);
    car.GetControllerType();
    EXPECT_TRUE(settings.useAccelerometerForSteering) << "only the mobile type reads it";
}

TEST_F(HighwayRules, AnAttachedSirenIsTheHorn) {
    const auto& settings = gameplay::VX_CorvaneProperties::Instance();
    auto siren = engine::synth::toClip(settings.sirenAudioClip.name(), {});
    // The car is given no siren clip; it finds one among the assets by the name in the settings,
    // so the clip must be registered under that name.
    engine::assets<engine::AudioClip>().add(settings.sirenAudioClip.name(), siren);
    auto horn = engine::synth::toClip("Test Horn", {});
    saved_state::SavedGame::current().car("Sirened").setSirenAttached(true);
    // The object's name is the key of the car's saved entry, so only the first one has a siren
    // attached. Both get the same horn clip, which the siren must override.
    for (const char* name : {"Sirened", "Plain"}) {
        auto& object = make(name);
        auto& car = vehicle::assembleCar<HighwayVehicleController>(object);
        car.hornClip = horn;
        step();
        EXPECT_EQ(car.hornSource()->clip, std::string(name) == "Sirened" ? siren : horn) << name;
    }
}

}  // namespace
