// Triggers: onTriggerStay every step while a collider overlaps, on the
// trigger's and the other's components, then onTriggerExit once.

#include "physics_fixture.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsTest {
  protected:
    // A trigger volume on an object of its own below the car, as traffic
    // cars carry.
    engine::BoxCollider& volumeOn(engine::Rigidbody& car, const Vec3& size,
                                  const Vec3& center = Vec3(0.0f)) {
        engine::SceneObject& volume = engine.createObject("TriggerVolume");
        volume.transform().setParent(&car.transform(), false);
        auto& trigger = volume.addComponent<engine::BoxCollider>();
        trigger.setTrigger(true);
        trigger.setSize(size);
        trigger.setCenter(center);
        return trigger;
    }
};

// The steps in which entries arrived, each once.
std::vector<int> stepsOf(const std::vector<Recorder::Entry>& entries) {
    std::vector<int> steps;
    for (const auto& entry : entries)
        steps.push_back(entry.step);
    return steps;
}

TEST_F(TriggerTest, StayEveryStepThenExitOnce) {
    engine::SceneObject& volume = box("Volume", {0, 0, 5}, {2, 2, 2});
    volume.getComponent<engine::BoxCollider>()->setTrigger(true);
    auto& volumeRecord = volume.addComponent<Recorder>();
    engine::Rigidbody& car = body("Car", {0, 0, 0}, {0, 0, 5});
    auto& carRecord = car.sceneObject().addComponent<Recorder>();
    step(100);

    // The car (1 long) is inside the volume (2 long) for 3 units: 0.6 s.
    const std::vector<int> steps = stepsOf(volumeRecord.stays);
    ASSERT_GE(steps.size(), 28u);
    ASSERT_LE(steps.size(), 32u);
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], steps[i - 1] + 1);
    EXPECT_EQ(stepsOf(carRecord.stays), steps);
    EXPECT_EQ(volumeRecord.stays.front().other, "Car");
    EXPECT_EQ(carRecord.stays.front().other, "Volume");

    ASSERT_EQ(volumeRecord.exits.size(), 1u);
    ASSERT_EQ(carRecord.exits.size(), 1u);
    EXPECT_EQ(volumeRecord.exits[0].step, steps.back() + 1);
    EXPECT_EQ(carRecord.exits[0].other, "Volume");
    // A trigger stops nothing and is no contact.
    EXPECT_TRUE(carRecord.collisions.empty());
    EXPECT_NEAR(car.velocity().z, 5.0f, 1e-3f);
}

TEST_F(TriggerTest, VolumeMovingWithItsBodySeesTheCarAheadNotItself) {
    // A car with a long volume reaching ahead, as traffic cars carry.
    engine::Rigidbody& car = body("Car", {0, 0, 0}, {0, 0, 4});
    auto& carRecord = car.sceneObject().addComponent<Recorder>();
    engine::BoxCollider& trigger = volumeOn(car, {1, 1, 4}, {0, 0, 2.5f});
    body("Ahead", {0, 0, 7});
    step(10);  // the volume's front at 5.3 is short of the car ahead at 6.5
    EXPECT_TRUE(carRecord.stays.empty());
    step(20);  // and at 6.9 it reaches it
    ASSERT_FALSE(carRecord.stays.empty());
    for (const auto& stay : carRecord.stays)
        EXPECT_EQ(stay.other, "Ahead");
    EXPECT_EQ(trigger.attachedRigidbody(), &car);
}

TEST_F(TriggerTest, SwitchedOffSidesTakeNoPart) {
    struct Case {
        const char* what;
        bool disableTrigger;
    };
    for (const Case& c : {Case{"collider disabled", true}, Case{"object deactivated", false}}) {
        SCOPED_TRACE(c.what);
        engine::SceneObject& volume = box("Volume", {0, 0, 0}, {4, 4, 4});
        auto& trigger = *volume.getComponent<engine::BoxCollider>();
        trigger.setTrigger(true);
        engine::Rigidbody& car = body("Car", {0, 0, 0});
        auto& carRecord = car.sceneObject().addComponent<Recorder>();
        step(3);
        ASSERT_EQ(carRecord.stays.size(), 3u);
        if (c.disableTrigger) {
            trigger.setEnabled(false);
        } else {
            car.sceneObject().setActive(false);
        }
        step(3);
        EXPECT_EQ(carRecord.stays.size(), 3u);
        if (c.disableTrigger) {
            trigger.setEnabled(true);
            step(1);
            EXPECT_EQ(carRecord.stays.size(), 4u);
        }
        engine.destroyImmediate(volume);
        engine.destroyImmediate(car.sceneObject());
    }
}

TEST_F(TriggerTest, AColliderLeavingTakesOnlyItsOwnPairs) {
    engine::SceneObject& volume = box("Volume", {0, 0, 0}, {4, 4, 4});
    volume.getComponent<engine::BoxCollider>()->setTrigger(true);
    auto& volumeRecord = volume.addComponent<Recorder>();
    engine::Rigidbody& leaving = body("Leaving", {-1, 0, 0});
    engine::Rigidbody& moved = body("Moved", {1, 0, 0});
    step(2);
    ASSERT_EQ(volumeRecord.stays.size(), 4u);

    // Before the same step one leaves the world and the other the volume:
    // the first is forgotten, the second still ends with an exit.
    leaving.sceneObject().setActive(false);
    moved.transform().setPosition({50, 0, 0});
    step(2);
    EXPECT_EQ(volumeRecord.stays.size(), 4u);
    ASSERT_EQ(volumeRecord.exits.size(), 1u);
    EXPECT_EQ(volumeRecord.exits[0].other, "Moved");
}

TEST_F(TriggerTest, AVolumeMovedOntoAnotherCarReportsToThatCar) {
    engine::Rigidbody& first = body("First", {0, 0, 0});
    engine::Rigidbody& second = body("Second", {10, 0, 0});
    auto& firstRecord = first.sceneObject().addComponent<Recorder>();
    auto& secondRecord = second.sceneObject().addComponent<Recorder>();
    engine::BoxCollider& trigger = volumeOn(first, {1, 1, 1}, {0, 0, 3});
    engine::SceneObject& volume = trigger.sceneObject();
    box("Ahead", {0, 0, 3});
    box("AheadOfSecond", {10, 0, 3});
    step(2);
    ASSERT_EQ(firstRecord.stays.size(), 2u);

    volume.transform().setParent(&second.transform(), false);
    step(2);
    EXPECT_EQ(firstRecord.stays.size(), 2u);
    ASSERT_EQ(secondRecord.stays.size(), 2u);
    EXPECT_EQ(secondRecord.stays.back().other, "AheadOfSecond");
    EXPECT_EQ(trigger.attachedRigidbody(), &second);
}

// Switches one component off and another on in its first stay once armed.
class Switcher final : public engine::Behaviour<Switcher> {
  public:
    void onTriggerStay(engine::Collider&) override {
        if (!armed)
            return;
        armed = false;
        off->setEnabled(false);
        on->setEnabled(true);
    }
    bool armed = false;
    engine::Component* off = nullptr;
    engine::Component* on = nullptr;
};

TEST_F(TriggerTest, ComponentsSwitchedByAStayCallbackCountFromThatCallbackOn) {
    for (bool onBodyObject : {false, true}) {
        SCOPED_TRACE(onBodyObject ? "listeners on the body's object" : "on the trigger's object");
        engine::Rigidbody& car = body("Car", {0, 0, 0});
        engine::SceneObject& volume = volumeOn(car, {1, 1, 8}).sceneObject();
        engine::SceneObject& other = box("Other", {0, 0, 3});
        auto& switcher = volume.addComponent<Switcher>();
        engine::SceneObject& listeners = onBodyObject ? car.sceneObject() : volume;
        auto& first = listeners.addComponent<Recorder>();
        auto& second = listeners.addComponent<Recorder>();
        second.setEnabled(false);
        step(2);
        ASSERT_EQ(first.stays.size(), 2u);
        ASSERT_EQ(second.stays.size(), 0u);

        // Both come after the switcher: the one switched off misses this
        // step's stay, the one switched on takes it.
        switcher.off = &first;
        switcher.on = &second;
        switcher.armed = true;
        step(2);
        EXPECT_EQ(first.stays.size(), 2u);
        EXPECT_EQ(second.stays.size(), 2u);
        engine.destroyImmediate(other);
        engine.destroyImmediate(car.sceneObject());
    }
}

}  // namespace
}  // namespace physics_test
