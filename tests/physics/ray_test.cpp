// Ray tests: layer filtering, triggers ignored, child colliders report their
// body, and colliders moved or switched off are seen at once.

#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Casts rays into a small fixed scene and checks which collider is hit, how far away it is and
// which body it belongs to. The fixture lines up a trigger, a wall and a car along +z at height 1,
// with a road below and a box on the ignore-raycast layer behind the origin. Several tests then
// move, disable or relayer these objects and cast again without a step between, so the answers
// must follow the scene as it is now. The recycling test builds its own road in an empty world
// instead.
constexpr int kTraffic = 8;

class RayTest : public PhysicsTest {
  protected:
    // Near faces seen from the origin along +z: the trigger at 4, the wall at 9 and the chassis at
    // 20, which is the car's 20 plus the local 1 minus half the depth of 2. The expected distances
    // below come from these, so moving anything here changes them.
    RayTest() {
        engine::Layers::setName(kTraffic, "TrafficCar");
        box("Wall", {0, 1, 10}, {4, 2, 2});
        box("Volume", {0, 1, 5}, {4, 2, 2}).getComponent<engine::BoxCollider>()->setTrigger(true);
        engine::SceneObject& car = engine.createObject("Car");
        car.transform().setPosition({0, 1, 20});
        car.addComponent<engine::Rigidbody>().setUseGravity(false);
        engine::SceneObject& chassis = engine.createObject("Chassis");
        chassis.transform().setParent(&car.transform(), false);
        chassis.transform().setLocalPosition({0, 0, 1});
        // Only the chassis gets the traffic layer; the car object keeps its own. A traffic mask
        // finding the car thus shows that the collider's object is what gets filtered.
        chassis.setLayer(kTraffic);
        chassis.addComponent<engine::BoxCollider>().setSize({2, 1, 2});
        road("Road", 100.0f);
        box("Hidden", {0, 1, -10}).setLayer(engine::kIgnoreRaycastLayer);
    }
};

TEST_F(RayTest, CasesReportNearestHitOnMaskedLayers) {
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float length;
        engine::LayerMask mask;
        const char* expected;  // object of the hit collider; null for no hit
        float distance;
    };
    const engine::LayerMask traffic = engine::Layers::mask({"TrafficCar"});
    // The length is in world units whatever the direction's size: with {0, 0, 7} the chassis is
    // still at 20, not at 20 / 7. The road ray starts at x = 3 to pass beside the wall, which ends
    // at x = 2.
    const Case cases[] = {
        {"trigger in front is passed", {0, 1, 0}, {0, 0, 1}, 50, engine::kAllLayers, "Wall", 9},
        {"mask skips the wall", {0, 1, 0}, {0, 0, 1}, 50, traffic, "Chassis", 20},
        {"too short for the car", {0, 1, 0}, {0, 0, 1}, 15, traffic, nullptr, 0},
        {"direction need not be unit", {0, 1, 0}, {0, 0, 7}, 50, traffic, "Chassis", 20},
        {"road mesh from above", {3, 5, 3}, {0, -1, 0}, 50, engine::layerBit(0), "Road", 5},
        {"no collider on the layer", {0, 1, 0}, {0, 0, 1}, 50, engine::layerBit(4), nullptr, 0},
        {"ignore-raycast layer by mask",
         {0, 1, 0},
         {0, 0, -1},
         50,
         engine::kAllLayers,
         "Hidden",
         9.5f},
        {"default mask skips it",
         {0, 1, 0},
         {0, 0, -1},
         50,
         engine::kDefaultRaycastLayers,
         nullptr,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RaycastHit hit;
        const bool found = world().raycast(c.origin, c.direction, c.length, c.mask, hit);
        ASSERT_EQ(found, c.expected != nullptr);
        // A miss leaves no collider to look at, and its expected name is null.
        if (!found)
            continue;
        EXPECT_EQ(hit.collider->sceneObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit.point - c.origin), c.distance, 1e-3f);
    }
}

TEST_F(RayTest, ChildColliderReportsItsBodyAndNormal) {
    step(5);  // a body at rest stays where it is
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast({0, 1, 0}, {0, 0, 1}, 50,
                                         engine::Layers::mask({"TrafficCar"}), hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Chassis");
    ASSERT_NE(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.rigidbody->sceneObject().name(), "Car");
    // The hit's own object is that of the body, while its collider still leads to the child.
    EXPECT_EQ(hit.sceneObject().name(), "Car");
    EXPECT_NEAR(hit.distance, 20.0f, 1e-3f);
    // The normal points back against the ray, out of the face that was struck.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

TEST_F(RayTest, AllHitsNearestFirst) {
    const auto hits = engine::Physics::raycastAll({0, 1, -5}, {0, 0, 1}, 50, engine::kAllLayers);
    std::vector<std::string> names;
    for (const auto& hit : hits)
        names.push_back(hit.collider->sceneObject().name());
    // From z = -5 the wall is 14 away and the chassis 25. The trigger is left out here too, the
    // hidden box lies behind the start, and the road runs parallel below the ray.
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "Chassis"}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(RayTest, MovedAndSwitchedOffCollidersAreSeenAtOnce) {
    engine::SceneObject& wall = *engine.findObject("Wall");
    engine::RaycastHit hit;
    // The lambda fills the shared hit, so the distance check further down reads the result of the
    // latest ray.
    const auto firstHit = [&] {
        return world().raycast({0, 1, 0}, {0, 0, 1}, 50, engine::kAllLayers, hit)
                   ? hit.collider->sceneObject().name()
                   : std::string("none");
    };
    wall.transform().setPosition({0, 1, 30});  // recycled behind the car, no step between
    EXPECT_EQ(firstHit(), "Chassis");
    wall.transform().setPosition({0, 1, 3});
    EXPECT_EQ(firstHit(), "Wall");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    wall.getComponent<engine::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(firstHit(), "Chassis");
    // Switching off the car takes the chassis below it out as well; with the wall disabled,
    // nothing is left to hit.
    engine.findObject("Car")->setActive(false);
    EXPECT_EQ(firstHit(), "none");
    wall.getComponent<engine::BoxCollider>()->setEnabled(true);
    EXPECT_EQ(firstHit(), "Wall");
}

TEST_F(RayTest, RepeatedRaysSeeALayerChangeBetweenThem) {
    const engine::LayerMask traffic = engine::Layers::mask({"TrafficCar"});
    engine::RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 1, 0}, {0, 0, 1}, 50, traffic, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Chassis");
    // The wall stands at 9, in front of the chassis, so the same ray must change its answer as
    // soon as the wall joins the mask. A result remembered from the previous identical ray would
    // be wrong here and again after the layer is put back.
    engine.findObject("Wall")->setLayer(kTraffic);
    ASSERT_TRUE(world().raycast({0, 1, 0}, {0, 0, 1}, 50, traffic, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Wall");
    engine.findObject("Wall")->setLayer(0);
    ASSERT_TRUE(world().raycast({0, 1, 0}, {0, 0, 1}, 50, traffic, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Chassis");
}

// Overlapping static pieces laid in order along the road and then recycled
// from the back to the front, in batches, as the endless road does: rays and
// bodies find every piece where it now lies, never where it was.
TEST_F(PhysicsTest, RecycledStaticPiecesAreFoundWhereTheyNowLie) {
    constexpr int kPieces = 40;
    constexpr float kLength = 10.0f;
    std::vector<engine::SceneObject*> pieces;
    for (int i = 0; i < kPieces; ++i) {
        const std::string name = "Piece " + std::to_string(i);
        // Pieces are 11 long but spaced 10 apart, so each shares a strip 1 unit long with its
        // neighbour.
        pieces.push_back(&box(name, {0, -0.5f, kLength * static_cast<float>(i)},
                              {8, 1, kLength + 1.0f}));  // overlapping their neighbours
        // The rails stay where they are while the pieces move, so the world holds both moved and
        // unmoved static colliders. They lie near x = 4, clear of the rays at x = -2.
        box(name + " rail", {4, 0, kLength * static_cast<float>(i)}, {0.5f, 1, kLength});
    }
    step(3);
    float front = kLength * kPieces;
    for (int batch = 0; batch < 4; ++batch) {
        for (int i = 0; i < 10; ++i) {
            // Batch 0 moves pieces 0 to 9 from z = 0..90 to 400..490. After four batches all 40
            // have moved once, to 400..790, and front is 800.
            pieces[static_cast<std::size_t>(batch * 10 + i)]->transform().setPosition(
                {0, -0.5f, front});
            front += kLength;
        }
        step(3);
    }
    for (engine::SceneObject* piece : pieces) {
        SCOPED_TRACE(piece->name());
        engine::RaycastHit hit;
        // An offset of 0.3 keeps the ray out of the shared strips, which begin 4.5 from a piece's
        // centre, so just one piece can be the answer.
        const Vec3 above = piece->transform().position() + Vec3(-2, 5, 0.3f);
        ASSERT_TRUE(world().raycast(above, {0, -1, 0}, 10, engine::kAllLayers, hit));
        EXPECT_EQ(hit.collider->sceneObject().name(), piece->name());
    }
    engine::RaycastHit left;
    // Pieces 0 and 1 both covered z = 5 before the move; a hit here would come from a position
    // they have left.
    EXPECT_FALSE(world().raycast({-2, 5, 5}, {0, -1, 0}, 10, engine::kAllLayers, left));
    // 800 - 20 = 780 is the centre of the last piece but one. Resting at 0.5 shows that falling
    // bodies find the moved pieces too, not just rays.
    engine::Rigidbody& falling = body("Falling", {-2, 2, front - 2 * kLength}, {}, true);
    step(100);
    EXPECT_NEAR(falling.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RayTest, BadDirectionIsAnError) {
    engine::RaycastHit hit;
    // A direction of zero length cannot be scaled to unit length, so the call throws instead of
    // reporting a miss.
    EXPECT_THROW(world().raycast({0, 0, 0}, {0, 0, 0}, 10, engine::kAllLayers, hit),
                 std::invalid_argument);
}

}  // namespace
}  // namespace physics_test
