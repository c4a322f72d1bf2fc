// The hook points a game's driving rules use, the engine-start routine and
// copies of a car.

#include <cmath>

#include "vehicle_fixture.h"

namespace vehicle_testing {
namespace {

using vehicle::VehicleController;
using vehicle::VehicleWheel;

// Rules a game might add, recording what the controller asked.
class RuledCar : public engine::Behaviour<RuledCar, VehicleController> {
  public:
    // The counters change only inside the hooks below, so a test can match them against the steps
    // and calls it made.
    int enabledCount = 0;
    int disabledCount = 0;
    int controlTypeReads = 0;
    int frames = 0;
    // Turns the gate's answer to zero for every wheel while the brake input stays as it is.
    bool brakesGated = false;
    float extraSteer = 0.0f;
    // Null means no siren, and the horn rule falls back to the car's own clip.
    std::shared_ptr<engine::AudioClip> siren;

  protected:
    void rulesEnabled() override { ++enabledCount; }
    void rulesDisabled() override { ++disabledCount; }
    void readControllerType() override { ++controlTypeReads; }
    void frameRules() override { ++frames; }
    // The controller passes the torque it planned and applies what comes back, so returning it
    // unchanged leaves the brakes as they were.
    float gateBrakeTorque(const VehicleWheel&, float torque) override {
        return brakesGated ? 0.0f : torque;
    }
    float steerWheel(VehicleWheel&, float plainAngle) override { return plainAngle + extraSteer; }
    std::shared_ptr<engine::AudioClip> chooseHornClip() override {
        return siren ? siren : hornClip;
    }
};

class Hooks : public VehicleFixture {
  protected:
    RuledCar& spawn() {
        // Has to be set before the car's first step, when the control type is read. With Custom,
        // the inputs the tests write into the car's fields stay in force.
        vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Custom;
        auto& object = make("Ruled Car");
        return vehicle::assembleCar<RuledCar>(object);
    }
};

TEST_F(Hooks, LifecycleHooksFollowEnableDisableAndStart) {
    RuledCar& car = spawn();
    // Enabling happens during assembly, before any step has run; the control type waits for the
    // first step.
    EXPECT_EQ(car.enabledCount, 1);
    EXPECT_EQ(car.controlTypeReads, 0) << "the control type is read when the car starts";
    step(3);
    EXPECT_EQ(car.controlTypeReads, 1);
    EXPECT_EQ(car.frames, 3);
    car.getControllerType();
    EXPECT_EQ(car.controlTypeReads, 2);

    car.setEnabled(false);
    EXPECT_EQ(car.disabledCount, 1);
    step();
    EXPECT_EQ(car.frames, 3) << "no rules while disabled";
    // The object was active all along, since only the component was switched off. The count of 2
    // below shows that this call adds no second enable.
    car.sceneObject().setActive(true);
    car.setEnabled(true);
    EXPECT_EQ(car.enabledCount, 2);
    // Switching off the whole object reaches the same hook as disabling the component.
    car.sceneObject().setActive(false);
    EXPECT_EQ(car.disabledCount, 2);
}

TEST_F(Hooks, BrakeGateDecidesTheTorqueEachWheelGets) {
    RuledCar& car = spawn();
    vehicle_track::cruise(runner, car, 60.0f, 0.0f, 1.0f);
    car.gasInput = 0.0f;
    car.brakeInput = 1.0f;
    step();
    // Shows that the brakes work before the gate closes, so the zero torque later can only come
    // from the rule.
    EXPECT_FLOAT_EQ(car.wheels[0]->brakeTorque, car.brakeTorque);

    car.brakesGated = true;
    const float before = car.speed;
    runSeconds(1.0f);
    for (const auto& wheel : car.wheels)
        EXPECT_EQ(wheel->brakeTorque, 0.0f);
    EXPECT_GT(car.speed, before - 8.0f) << "only the air and the tyres' rolling slow it";
}

TEST_F(Hooks, SteeringRuleSetsTheSteeredWheelsAngle) {
    RuledCar& car = spawn();
    vehicle_track::cruise(runner, car, 50.0f, 0.0f, 1.0f);
    // With no steering input the plain angle is 0, so the wheels should stand at exactly the added
    // 3 degrees.
    car.steerInput = 0.0f;
    car.extraSteer = 3.0f;
    runSeconds(1.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 3.0f);
    EXPECT_FLOAT_EQ(car.wheels[1]->steerAngle, 3.0f);
    EXPECT_EQ(car.wheels[2]->steerAngle, 0.0f) << "rear wheels are not steered";
    EXPECT_GT(car.transform().forward().x, 0.05f) << "the car turned right";
}

TEST_F(Hooks, HornClipComesFromTheRule) {
    RuledCar& car = spawn();
    car.hornClip = engine::synth::toClip("horn", engine::synth::sine(400.0f, 0.5f));
    // Both clips are present, so the check below shows that the rule's choice wins over hornClip.
    car.siren = engine::synth::toClip("siren", engine::synth::sweep(600.0f, 900.0f, 1.0f));
    step();
    ASSERT_NE(car.hornSource(), nullptr);
    EXPECT_EQ(car.hornSource()->clip, car.siren);
}

TEST_F(Hooks, MinimumThrottleAddsToTheGasUpToFull) {
    auto& car = vehicle_track::spawnStarterCar();
    car.minGasInput = 0.6f;
    EXPECT_FLOAT_EQ(car.appliedThrottle(), 0.6f);
    car.gasInput = 0.7f;
    // 0.7 gas plus the 0.6 minimum would be 1.3, which is cut to 1. The value is computed when
    // asked for, with no step in between.
    EXPECT_FLOAT_EQ(car.appliedThrottle(), 1.0f);
    // Releases the gas again, so only the minimum is left to move the car.
    car.gasInput = 0.0f;
    runSeconds(2.0f);
    EXPECT_GT(car.speed, 20.0f) << "the added throttle drives the car";
}

TEST_F(Hooks, StartEngineRoutineRunsTheEngineAfterItsDelay) {
    auto& car = vehicle_track::spawnStarterCar();
    car.engineRunning = false;
    car.gasInput = 1.0f;
    runSeconds(1.0f);
    EXPECT_NEAR(car.speed, 0.0f, 0.5f) << "no drive with the engine off";
    EXPECT_LT(car.engineRpm, 1.0f);

    // The routine is started by name and waits before it sets engineRunning, so the flag is still
    // false right after this call. The gas is still fully open, and the car pulls away once the
    // engine runs.
    car.startRoutine("StartEngine");
    EXPECT_FALSE(car.engineRunning);
    runner.runUntil([&] { return car.engineRunning; }, 200);
    EXPECT_TRUE(car.engineRunning);
    runSeconds(1.0f);
    EXPECT_GT(car.speed, 10.0f);
    EXPECT_GT(car.engineRpm, car.engineSettings.idleRpm);
}

TEST_F(Hooks, CopyOfALiveCarDrivesOnItsOwnWheels) {
    auto& car = vehicle_track::spawnStarterCar();
    // Lets the original start and make its sound objects, so that the copy is taken from a car
    // already in use.
    step();
    auto& copyObject = engine.instantiate(car.sceneObject(), engine::Vec3(5.0f, 0.0f, 0.0f),
                                          engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* copy = copyObject.getComponent<VehicleController>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->wheels.size(), 4u);
    // References inside the copied car must point at the copy's own wheels. If they still pointed
    // at the original's, gas on the copy would drive the wrong car.
    for (const auto& wheel : copy->wheels)
        EXPECT_TRUE(wheel->transform().isChildOf(copyObject.transform()));
    ASSERT_EQ(copy->wheelModels.size(), 4u);
    EXPECT_TRUE(copy->wheelModels[0]->transform().isChildOf(copyObject.transform()));

    copy->gasInput = 1.0f;
    runSeconds(2.0f);
    EXPECT_GT(copy->speed, 30.0f);
    // The original has had no gas, so any movement here would mean the two share wheels or inputs.
    EXPECT_NEAR(car.speed, 0.0f, 0.5f);
    ASSERT_NE(copy->hornSource(), nullptr);
    EXPECT_NE(copy->hornSource(), car.hornSource());
    EXPECT_EQ(copy->hornSource()->sceneObject().parent(), &copyObject);
    // The horn source came along as a copied child; making another at start would give two.
    EXPECT_EQ(copyObject.getComponentsInChildren<engine::AudioSource>().size(), 1u)
        << "the copy reuses the sound objects it brought along";
}

}  // namespace
}  // namespace vehicle_testing
