// Rigid bodies: frozen axes, kinematic switching, teleports, drag and spin
// limits, copies, and the fixed-step loop.

#include <glm/geometric.hpp>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::RigidbodyConstraints;

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, FrozenAxesStayFrozenUnderImpacts) {
    box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    engine::Rigidbody& car = body("Car", {0, 0.5f, 0}, {}, true);
    car.setConstraints(RigidbodyConstraints::FreezePositionY |
                       RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationZ);
    // Struck off-centre, from above and from the side.
    engine::Rigidbody& hammer = body("Hammer", {-2.0f, 1.2f, 0.4f}, {15, -6, 2}, true);
    hammer.setMass(5.0f);
    car.setVelocity({0, 3, 0});  // the frozen part of a write is dropped
    EXPECT_EQ(car.velocity().y, 0.0f);
    step(60);
    EXPECT_NEAR(car.transform().position().y, 0.5f, 1e-4f);
    EXPECT_GT(glm::length(car.transform().position() - Vec3(0, 0.5f, 0)), 0.2f);  // it was hit
    EXPECT_NEAR(car.transform().up().y, 1.0f, 1e-4f);
}

TEST_F(BodyTest, MadeKinematicInItsHitItStaysPut) {
    engine::Rigidbody& car = body("Car", {0, 0, 3}, {0, 0, 0});
    car.sceneObject().addComponent<Recorder>().freezeOnHit = true;
    body("Bullet", {0, 0, 0}, {0, 0, 15}).setMass(3.0f);
    step(10);
    ASSERT_TRUE(car.isKinematic());
    const Vec3 placed = car.transform().position();
    const engine::Quat turned = car.transform().rotation();
    step(50);
    EXPECT_EQ(car.transform().position(), placed);
    EXPECT_EQ(car.transform().rotation(), turned);
    EXPECT_EQ(car.velocity(), Vec3(0.0f));
    EXPECT_NEAR(placed.z, 3.0f, 0.5f);  // switched on at the hit, not thrown first
}

TEST_F(BodyTest, TeleportedBodyEndsWhereItWasPut) {
    box("Wall", {0, 0, 5}, {10, 10, 1});
    engine::Rigidbody& car = body("Car", {0, 0, 0}, {0, 0, 1});
    auto& record = car.sceneObject().addComponent<Recorder>();
    step(2);
    car.transform().setPosition({0, 0, 10});  // beyond the wall
    step(1);
    EXPECT_NEAR(car.transform().position().z, 10.02f, 1e-3f);
    EXPECT_TRUE(record.collisions.empty());
    EXPECT_NEAR(car.velocity().z, 1.0f, 1e-4f);

    // A kinematic body placed by its transform is found there at once.
    car.setKinematic(true);
    car.transform().setPosition({30, 0, 0});
    engine::RaycastHit hit;
    ASSERT_TRUE(world().raycast({30, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody, &car);
    step(5);
    EXPECT_EQ(car.transform().position(), Vec3(30, 0, 0));
}

TEST_F(BodyTest, DragAndSpinLimit) {
    engine::Rigidbody& rolling = body("Rolling", {0, 0, 0}, {10, 0, 0});
    rolling.setDrag(1.0f);
    rolling.setAngularDrag(0.0f);
    rolling.setMaxAngularVelocity(2.5f);
    rolling.setAngularVelocity({0, 40, 0});
    step(50);
    // 1 / (1 + drag * 0.02) per step for 50 steps.
    EXPECT_NEAR(rolling.velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.01f);
    EXPECT_NEAR(glm::length(rolling.angularVelocity()), 2.5f, 1e-3f);
    EXPECT_THROW(rolling.setMass(0.0f), std::invalid_argument);
    EXPECT_THROW(rolling.setDrag(-1.0f), std::invalid_argument);
}

TEST_F(BodyTest, CopiesOfATemplateMoveOnTheirOwn) {
    engine::SceneObject& original = engine.templates().createObject("Traffic");
    original.addComponent<engine::BoxCollider>().setSize({2, 1, 4});
    original.addComponent<engine::Rigidbody>().setUseGravity(false);
    engine::SceneObject& first = engine.instantiate(original, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
    engine::SceneObject& second =
        engine.instantiate(original, {10, 0, 0}, engine::Quat(1, 0, 0, 0));
    first.getComponent<engine::Rigidbody>()->setVelocity({0, 0, 10});
    step(10);
    EXPECT_NEAR(first.transform().position().z, 2.0f, 1e-3f);
    EXPECT_EQ(second.transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(original.transform().position(), Vec3(0.0f));
    engine::RaycastHit hit;
    ASSERT_TRUE(world().raycast({10, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody, second.getComponent<engine::Rigidbody>());
    // The template itself takes no part.
    EXPECT_FALSE(world().raycast({0, 5, -1}, {0, -1, 0}, 10, engine::kAllLayers, hit));
}

TEST_F(BodyTest, ChildCollidersMakeOneBodyAroundTheirCentre) {
    engine::SceneObject& car = engine.createObject("Car");
    car.transform().setPosition({0, 0, 0});
    engine::Rigidbody& rigidbody = car.addComponent<engine::Rigidbody>();
    rigidbody.setUseGravity(false);
    for (float z : {1.0f, 3.0f}) {
        engine::SceneObject& part = engine.createObject("Part");
        part.transform().setParent(&car.transform(), false);
        part.transform().setLocalPosition({0, 0, z});
        part.addComponent<engine::BoxCollider>();
    }
    EXPECT_NEAR(rigidbody.centerOfMass().z, 2.0f, 1e-4f);
    rigidbody.setAngularDrag(0.0f);
    rigidbody.setAngularVelocity({0, 1, 0});
    step(25);
    // Turning about its centre of mass: the object's origin swings round it.
    const Vec3 centre = rigidbody.worldCenterOfMass();
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 2.0f, 1e-3f);
    EXPECT_NEAR(car.transform().eulerAngles().y, glm::degrees(0.5f), 0.1f);
}

TEST_F(BodyTest, TimeScaleZeroStopsEveryStep) {
    engine::Rigidbody& falling = body("Falling", {0, 10, 0}, {0, 0, 0}, true);
    auto& record = falling.sceneObject().addComponent<Recorder>();
    box("Volume", {0, 10, 0}, {3, 3, 3}).getComponent<engine::BoxCollider>()->setTrigger(true);
    step(2);
    const Vec3 before = falling.transform().position();
    const std::size_t stays = record.stays.size();
    engine.clock().setTimeScale(0.0f);
    step(20);
    EXPECT_EQ(falling.transform().position(), before);
    EXPECT_EQ(record.step, 2);
    EXPECT_EQ(record.stays.size(), stays);
    engine.clock().setTimeScale(1.0f);
    step(1);
    EXPECT_LT(falling.transform().position().y, before.y);
    EXPECT_EQ(record.step, 3);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Watches a body's z in every physics step and every frame update, and casts
// a ray in each update, as the game's components do: the ray must leave the
// body where the steps put it, not where the frame shows it.
class PoseProbe : public engine::Behaviour<PoseProbe> {
  public:
    void fixedUpdate() override { stepZ.push_back(transform().position().z); }
    void update() override {
        frameZ.push_back(transform().position().z);
        engine::RaycastHit hit;
        engine::Physics::raycast(Vec3(0, -10, 0), Vec3(0, -1, 0), 1.0f, engine::kAllLayers, hit);
    }
    std::vector<float> stepZ;
    std::vector<float> frameZ;
};

TEST_F(PhysicsTest, InterpolatedBodyGlidesBetweenStepsAndStepsStillSeeTheTruePose) {
    engine::Rigidbody& rigidbody = body("Car", {0, 5, 0}, {0, 0, 10});
    rigidbody.setInterpolate(true);
    auto& probe = rigidbody.sceneObject().addComponent<PoseProbe>();
    runner.setFrameSeconds(1.0f / 60.0f);
    step(61);
    // Frames at 60 Hz over steps at 50 Hz: without blending some frames would
    // not move at all and others jump a whole step.
    for (std::size_t i = 3; i < probe.frameZ.size(); ++i) {  // from the second step on
        EXPECT_NEAR(probe.frameZ[i] - probe.frameZ[i - 1], 10.0f / 60.0f, 0.01f) << i;
    }
    for (std::size_t i = 1; i < probe.stepZ.size(); ++i) {
        EXPECT_NEAR(probe.stepZ[i] - probe.stepZ[i - 1], 10.0f * 0.02f, 1e-3f) << i;
    }

    // A move by the game between steps is kept, not blended away.
    rigidbody.transform().setPosition({0, 5, 100});
    step(2);
    EXPECT_GT(rigidbody.transform().position().z, 99.9f);
    EXPECT_LT(rigidbody.transform().position().z, 100.5f);
}

TEST_F(PhysicsTest, InterpolationSwitchedOffWhileBlendedGivesTheStepsTheTruePose) {
    engine::Rigidbody& rigidbody = body("Car", {0, 5, 0}, {0, 0, 10});
    rigidbody.setInterpolate(true);
    auto& probe = rigidbody.sceneObject().addComponent<PoseProbe>();
    runner.setFrameSeconds(1.0f / 60.0f);
    step(10);  // a third of the way from one step to the next
    rigidbody.setInterpolate(false);
    step(10);
    ASSERT_GE(probe.stepZ.size(), 15u);
    for (std::size_t i = 1; i < probe.stepZ.size(); ++i) {
        EXPECT_NEAR(probe.stepZ[i] - probe.stepZ[i - 1], 10.0f * 0.02f, 1e-3f) << i;
    }
}

}  // namespace
}  // namespace physics_test
