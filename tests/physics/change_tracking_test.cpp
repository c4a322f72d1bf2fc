// The physics world hears of every change the game makes to what it mirrors:
// moves of a collider's transform or of any transform above it, changes of
// parent, layer and activation. Each case changes one thing and the ray or
// overlap right after it must see the new state.

#include <functional>
#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// A layer outside the mask of the rays in RaysSeeEachChangeAtOnce, which ask for layer 0 alone.
// The trigger test also uses it for a pair of layers that ignore each other.
constexpr int kOtherLayer = 4;

// Moves `target` on by `offset` each time its trigger is overlapped.
class MoveOnStay final : public engine::Behaviour<MoveOnStay> {
  public:
    // Runs inside a physics step, so the transform changes while the world is busy reporting
    // overlaps. One step with one overlap moves the target by exactly one offset.
    void onTriggerStay(engine::Collider&) override {
        if (target)
            target->setPosition(target->position() + offset);
    }
    engine::Ref<engine::Transform> target;
    Vec3 offset{0.0f};
};

// Switches off the object's body as it is enabled, before the body is.
class BodySwitch final : public engine::Behaviour<BodySwitch> {
  public:
    // Works if this component was added before the body, so that its onEnable comes first. The
    // body can already be found then, although it has not been enabled itself.
    void onEnable() override {
        if (auto* body = getComponent<engine::Rigidbody>())
            body->setEnabled(false);
    }
};

// Two lanes: a wall two levels below a grandparent on x = 0, and a body
// whose collider is on a child, below a parent of its own, on x = 10.
struct Lanes {
    // Plain pointers to objects the engine owns. They are good until clear() destroys the scene's
    // roots, so each case takes a new set from build().
    engine::Transform* grandparent;
    engine::SceneObject* parent;
    engine::SceneObject* wall;
    engine::Transform* convoy;
    engine::Rigidbody* car;
    engine::SceneObject* chassis;
    engine::Transform* elsewhere;  // a root at z = 20 that nothing is below
};

class ChangeTrackingTest : public PhysicsTest {
  protected:
    // Lays out the scene the distances are worked out from. The wall's centre is at z = 10 and it
    // is 2 deep, so a ray from z = 0 meets it at 9; the chassis at z = 40 is met at 39. No step is
    // run here, so new colliders must be visible to a ray straight away.
    Lanes build() {
        Lanes lanes{};
        engine::SceneObject& grandparent = engine.createObject("Grandparent");
        lanes.grandparent = &grandparent.transform();
        lanes.parent = &child("Parent", grandparent, {0, 0, 0});
        lanes.wall = &child("Wall", *lanes.parent, {0, 1, 10});
        lanes.wall->addComponent<engine::BoxCollider>().setSize({4, 2, 2});

        engine::SceneObject& convoy = engine.createObject("Convoy");
        convoy.transform().setPosition({10, 0, 0});
        lanes.convoy = &convoy.transform();
        engine::SceneObject& car = child("Car", convoy, {0, 0, 40});
        lanes.car = &car.addComponent<engine::Rigidbody>();
        // Without gravity the car keeps its height in the cases that run steps, and the ray at y =
        // 1 still passes through the chassis.
        lanes.car->setUseGravity(false);
        lanes.chassis = &child("Chassis", car, {0, 1, 0});
        lanes.chassis->addComponent<engine::BoxCollider>().setSize({4, 2, 2});

        engine::SceneObject& elsewhere = engine.createObject("Elsewhere");
        elsewhere.transform().setPosition({0, 0, 20});
        lanes.elsewhere = &elsewhere.transform();
        return lanes;
    }

    engine::SceneObject& child(const std::string& name, engine::SceneObject& parent,
                               const Vec3& local) {
        engine::SceneObject& object = engine.createObject(name);
        // With false the parent is set without keeping the world place, and the next line then
        // fixes the local one. The object ends at the parent's place plus the offset.
        object.transform().setParent(&parent.transform(), false);
        object.transform().setLocalPosition(local);
        return object;
    }

    // Every object of the case goes, active or not.
    void clear() {
        // Goes through the roots of the scene, so objects that a case added, such as Late or
        // Sensor, are removed too. The step afterwards lets the destruction finish before the next
        // build() reuses the same places.
        for (const auto& root : engine.activeScene().roots())
            engine.destroy(*root);
        step();
    }
};

// Runs a table of single changes against fresh lanes. A row names the change, the lane to look
// along, and the object, distance and body the ray must report, with null for no hit or no body.
TEST_F(ChangeTrackingTest, RaysSeeEachChangeAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Lanes&)> change;
        float laneX;
        const char* expected;  // the object hit; null for none
        float distance;
        const char* body;  // the hit's body; null for a static collider
    };
    // Moves by a world offset, whatever the transform hangs below.
    const auto move = [](engine::Transform& t, const Vec3& by) {
        t.setPosition(t.position() + by);
    };
    const Case cases[] = {
        {"nothing changed", [](Lanes&) {}, 0, "Wall", 9, nullptr},
        {"grandparent moved",
         [&](Lanes& l) {
             // The wall is two levels below what moves and is never touched itself: 9 + 5 = 14.
             move(*l.grandparent, {0, 0, 5});
         },
         0, "Wall", 14, nullptr},
        {"grandparent moved twice in a frame",
         [&](Lanes& l) {
             // 30 - 25 leaves 5, so the ray must meet the wall at 14. Acting on the first move
             // alone would give 39, on the second alone no hit at all.
             move(*l.grandparent, {0, 0, 30});
             move(*l.grandparent, {0, 0, -25});
         },
         0, "Wall", 14, nullptr},
        {"moved, stepped, moved back",
         [&](Lanes& l) {
             move(*l.grandparent, {0, 0, 5});
             // The step lets the world take in the first move. The move back must then be noticed
             // as a new change, or the wall would still be met at 14.
             step();
             move(*l.grandparent, {0, 0, -5});
         },
         0, "Wall", 9, nullptr},
        {"grandparent turned about",
         [](Lanes& l) {
             // Half a turn about the vertical axis carries the wall from z = 10 to z = -10, behind
             // the start of the ray.
             l.grandparent->setEulerAngles({0, 180, 0});
         },
         0, nullptr, 0, nullptr},
        {"parent deactivated", [](Lanes& l) { l.parent->setActive(false); }, 0, nullptr, 0,
         nullptr},
        {"moved while its parent was inactive",
         [&](Lanes& l) {
             // The move happens while the collider is out of the world, so switching it on again
             // must read the present place and not bring back the old one.
             l.parent->setActive(false);
             move(*l.grandparent, {0, 0, 5});
             l.parent->setActive(true);
         },
         0, "Wall", 14, nullptr},
        {"layer changed off the mask", [](Lanes& l) { l.wall->setLayer(kOtherLayer); }, 0, nullptr,
         0, nullptr},
        {"re-parented, keeping its local place",
         [](Lanes& l) { l.wall->transform().setParent(l.elsewhere, false); }, 0, "Wall", 29,
         nullptr},
        {"re-parented, then its new parent moved",
         [&](Lanes& l) {
             // With true the wall keeps its world place at z = 10, and the new parent's move takes
             // it to 15, so it is met at 14. Still following the old parent would add 50 to that.
             l.wall->transform().setParent(l.elsewhere, true);
             move(*l.elsewhere, {0, 0, 5});
             move(*l.grandparent, {0, 0, 50});  // no longer above it
         },
         0, "Wall", 14, nullptr},
        {"collider added while its object is inactive",
         [&](Lanes&) {
             engine::SceneObject& late = engine.createObject("Late");
             // While inactive the new box must not be hit, although at z = 4 it stands in front of
             // the wall. The ray goes through to the wall at 9.
             late.setActive(false);
             late.transform().setPosition({0, 1, 4});
             late.addComponent<engine::BoxCollider>().setSize({4, 2, 2});
         },
         0, "Wall", 9, nullptr},
        {"collider added while its object is inactive, then activated",
         [&](Lanes&) {
             engine::SceneObject& late = engine.createObject("Late");
             late.setActive(false);
             late.addComponent<engine::BoxCollider>().setSize({4, 2, 2});
             // Moved after the collider was added but before activation. Its front is then at 4 -
             // 1 = 3, ahead of the wall.
             late.transform().setPosition({0, 1, 4});
             late.setActive(true);
         },
         0, "Late", 3, nullptr},
        {"moved during a physics callback",
         [&](Lanes& l) {
             // Sensor and pusher overlap at z = -20, behind the start of the ray, so they cannot
             // be hit themselves. The single step calls the mover once, which puts the wall at 15
             // and the hit at 14.
             engine::SceneObject& sensor = box("Sensor", {0, 1, -20});
             sensor.getComponent<engine::BoxCollider>()->setTrigger(true);
             auto& mover = sensor.addComponent<MoveOnStay>();
             mover.target = l.grandparent;
             mover.offset = {0, 0, 5};
             body("Pusher", {0, 1, -20});
             step();
             engine.findObject("Pusher")->setActive(false);
         },
         0, "Wall", 14, nullptr},
        {"body's parent moved",
         [&](Lanes& l) {
             move(*l.convoy, {0, 0, 5});
         },
         10, "Chassis", 44, "Car"},
        {"kinematic body's parent moved",
         [&](Lanes& l) {
             // A kinematic body is not moved by forces, but it must still follow a parent moved by
             // the game: 39 + 5 = 44, as for the ordinary body above.
             l.car->setKinematic(true);
             move(*l.convoy, {0, 0, 5});
         },
         10, "Chassis", 44, "Car"},
        {"part moved on its body",
         [](Lanes& l) {
             // Just the part moves, from 40 to 30, while its body stays. The hit at 29 must still
             // name the car.
             l.chassis->transform().setLocalPosition({0, 1, -10});
         },
         10, "Chassis", 29, "Car"},
        {"collider re-parented onto a body",
         [](Lanes& l) {
             // The wall changes both lane and owner. At 40 - 20 = 20 it stands in front of the
             // chassis, is met at 19, and now reports the car as its body.
             l.wall->transform().setParent(&l.car->transform(), false);
             l.wall->transform().setLocalPosition({0, 1, -20});
         },
         10, "Wall", 19, "Car"},
        {"part re-parented off its body, then the body moved",
         [&](Lanes& l) {
             // The chassis keeps its world place at z = 40 and becomes a static collider. The
             // convoy's move then takes the car away without it, so the distance stays 39 and no
             // body is reported.
             l.chassis->transform().setParent(l.elsewhere, true);
             move(*l.convoy, {0, 0, 50});
         },
         10, "Chassis", 39, nullptr},
        {"body carried by a body the simulation moved",
         [&](Lanes& l) {
             // The trailer has a body of its own below the car's, so the hit must name the
             // trailer. Its front starts at 19, and four steps of 0.02 seconds at -25 bring it 2
             // nearer, to 17.
             engine::SceneObject& trailer = child("Trailer", l.car->sceneObject(), {0, 1, -20});
             trailer.addComponent<engine::BoxCollider>().setSize({4, 2, 2});
             trailer.addComponent<engine::Rigidbody>().setKinematic(true);
             l.car->setVelocity({0, 0, -25});
             step(4);
         },
         10, "Trailer", 17, "Trailer"},
        {"body's layer changed off the mask",
         [](Lanes& l) {
             // The collider sits on the chassis, so its layer is changed along with that of the
             // body's object.
             l.car->sceneObject().setLayer(kOtherLayer);
             l.chassis->setLayer(kOtherLayer);
         },
         10, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lanes lanes = build();
        c.change(lanes);
        engine::RaycastHit hit;
        // Cast right after the change, with no step between except those a case runs itself, so
        // the query has to see the new state on its own. At y = 1 it passes through the middle of
        // the boxes.
        const bool found =
            world().raycast({c.laneX, 1, 0}, {0, 0, 1}, 100, engine::layerBit(0), hit);
        EXPECT_EQ(found, c.expected != nullptr);
        // The hit is read just when one was both found and expected; a mismatch has already been
        // reported by the line above.
        if (found && c.expected) {
            EXPECT_EQ(hit.collider->sceneObject().name(), c.expected);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            EXPECT_EQ(hit.rigidbody ? hit.rigidbody->sceneObject().name() : "none",
                      c.body ? c.body : "none");
        }
        clear();
    }
}

TEST_F(ChangeTrackingTest, TriggersOverlapWhereTheirAncestorsPutThem) {
    // Keeps two triggers in view, one moved by a transform two levels up and one moved on its own
    // body, and counts the overlaps reported in single steps.
    Lanes lanes = build();
    // A static trigger below the grandparent, and one on the body's child.
    engine::SceneObject& gate = child("Gate", *lanes.parent, {0, 1, -30});
    auto& gateTrigger = gate.addComponent<engine::BoxCollider>();
    gateTrigger.setTrigger(true);
    gateTrigger.setSize({2, 2, 2});
    auto& gateRecord = gate.addComponent<Recorder>();
    // The nose starts in the same place as the chassis. Both belong to the car, so this overlap
    // must not be reported, and its record is expected to stay empty at first.
    engine::SceneObject& nose = child("Nose", lanes.car->sceneObject(), {0, 1, 0});
    auto& noseTrigger = nose.addComponent<engine::BoxCollider>();
    noseTrigger.setTrigger(true);
    noseTrigger.setSize({2, 2, 2});
    auto& noseRecord = nose.addComponent<Recorder>();
    body("Probe", {0, 1, 0});
    body("Far", {10, 1, 60});
    step();
    EXPECT_TRUE(gateRecord.stays.empty());
    EXPECT_TRUE(noseRecord.stays.empty());

    // The gate goes from z = -30 to 0, where the probe is. The nose goes from 40 to 60, where the
    // far body is.
    lanes.grandparent->setPosition({0, 0, 30});     // the gate onto the probe
    nose.transform().setLocalPosition({0, 1, 20});  // the nose onto the far body
    step();
    // One step over one body gives exactly one entry, which makes the counts below a measure of
    // the steps spent overlapping.
    ASSERT_EQ(gateRecord.stays.size(), 1u);
    EXPECT_EQ(gateRecord.stays[0].other, "Probe");
    ASSERT_EQ(noseRecord.stays.size(), 1u);
    EXPECT_EQ(noseRecord.stays[0].other, "Far");

    // Off the probe while inactive: back on, it overlaps nothing.
    gate.setActive(false);
    // Takes the gate back to z = -30 while it is switched off. If it returned at its old place,
    // the next step would add a second entry.
    lanes.grandparent->setPosition({0, 0, 0});
    gate.setActive(true);
    step();
    EXPECT_EQ(gateRecord.stays.size(), 1u);

    // Back over the probe, but on a layer that does not meet the probe's.
    world().ignoreLayerCollision(kOtherLayer, 0);
    gate.setLayer(kOtherLayer);
    // The gate is over the probe again, so from here the layer alone can keep the count at 1.
    lanes.grandparent->setPosition({0, 0, 30});
    step();
    EXPECT_EQ(gateRecord.stays.size(), 1u);
    // Nothing moves this time. The new entry shows that the place was right all along and that
    // changing the layer is enough to let the pair meet.
    gate.setLayer(0);
    step();
    EXPECT_EQ(gateRecord.stays.size(), 2u);
}

// Covers the moment within an activation when the collider is already on and its body is not: the
// collider must end up with the body if that joins, and on its own if it does not.
TEST_F(ChangeTrackingTest, ColliderActivatedBeforeItsBodyBecomesPartOfItOrStaticIfItNeverJoins) {
    struct Case {
        const char* what;
        bool bodySwitchedOff;
        const char* body;  // the hit's body; null for a static collider
    };
    const Case cases[] = {
        {"the body joins after the collider", false, "Crate"},
        {"the body is switched off before it joins", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject& crate = engine.createObject("Crate");
        // Put together while inactive, so that the components are enabled in one go by
        // setActive(true) further down, in the order in which they were added.
        crate.setActive(false);
        crate.transform().setPosition({0, 1, 5});
        crate.addComponent<engine::BoxCollider>().setSize({2, 2, 2});
        if (c.bodySwitchedOff)
            crate.addComponent<BodySwitch>();
        // Added last, after the collider and after BodySwitch if there is one, so the body can be
        // switched off before its own turn comes.
        crate.addComponent<engine::Rigidbody>().setUseGravity(false);
        crate.setActive(true);
        engine::RaycastHit hit;
        // No step is run after the activation. In both cases the crate must be hit; the difference
        // is whether a body is reported with it.
        ASSERT_TRUE(world().raycast({0, 1, 0}, {0, 0, 1}, 20, engine::kAllLayers, hit));
        EXPECT_EQ(hit.collider->sceneObject().name(), "Crate");
        EXPECT_EQ(hit.rigidbody ? hit.rigidbody->sceneObject().name() : "none",
                  c.body ? c.body : "none");
        clear();
    }
}

}  // namespace
}  // namespace physics_test
