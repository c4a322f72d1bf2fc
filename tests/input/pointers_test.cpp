/*
 * Checks mouse and touch input, both as raw readings and as the shared Pointer list. Simulated
 * events are queued and a step applies them, so presses, phases and scroll amounts are read one
 * frame at a time.
 */
#include "platform/engine/input.h"
#include "support/engine_fixture.h"

using engine::Pointer;
using engine::TouchPhase;

namespace {

class PointerTest : public testing_support::EngineFixture {
  protected:
    engine::Input& in = engine::input();
};

TEST_F(PointerTest, MouseIsAPointerOnceItHasBeenSeen) {
    step();
    // Before any mouse event the list is empty; a touch-only device gets no phantom pointer.
    EXPECT_TRUE(in.pointers().empty());
    in.simulateMouseMove({100, 50});
    in.simulateMouseButton(engine::MouseButton::Left, true);
    step();
    ASSERT_EQ(in.pointers().size(), 1u);
    const Pointer p = in.pointers()[0];
    EXPECT_FALSE(p.isTouch());
    EXPECT_EQ(p.position, glm::vec2(100, 50));
    EXPECT_TRUE(p.pressed && p.held && !p.released);
    in.simulateMouseButton(engine::MouseButton::Left, false);
    step();
    // The mouse stays in the list on the frame of its release, where the edge can be read.
    EXPECT_TRUE(in.pointers()[0].released);
    EXPECT_TRUE(in.mouseButtonUp(engine::MouseButton::Left));
}

TEST_F(PointerTest, TouchGoesThroughItsPhasesAndDisappears) {
    in.simulateTouch(3, {10, 20}, TouchPhase::Began);
    step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 3);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    // With no new event a finger that has begun turns stationary by itself.
    step();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.simulateTouch(3, {15, 20}, TouchPhase::Moved);
    step();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    // The delta runs from the last position: 15 - 10 = 5 in x.
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(5, 0));
    in.simulateTouch(3, {16, 21}, TouchPhase::Ended);
    // The lifted finger stays listed for this one frame with its final position, and the next step
    // removes it.
    step();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(16, 21));
    const Pointer p = in.pointers().at(0);
    EXPECT_TRUE(p.isTouch() && p.released && !p.held);
    step();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(PointerTest, TapBetweenTwoFramesStillBeginsAndEnds) {
    in.simulateTouch(0, {5, 5}, TouchPhase::Began);
    // Both phases are queued before one step, so the end is held back a frame; otherwise the tap
    // would be lost. Finger 1 shows that others are not delayed with it.
    in.simulateTouch(0, {5, 5}, TouchPhase::Ended);
    in.simulateTouch(1, {50, 5}, TouchPhase::Began);
    step();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    step();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Stationary);
    step();
    ASSERT_EQ(in.touchCount(), 1);
    // Finger 1 has moved to index 0, so a finger has to be followed by its id, not by its place in
    // the list.
    EXPECT_EQ(in.touches()[0].fingerId, 1);
}

TEST_F(PointerTest, ScrollCountsForOneFrame) {
    // Scrolls between two frames add up, 1 + 2 = 3, and the next frame starts from zero again.
    in.simulateMouseScroll({0, 1});
    in.simulateMouseScroll({0, 2});
    step();
    EXPECT_EQ(in.mouseScrollDelta(), glm::vec2(0, 3));
    step();
    EXPECT_EQ(in.mouseScrollDelta(), glm::vec2(0, 0));
}

}  // namespace
