// Contacts: onCollisionEnter on both objects, once per touch, carrying the
// relative velocity from before the solver resolved the contact.

#include <glm/geometric.hpp>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Sends unit boxes at each other, or at the ground, and reads what the Recorder on each object
// stored about the touch. A test builds its bodies with the fixture's helpers, adds the recorders
// before the first step, runs enough steps of 0.02 s for the boxes to meet, and then checks the
// stored hits. The later tests cover a ground without a body, a collider on a child object, and
// the layer, enabled and active switches that keep a pair from touching.
class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, RelativeSpeedIsMeasuredBeforeTheSolver) {
    struct Case {
        const char* what;
        Vec3 positionA, velocityA, positionB, velocityB;
        float expected;
    };
    // The expected value is the difference of the two velocities, not either body's own speed: 25
    // against 5 gives the same 20 as 10 against -10. In the grazing case both move at 20 along z,
    // which cancels and leaves the sideways 1.
    const Case cases[] = {
        {"head-on at 20", {0, 0, 0}, {0, 0, 10}, {0, 0, 3}, {0, 0, -10}, 20.0f},
        {"rear-end at 20", {0, 0, 0}, {0, 0, 25}, {0, 0, 3}, {0, 0, 5}, 20.0f},
        {"grazing side by side", {0, 0, 0}, {0, 0, 20}, {1.1f, 0, 0}, {-1, 0, 20}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Rigidbody& a = body("A", c.positionA, c.velocityA);
        engine::Rigidbody& b = body("B", c.positionB, c.velocityB);
        auto& recordA = a.sceneObject().addComponent<Recorder>();
        auto& recordB = b.sceneObject().addComponent<Recorder>();
        // 0.5 s is ample: the first two pairs close a gap of 2 at 20 and the grazing pair closes
        // 0.1 at 1, so each meets after about 0.1 s, or 5 steps.
        step(25);
        ASSERT_EQ(recordA.collisions.size(), 1u);
        ASSERT_EQ(recordB.collisions.size(), 1u);
        EXPECT_EQ(recordA.collisions[0].other, "B");
        EXPECT_EQ(recordB.collisions[0].other, "A");
        EXPECT_EQ(recordA.collisions[0].otherBody, &b);
        // The tolerance scales with the speed: 1.1 at 20, but 0.15 at 1.
        EXPECT_NEAR(recordA.collisions[0].relativeSpeed, c.expected, 0.05f * c.expected + 0.1f);
        EXPECT_FLOAT_EQ(recordB.collisions[0].relativeSpeed, recordA.collisions[0].relativeSpeed);
        // What is left after the solver is far from the approach speed.
        EXPECT_LT(glm::length(a.velocity() - b.velocity()), 0.5f * c.expected + 0.5f);
        // The next case puts its own A and B in the same places, so this pair has to be gone
        // first.
        engine.destroyImmediate(a.sceneObject());
        engine.destroyImmediate(b.sceneObject());
    }
}

TEST_F(ContactTest, StaticGroundGetsTheContactWithNoBody) {
    // Centred at -0.5 and 1 high, the ground has its top at height 0, so a unit crate rests with
    // its centre at 0.5.
    box("Ground", {0, -0.5f, 0}, {20, 1, 20}).addComponent<Recorder>();
    engine::Rigidbody& falling = body("Crate", {0, 2, 0}, {0, -8, 0}, true);
    auto& crate = falling.sceneObject().addComponent<Recorder>();
    auto& ground = *engine.findObject("Ground")->getComponent<Recorder>();
    step(30);  // lands and rests: one touch, one enter
    ASSERT_EQ(crate.collisions.size(), 1u);
    ASSERT_EQ(ground.collisions.size(), 1u);
    // The ground is a bare collider, so the crate's hit carries no body, while the ground's hit
    // still names the crate's.
    EXPECT_EQ(crate.collisions[0].otherBody, nullptr);
    EXPECT_EQ(ground.collisions[0].otherBody, &falling);
    // The crate starts at 8 downwards and gravity adds to that over the 1.5 units it falls, so the
    // impact is faster than the start.
    EXPECT_GT(crate.collisions[0].relativeSpeed, 8.0f);
    EXPECT_NEAR(falling.transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, ColliderBelowTheBodyReportsToBothObjects) {
    engine::SceneObject& car = engine.createObject("Car");
    auto& carRecord = car.addComponent<Recorder>();
    engine::Rigidbody& rigidbody = car.addComponent<engine::Rigidbody>();
    rigidbody.setUseGravity(false);
    rigidbody.setVelocity({0, 0, 10});
    engine::SceneObject& chassis = engine.createObject("Chassis");
    // The body sits on the parent and the collider on this child. The touch has to reach recorders
    // on both objects, though neither holds both components.
    chassis.transform().setParent(&car.transform(), false);
    auto& chassisRecord = chassis.addComponent<Recorder>();
    chassis.addComponent<engine::BoxCollider>();
    box("Barrier", {0, 0, 4}).addComponent<engine::Rigidbody>().setUseGravity(false);
    step(25);
    ASSERT_EQ(carRecord.collisions.size(), 1u);
    ASSERT_EQ(chassisRecord.collisions.size(), 1u);
    EXPECT_EQ(carRecord.collisions[0].other, "Barrier");
    // The barrier starts at rest, so the relative speed is simply the car's 10.
    EXPECT_NEAR(carRecord.collisions[0].relativeSpeed, 10.0f, 0.5f);
}

TEST_F(ContactTest, MatrixAndSwitchedOffCollidersLetBodiesPass) {
    struct Case {
        const char* what;
        bool ignoreLayers;
        bool disableB;
        bool deactivateB;
    };
    const Case cases[] = {
        {"ignored layer pair", true, false, false},
        {"disabled collider", false, true, false},
        {"inactive object", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Rigidbody& a = body("A", {0, 0, 0}, {0, 0, 10});
        engine::Rigidbody& b = body("B", {0, 0, 3});
        a.sceneObject().setLayer(9);
        b.sceneObject().setLayer(10);
        auto& record = a.sceneObject().addComponent<Recorder>();
        // The flag is passed in every case, not just set in the first, so the later cases clear
        // the ignored pair and test their own switch alone.
        world().ignoreLayerCollision(9, 10, c.ignoreLayers);
        // Asked with the layers swapped, since an ignored pair has no order.
        EXPECT_EQ(world().layerCollisionIgnored(10, 9), c.ignoreLayers);
        if (c.disableB)
            b.getComponent<engine::BoxCollider>()->setEnabled(false);
        if (c.deactivateB)
            b.sceneObject().setActive(false);
        step(40);
        EXPECT_TRUE(record.collisions.empty());
        // Unhindered, A covers 8 units in 40 steps (0.8 s), well past B at 3. An empty record
        // alone would also fit a body that never got there.
        EXPECT_GT(a.transform().position().z, 7.0f);
        engine.destroyImmediate(a.sceneObject());
        engine.destroyImmediate(b.sceneObject());
    }
    EXPECT_FALSE(world().layerCollisionIgnored(10, 9));
}

TEST_F(ContactTest, LayerChangedAtRunTimeIsRefiltered) {
    world().ignoreLayerCollision(9, 10);
    engine::Rigidbody& a = body("A", {0, 0, 0}, {0, 0, 10});
    engine::Rigidbody& b = body("B", {0, 0, 3});
    a.sceneObject().setLayer(9);
    b.sceneObject().setLayer(10);
    auto& record = a.sceneObject().addComponent<Recorder>();
    // A moves 0.4 in these two steps, leaving 1.6 of the gap of 2, so the pair is known to the
    // world but has not touched when the layer changes.
    step(2);
    // Both are now on layer 9, and only the pair 9 and 10 is ignored, so the boxes must collide.
    b.sceneObject().setLayer(9);
    step(25);
    EXPECT_EQ(record.collisions.size(), 1u);
    EXPECT_GT(b.transform().position().z, 3.5f);  // pushed along
}

}  // namespace
}  // namespace physics_test
