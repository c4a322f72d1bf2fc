/*
 * Feeds simulated keys, sticks, touches and sensor values into the engine's input and checks what
 * game code reads back. Key, stick and touch events wait until the next step applies them, so each
 * check follows a step; the simulated sensor is the exception and is read at once. Smoothed axis
 * values depend on the frame length: one test sets 0.02 s, the others run at the fixture's 1/60 s.
 */
#include "platform/engine/input.h"
#include "support/engine_fixture.h"

using engine::GamepadAxis;
using engine::Key;

namespace {

class InputTest : public testing_support::EngineFixture {
  protected:
    // Bound after the base fixture is constructed, so the engine is already up when the reference
    // is taken.
    engine::Input& in = engine::input();
};

// The three readings of one key, compared as a whole so that an unexpected edge fails along with a
// missing one.
struct Edges {
    bool held, down, up;
    bool operator==(const Edges&) const = default;
};
// Lets a failed comparison print the three flags by name.
std::ostream& operator<<(std::ostream& out, const Edges& e) {
    return out << "held " << e.held << " down " << e.down << " up " << e.up;
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndHeldLastsUntilRelease) {
    auto edges = [&] {
        return Edges{in.key(Key::Space), in.keyDown(Key::Space), in.keyUp(Key::Space)};
    };
    in.simulateKey(Key::Space, true);
    EXPECT_EQ(edges(), (Edges{false, false, false})) << "applied only at the next frame";
    step();
    EXPECT_EQ(edges(), (Edges{true, true, false}));
    step();
    EXPECT_EQ(edges(), (Edges{true, false, false}));
    in.simulateKey(Key::Space, true);  // a repeat changes nothing
    step();
    EXPECT_EQ(edges(), (Edges{true, false, false}));
    in.simulateKey(Key::Space, false);
    step();
    EXPECT_EQ(edges(), (Edges{false, false, true}));
    step();
    EXPECT_EQ(edges(), (Edges{false, false, false}));

    // Pressed and released between two frames: both edges, never held.
    in.simulateKey(Key::Space, true);
    in.simulateKey(Key::Space, false);
    step();
    EXPECT_EQ(edges(), (Edges{false, true, true}));
    EXPECT_FALSE(in.keyDown(Key::Return));
}

TEST_F(InputTest, ComponentsSeeOnePressInOneFrame) {
    class CountPresses : public engine::Behaviour<CountPresses> {
      public:
        int presses = 0;
        // The bool adds 0 or 1 per frame, so a key held over five frames would count 5 if the
        // press were not limited to one frame.
        void update() override { presses += engine::input().backKeyDown(); }
    };
    auto& counter = make("Counter").addComponent<CountPresses>();
    step();
    in.simulateKey(Key::Escape, true);
    step(5);
    in.simulateKey(Key::Escape, false);
    step(5);
    EXPECT_EQ(counter.presses, 1);
}

TEST_F(InputTest, KeyAxisRisesAndFallsAtThreeUnitsPerSecond) {
    // At 0.02 s and three units per second the axis moves 0.06 a frame. Five frames give 0.3,
    // twenty more would give 1.5 but stop at 1, and ten frames after the release leave 0.4. The
    // raw axis jumps straight to 1 or 0.
    runner.setFrameSeconds(0.02f);
    engine.clock().setTimeScale(0.0f);  // axes run on real time, also in a paused game
    in.simulateKey(Key::RightArrow, true);
    step(5);
    EXPECT_NEAR(in.axis("Horizontal"), 0.3f, 1e-4f);
    EXPECT_EQ(in.axisRaw("Horizontal"), 1.0f);
    step(20);
    EXPECT_EQ(in.axis("Horizontal"), 1.0f);
    in.simulateKey(Key::RightArrow, false);
    step(10);
    EXPECT_NEAR(in.axis("Horizontal"), 0.4f, 1e-4f);
    EXPECT_EQ(in.axisRaw("Horizontal"), 0.0f);
    // Reversing snaps through zero instead of gliding back.
    in.simulateKey(Key::A, true);
    step();
    // From 0.4 the value drops to 0 and then takes one frame's 0.06 to the left; gliding would
    // still read 0.34.
    EXPECT_NEAR(in.axis("Horizontal"), -0.06f, 1e-4f);
    in.simulateKey(Key::A, false);
    // One frame is enough to use up the 0.06; the others show that the axis rests at exactly 0 and
    // does not swing past it.
    step(10);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
}

TEST_F(InputTest, OppositeKeysCancelAndAlternativesCount) {
    in.simulateKey(Key::W, true);
    step();
    EXPECT_GT(in.axis("Vertical"), 0.0f);
    // W and the down arrow belong to different key pairs of the same axis, yet they still cancel
    // to 0.
    in.simulateKey(Key::DownArrow, true);
    step();
    EXPECT_EQ(in.axisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, GamepadStickDrivesTheAxisDirectlyOutsideItsDeadZone) {
    struct Case {
        float stick;
        float expected;
    };
    // The dead zone is 0.19, and what lies beyond it is stretched to the full range: (0.595 -
    // 0.19) / (1 - 0.19) = 0.5. The edge itself still reads 0, and full deflection still reaches
    // 1.
    for (const Case& c :
         {Case{0.1f, 0.0f}, Case{-0.19f, 0.0f}, Case{0.595f, 0.5f}, Case{-1.0f, -1.0f}}) {
        in.simulateGamepadAxis(GamepadAxis::LeftY, c.stick);
        step();
        EXPECT_NEAR(in.axis("Vertical"), c.expected, 1e-4f) << "stick " << c.stick;
    }
    // Keys pushing less than the stick do not win.
    in.simulateGamepadAxis(GamepadAxis::LeftY, 0.595f);
    // After one frame the key has built up only 3 / 60 = 0.05, less than the stick's 0.5, so the
    // stick's value stands.
    in.simulateKey(Key::DownArrow, true);
    step();
    EXPECT_NEAR(in.axis("Vertical"), 0.5f, 1e-4f);
}

TEST_F(InputTest, CustomAxesAndUnknownNames) {
    engine::AxisSettings throttle;
    throttle.name = "Throttle";
    throttle.positive = Key::LeftShift;
    throttle.sensitivity = 10.0f;
    throttle.gamepadAxis = GamepadAxis::RightTrigger;
    in.defineAxis(throttle);
    in.simulateKey(Key::LeftShift, true);
    // Two frames at ten units per second give 2 * 10 / 60, about 0.333; the resting trigger adds
    // nothing.
    step(2);
    EXPECT_NEAR(in.axis("Throttle"), 2.0f * 10.0f / 60.0f, 1e-4f);

    EXPECT_EQ(in.axis("Steer"), 0.0f);
    EXPECT_EQ(in.axisRaw("Steer"), 0.0f);
    // Two reads of the unknown axis leave a single log line, so polling it each frame does not
    // flood the log.
    EXPECT_EQ(logs.count("Input: no axis named 'Steer'"), 1u);
    EXPECT_THROW(in.defineAxis(engine::AxisSettings{}), std::invalid_argument);
}

TEST_F(InputTest, AccelerometerIsSimulatedFromStickOrKeysUntilASensorReports) {
    // The simulated vector keeps length 1: full tilt puts it all into x and leaves z at 0, no tilt
    // puts it all into z.
    in.simulateGamepadAxis(GamepadAxis::LeftX, 1.0f);
    step();
    EXPECT_FALSE(in.hasAccelerometer());
    EXPECT_NEAR(in.acceleration().x, 1.0f, 1e-4f);
    EXPECT_NEAR(in.acceleration().z, 0.0f, 1e-4f);
    in.simulateGamepadAxis(GamepadAxis::LeftX, 0.0f);
    step();
    EXPECT_EQ(in.acceleration(), glm::vec3(0.0f, 0.0f, -1.0f));  // lying flat
    in.simulateKey(Key::LeftArrow, true);
    // Ten frames at 0.05 bring the key axis to -0.5, and x follows it.
    step(10);
    EXPECT_NEAR(in.acceleration().x, -0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(in.acceleration()), 1.0f, 1e-4f);

    // A reported value replaces the simulation at once and is passed on as it is: its length is
    // about 0.995, not scaled to 1.
    in.simulateAcceleration(glm::vec3(0.2f, -0.1f, -0.97f));
    EXPECT_TRUE(in.hasAccelerometer());
    EXPECT_EQ(in.acceleration(), glm::vec3(0.2f, -0.1f, -0.97f));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    in.simulateKey(Key::W, true);
    in.simulateGamepadButton(engine::GamepadButton::A, true);
    in.simulateGamepadAxis(GamepadAxis::LeftX, 0.8f);
    in.simulateTouch(0, {10, 10}, engine::TouchPhase::Began);
    step();
    // Held inputs are let go as if by the player: up edges and an ended touch show for one frame,
    // so code waiting for a release still gets it, and the frame after is empty.
    in.releaseAll();
    step();
    EXPECT_TRUE(in.keyUp(Key::W));
    EXPECT_TRUE(in.gamepadButtonUp(engine::GamepadButton::A));
    EXPECT_EQ(in.gamepadAxis(GamepadAxis::LeftX), 0.0f);
    EXPECT_EQ(in.touches().at(0).phase, engine::TouchPhase::Ended);
    step();
    EXPECT_FALSE(in.anyKey());
    EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace
