/*
 * Checks how objects are copied, referenced, found, parented and carried across scene loads, and
 * how angles and random draws behave. Most tests build a small tree in the fixture's engine, act
 * on it and compare addresses, since a copy or a wrong search result would have the same name or
 * type. Destruction and scene changes asked for with destroy or loadScene take effect during the
 * next step(), so those tests check the state both before and after it. The angle and random tests
 * need no engine and use plain TEST.
 */
#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>
#include <set>

#include "support/engine_fixture.h"

using engine::Behaviour;
using engine::Quat;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using testing::ElementsAre;
using testing_support::EngineFixture;

namespace {

// Holds references inside and outside its own tree.
class Linker : public Behaviour<Linker> {
  public:
    Ref<SceneObject> inside;
    Ref<Transform> insideTransform;
    Ref<Linker> sibling;
    Ref<SceneObject> outside;
    // Mixes both kinds of target in one list, to show that copying remaps the elements of a
    // container one by one.
    std::vector<Ref<SceneObject>> many;
    int value = 0;
};

// Compares each axis with an absolute tolerance of 0.0001. A failure is reported at this line
// rather than at the caller's, which is why both vectors are printed.
void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

using ObjectTest = EngineFixture;

TEST_F(ObjectTest, CopyRemapsInternalReferencesKeepsOutsideOnesAndNamesTheClone) {
    SceneObject& world = make("world");
    SceneObject& car = engine.templates().createObject("Car");
    car.transform().setPosition({1, 2, 3});
    // Parented under the car, so copying the car copies the wheel too; world stays outside the
    // copied tree.
    SceneObject& wheel = engine.templates().createObject("Wheel", &car.transform());
    auto& linker = car.addComponent<Linker>();
    auto& wheelLinker = wheel.addComponent<Linker>();
    linker.inside = &wheel;
    linker.insideTransform = &wheel.transform();
    linker.sibling = &wheelLinker;
    linker.outside = &world;
    linker.many = {&wheel, &world};
    linker.value = 42;

    SceneObject& first = engine.instantiate(car);
    // The given position replaces the template's {1, 2, 3}, which the first copy keeps.
    SceneObject& second = engine.instantiate(car, Vec3(10, 0, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(first.name(), "Car(Clone)");
    EXPECT_EQ(second.name(), first.name()) << "per-car keys rely on copies sharing a name";
    expectNear(first.transform().position(), {1, 2, 3});
    expectNear(second.transform().position(), {10, 0, 0});

    auto* copied = first.getComponent<Linker>();
    SceneObject& copiedWheel = first.transform().child(0).sceneObject();
    EXPECT_EQ(copied->value, 42);
    // Compared by address: a reference still pointing at the template's wheel would pass a
    // comparison by name of the wheel's template.
    EXPECT_EQ(copied->inside.get(), &copiedWheel);
    EXPECT_EQ(copied->insideTransform.get(), &copiedWheel.transform());
    EXPECT_EQ(copied->sibling.get(), copiedWheel.getComponent<Linker>());
    EXPECT_EQ(copied->outside.get(), &world);
    EXPECT_THAT(copied->many,
                ElementsAre(Ref<SceneObject>(&copiedWheel), Ref<SceneObject>(&world)));
    EXPECT_EQ(linker.inside.get(), &wheel) << "the template is untouched";
    EXPECT_EQ(&copied->sceneObject(), &first);
}

TEST_F(ObjectTest, DestroyedTargetsReadEmptyAndImmediateDestructionIsAtOnce) {
    SceneObject& a = make("a");
    auto& linker = a.addComponent<Linker>();
    Ref<Linker> component(&linker);
    Ref<SceneObject> object(&a);
    // Destroying a component waits for the frame and leaves its object alive, whereas
    // destroyImmediate below empties the reference before it returns.
    engine.destroy(linker);
    EXPECT_TRUE(component);
    step();
    EXPECT_FALSE(component);
    EXPECT_TRUE(object);
    engine.destroyImmediate(a);
    EXPECT_FALSE(object);
    EXPECT_EQ(engine.findObject("a"), nullptr);
}

TEST_F(ObjectTest, FindingCoversActiveObjectsOnly) {
    SceneObject& parent = make("parent");
    SceneObject& child = make("child");
    child.transform().setParent(&parent.transform());
    auto& linker = child.addComponent<Linker>();
    EXPECT_EQ(engine.findObject("child"), &child);
    EXPECT_EQ(engine.findObjectOfType<Linker>(), &linker);
    EXPECT_EQ(parent.getComponentInChildren<Linker>(), &linker);
    EXPECT_EQ(child.getComponentInParent<Transform>(), &child.transform());
    EXPECT_EQ(parent.transform().find("child"), &child.transform());

    // Only the parent is switched off, yet the child drops out of the engine-wide searches too.
    // Searches that start from the parent still reach it, by path or with the flag for inactive
    // objects.
    parent.setActive(false);
    EXPECT_EQ(engine.findObject("child"), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Linker>(), nullptr);
    EXPECT_EQ(parent.getComponentInChildren<Linker>(true), &linker);
    EXPECT_EQ(parent.transform().find("child"), &child.transform());
}

TEST_F(ObjectTest, KeptFindKeepsItsFindUntilItGoesOrIsInactive) {
    engine::KeptFind<Linker> kept;
    // An empty result is not kept: the next call searches again and finds the component added in
    // between.
    EXPECT_EQ(kept.get(), nullptr);
    auto& first = make("first").addComponent<Linker>();
    EXPECT_EQ(kept.get(), &first);
    // A second one found earlier by a search is not picked up while the first stays.
    SceneObject& holder = make("second");
    auto& second = holder.addComponent<Linker>();
    holder.transform().setAsFirstSibling();
    // Proves that a fresh search would now give the second one; without this the next check could
    // pass even if nothing were kept.
    ASSERT_EQ(engine.findObjectOfType<Linker>(), &second);
    EXPECT_EQ(kept.get(), &first);
    first.sceneObject().setActive(false);
    EXPECT_EQ(kept.get(), &second);
    // Has to come before the destruction below, or no active Linker would be left to fall back on.
    first.sceneObject().setActive(true);
    engine.destroyImmediate(holder);
    EXPECT_EQ(kept.get(), &first);
}

TEST(TransformTest, EulerAnglesApplyZThenXThenYAndReadBackIn0To360) {
    // Angles are in degrees. The last row fixes the order: a pitch of 30 turns {0, 0, 1} into {0,
    // -0.5, 0.866}, then a yaw of 90 gives {0.866, -0.5, 0}. Yaw first would end at {1, 0, 0}.
    const struct {
        Vec3 euler;
        Vec3 forward;
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 0, 90}, {0, 0, 1}},
        {{30, 90, 0}, {0.866025f, -0.5f, 0}},
    };
    for (const auto& c : cases) {
        expectNear(engine::quatFromEuler(c.euler) * Vec3(0, 0, 1), c.forward);
    }
    // Negative angles come back a full turn higher, -20 as 340.
    expectNear(engine::eulerFromQuat(engine::quatFromEuler({10, -20, 30})), {10, 340, 30});
    expectNear(engine::eulerFromQuat(engine::quatFromEuler({-5, 0, 0})), {355, 0, 0});
    // z before x: a roll then a pitch is not a pitch then a roll.
    expectNear(engine::quatFromEuler({90, 0, 90}) * Vec3(1, 0, 0), {0, 0, 1});
}

TEST_F(ObjectTest, ParentingKeepsWorldPlacementOrLocalOnRequest) {
    SceneObject& parent = make("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& a = make("a");
    a.transform().setPosition({0, 0, 5});
    // Keeps the world placement, so the local scale has to undo the parent's: 1 / 2 = 0.5.
    a.transform().setParent(&parent.transform());
    expectNear(a.transform().position(), {0, 0, 5});
    expectNear(a.transform().localScale(), {0.5f, 0.5f, 0.5f});
    expectNear(a.transform().forward(), {0, 0, 1});

    SceneObject& b = make("b");
    b.transform().setPosition({0, 0, 1});
    // Keeps the local values instead: {0, 0, 1} is doubled to {0, 0, 2}, turned by 90 degrees to
    // {2, 0, 0} and moved by 10 to {12, 0, 0}.
    b.transform().setParent(&parent.transform(), false);
    expectNear(b.transform().position(), {12, 0, 0});
    expectNear(b.transform().forward(), {1, 0, 0});
    expectNear(b.transform().right(), {0, 0, -1});

    b.transform().setAsFirstSibling();
    EXPECT_EQ(b.transform().siblingIndex(), 0);
    EXPECT_EQ(&parent.transform().child(1), &a.transform());
    // b is already a child of parent, so this would close a loop; the engine reports it in the
    // log.
    parent.transform().setParent(&b.transform());
    EXPECT_TRUE(logs.contains("below itself"));
}

class SceneTest : public EngineFixture {
  protected:
    SceneTest() {
        engine.addScene("menu", [](engine::Scene& s) { s.createObject("menu object"); });
        // A staged scene is built by a coroutine; each co_yield ends a stage and hands out the
        // progress so far, here 0.25 to 1.
        engine.addStagedScene("highway", [](engine::Scene& s) -> engine::SceneBuild {
            for (int i = 0; i < 4; ++i) {
                s.createObject("piece " + std::to_string(i));
                co_yield (i + 1) / 4.0f;
            }
        });
        engine.loadSceneNow(0);
    }
};

TEST_F(SceneTest, BackgroundLoadReportsProgressThenSwitchesAndKeepsPersistentObjects) {
    SceneObject& keeper = make("keeper");
    engine.dontDestroyOnLoad(keeper);
    auto load = engine.loadSceneAsync("highway");
    std::vector<float> progress;
    // The limit of 10 ends the test if the load never finishes.
    for (int i = 0; i < 10 && !load->isDone(); ++i) {
        EXPECT_EQ(engine.activeScene().name(), "menu")
            << "the old scene runs while the new one builds";
        step();
        progress.push_back(load->progress());
    }
    // Four frames build one piece each. The fifth lets the builder run to its end and switches
    // scenes, hence the second 1.
    EXPECT_THAT(progress, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f, 1.0f));
    EXPECT_EQ(engine.activeScene().name(), "highway");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_NE(engine.findObject("piece 3"), nullptr);
    EXPECT_EQ(engine.findObject("menu object"), nullptr);
    EXPECT_EQ(engine.findObject("keeper"), &keeper);
}

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndUnknownScenesAreReported) {
    engine.loadScene("highway");
    EXPECT_EQ(engine.activeScene().name(), "menu");
    step();
    EXPECT_EQ(engine.activeScene().name(), "highway");
    // The switch comes after the frame's time has been added, so the new scene starts at zero.
    EXPECT_NEAR(engine.clock().timeSinceSceneLoad(), 0.0, 1e-9);
    engine.loadScene(7);
    engine.loadScene("nowhere");
    step();
    EXPECT_EQ(engine.activeScene().name(), "highway");
    EXPECT_TRUE(logs.contains("Scene 7 is not in the build list"));
    EXPECT_TRUE(logs.contains("Scene 'nowhere' is not in the build list"));
}

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundAndFloatDrawsIncludeBothEnds) {
    engine::Random random(7);
    std::set<int> seen;
    // With 30 possible values, 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i)
        seen.insert(random.range(15, 45));
    EXPECT_EQ(seen.size(), 30u);
    EXPECT_EQ(*seen.begin(), 15);
    EXPECT_EQ(*seen.rbegin(), 44);
    // An empty range gives its lower bound.
    EXPECT_EQ(random.range(3, 3), 3);
    for (int i = 0; i < 2000; ++i) {
        const float f = random.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    engine::Random a(99), b(99);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace
