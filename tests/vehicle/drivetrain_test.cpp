// Engine, gearbox and steering limit on their own.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/vehicle.h"

namespace {

using namespace vehicle;

// Drives the drivetrain pieces by hand, with no car, road or engine loop: each test builds its own
// object, feeds it made-up speeds, wheel revolutions and inputs, and checks the number that comes
// back. Curves and steering limits are plain functions of their arguments. Gearbox and drivetrain
// keep state between updates, so those tests depend on the order of their calls and use 0.02 s
// steps. The expected values come from the objects' own settings where possible, so that retuning
// a default does not break them.
TEST(TorqueCurve, InterpolatesBetweenPointsAndHoldsTheEnds) {
    TorqueCurve curve({{1000.0f, 200.0f}, {3000.0f, 400.0f}, {6000.0f, 300.0f}});
    struct Case {
        float rpm, torque;
    };
    // 2000 rpm is halfway from 1000 to 3000, so the torque is halfway from 200 to 400, which is
    // 300. Below the first point and above the last one the end torque holds instead of being
    // extrapolated.
    for (const Case& c : {Case{0.0f, 200.0f}, Case{1000.0f, 200.0f}, Case{2000.0f, 300.0f},
                          Case{3000.0f, 400.0f}, Case{4500.0f, 350.0f}, Case{9000.0f, 300.0f}})
        EXPECT_FLOAT_EQ(curve.torqueAt(c.rpm), c.torque) << "at " << c.rpm << " rpm";
    EXPECT_FLOAT_EQ(curve.peakTorque(), 400.0f);
}

TEST(TorqueCurve, RejectsBadPoints) {
    EXPECT_THROW(TorqueCurve(std::vector<TorquePoint>{}), std::invalid_argument);
    // Two points at the same rpm leave no width to interpolate across.
    EXPECT_THROW(TorqueCurve({{2000.0f, 100.0f}, {2000.0f, 120.0f}}), std::invalid_argument);
    EXPECT_THROW(TorqueCurve({{1000.0f, -1.0f}}), std::invalid_argument);
}

TEST(Gearbox, ShiftsUpWithRevolutionsAndDownWhenTheyFall) {
    Gearbox box;
    const auto& s = box.settings();
    // Inverts engine rpm = wheel rpm * gear ratio * final drive, so a test can name the engine
    // speed it wants in a given gear. The gear passed in must be the one the box is in, or the
    // engine speed comes out different.
    auto wheelRpmFor = [&](float engineRpm, int gear) {
        return engineRpm / (s.ratios[gear] * s.finalDrive);
    };
    box.update({50.0f, wheelRpmFor(s.upshiftRpm + 100.0f, 0), 1.0f, 0.0f}, 0.02f);
    EXPECT_EQ(box.gear(), 1);
    EXPECT_TRUE(box.shifting());
    // No further change while the shift lasts.
    box.update({60.0f, wheelRpmFor(s.upshiftRpm + 100.0f, 1), 1.0f, 0.0f}, 0.02f);
    EXPECT_EQ(box.gear(), 1);
    // Twenty steps are 0.4 s, enough for the shift to end. Without them the gear would hold only
    // because a shift is in progress, and the downshift below would be ignored.
    for (int i = 0; i < 20; ++i)
        box.update({60.0f, wheelRpmFor(4500.0f, 1), 1.0f, 0.0f}, 0.02f);
    EXPECT_EQ(box.gear(), 1) << "between the shift points the gear holds";
    box.update({30.0f, wheelRpmFor(s.downshiftRpm - 100.0f, 1), 0.0f, 0.0f}, 0.02f);
    EXPECT_EQ(box.gear(), 0);
}

TEST(Gearbox, BrakingAtAStandstillEngagesReverseAndThrottleLeavesIt) {
    Gearbox box;
    box.update({20.0f, 100.0f, 0.0f, 1.0f}, 0.02f);
    EXPECT_FALSE(box.reversing()) << "braking while moving is just braking";
    box.update({1.0f, 5.0f, 0.0f, 1.0f}, 0.02f);
    EXPECT_TRUE(box.reversing());
    // Reverse is a negative ratio on gear index 0, so the gear number alone cannot tell it from
    // first.
    EXPECT_LT(box.totalRatio(), 0.0f);
    EXPECT_EQ(box.gear(), 0);
    box.update({-1.0f, -5.0f, 1.0f, 0.0f}, 0.02f);
    EXPECT_FALSE(box.reversing());
    EXPECT_GT(box.totalRatio(), 0.0f);
}

TEST(Gearbox, RejectsSettingsThatWouldHunt) {
    GearboxSettings none;
    none.ratios.clear();
    EXPECT_THROW(Gearbox{none}, std::invalid_argument);
    GearboxSettings hunting;
    // Falling to 3200 in second would mean 9600 in first, above the upshift point, so the box
    // would go straight back up.
    hunting.ratios = {3.0f, 1.0f};  // an upshift at 6500 lands at 2167, below 3200
    EXPECT_THROW(Gearbox{hunting}, std::invalid_argument);
    GearboxSettings negative;
    negative.ratios = {3.0f, -2.0f};
    EXPECT_THROW(Gearbox{negative}, std::invalid_argument);
}

class DrivetrainTest : public ::testing::Test {
  protected:
    // Runs the revolutions up at a steady road speed and returns the torque.
    // The wheel rpm keeps the engine at about 3500 in first gear, whatever
    // the speed: only the governor looks at the speed.
    float torqueAt(float speed, float throttle, float boost = 1.0f, bool running = true) {
        float torque = 0.0f;
        // Two seconds of updates let the revolutions settle; only the last torque is returned. The
        // drivetrain is the fixture's, so a second call in the same test starts from the
        // revolutions the first one left.
        for (int i = 0; i < 100; ++i)
            torque = drive.update({speed, 300.0f, throttle, boost, 200.0f, running}, 0.02f);
        return torque;
    }
    Drivetrain drive;
};

TEST_F(DrivetrainTest, GovernorCutsTheEngineAtMaxSpeed) {
    EXPECT_GT(torqueAt(150.0f, 1.0f), 0.0f);
    EXPECT_GT(torqueAt(199.0f, 1.0f), 0.0f);
    // The limit itself already counts as too fast: 199 still pulls, 200 gives exactly zero.
    EXPECT_EQ(torqueAt(200.0f, 1.0f), 0.0f);
    EXPECT_EQ(torqueAt(230.0f, 1.0f), 0.0f);
}

TEST_F(DrivetrainTest, BoostRaisesTorqueAndTheLimit) {
    const float plain = torqueAt(150.0f, 1.0f, 1.0f);
    const float boosted = torqueAt(150.0f, 1.0f, 2.0f);
    EXPECT_NEAR(boosted, plain * (1.0f + drive.engine().boostTorque), plain * 0.01f);
    EXPECT_EQ(torqueAt(210.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_GT(torqueAt(210.0f, 1.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(drive.speedLimit(200.0f, 2.0f), 200.0f + drive.engine().boostSpeed);
    // Boost runs from 1 for none to 2 for full, and the part above 1 scales the extra speed: 1.5
    // adds half of it.
    EXPECT_FLOAT_EQ(drive.speedLimit(200.0f, 1.5f), 200.0f + drive.engine().boostSpeed * 0.5f);
}

TEST_F(DrivetrainTest, EngineOffGivesNoTorqueAndWindsDown) {
    torqueAt(50.0f, 1.0f);
    EXPECT_GT(drive.rpm(), drive.engine().idleRpm);
    EXPECT_EQ(torqueAt(50.0f, 1.0f, 1.0f, false), 0.0f);
    EXPECT_LT(drive.rpm(), 1.0f);
}

TEST_F(DrivetrainTest, ClosedThrottleHoldsTheWheelsBack) {
    float coasting = 0.0f;
    // Calls update directly because torqueAt fixes the wheels at 300 rpm.
    for (int i = 0; i < 100; ++i)
        coasting = drive.update({100.0f, 700.0f, 0.0f, 1.0f, 200.0f, true}, 0.02f);
    EXPECT_LT(coasting, 0.0f);
}

TEST(SteeringLimit, FallsFromTheStandingAngleToTheHighSpeedAngle) {
    struct Case {
        float speed, limit;
    };
    // 40 degrees standing, 4 from 100 km/h on.
    for (const Case& c : {Case{0.0f, 40.0f}, Case{25.0f, 31.0f}, Case{50.0f, 22.0f},
                          Case{100.0f, 4.0f}, Case{250.0f, 4.0f}, Case{-50.0f, 22.0f}})
        EXPECT_FLOAT_EQ(steeringLimit(40.0f, 4.0f, 100.0f, c.speed), c.limit)
            << "at " << c.speed << " km/h";
    // A high-speed mark of zero must not divide by zero; it gives the high-speed angle.
    EXPECT_FLOAT_EQ(steeringLimit(40.0f, 4.0f, 0.0f, 10.0f), 4.0f);
}

TEST(SteeringLimit, PlainAngleClampsTheInput) {
    EXPECT_FLOAT_EQ(plainSteerAngle(10.0f, 0.5f), 5.0f);
    // The input is held to -1..1 before it scales the angle, so 1.3 gives 10 degrees and not 13.
    EXPECT_FLOAT_EQ(plainSteerAngle(10.0f, 1.3f), 10.0f);
    EXPECT_FLOAT_EQ(plainSteerAngle(10.0f, -2.0f), -10.0f);
}

}  // namespace
