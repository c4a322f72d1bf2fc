/*
 * Checks the order in which the engine calls component callbacks, from scene load through frames
 * to destruction. Recorder components append one text per callback to a shared journal, and the
 * scene builder and load subscriber in the first test write their own marks into it, so a single
 * exact comparison proves the relative order. A test sets up objects, runs frames with step() and
 * compares, clearing the journal between phases so that each comparison covers one phase. The
 * frame cap test reads the game clock instead.
 */
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

using engine::Behaviour;
using engine::Routine;
using engine::SceneObject;
using testing::ElementsAre;
using testing_support::EngineFixture;

namespace {

std::vector<std::string> journal;

// Writes every callback it gets to the journal as "<tag>.<callback>".
class Recorder : public Behaviour<Recorder> {
  public:
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    std::string tag;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    void note(const char* what) { journal.push_back(tag + "." + what); }
};

class LifecycleTest : public EngineFixture {
  protected:
    // Googletest builds a new fixture for each test, so entries left by an earlier test are gone
    // before the body runs.
    LifecycleTest() { journal.clear(); }
    // The journal without physics steps, whose count per frame varies.
    static std::vector<std::string> framesOnly() {
        std::vector<std::string> kept;
        for (const auto& entry : journal) {
            // The word is matched anywhere in the entry, so a tag containing it would lose all its
            // entries.
            if (entry.find("fixedUpdate") == std::string::npos)
                kept.push_back(entry);
        }
        return kept;
    }
};

TEST_F(LifecycleTest, SceneLoadWakesObjectsThenNotifiesThenStartsBeforeTheFirstFrame) {
    engine.addScene("level", [](engine::Scene& scene) {
        scene.createObject("a").addComponent<Recorder>("a");
        SceneObject& hidden = scene.createObject("b");
        hidden.addComponent<Recorder>("b");
        // Switched off before the builder returns, so the load leaves b asleep and b is missing
        // from the journal until it is activated below.
        hidden.setActive(false);
        // Expected first in the journal although a's component was added earlier: adding a
        // component during a build does not wake it yet.
        journal.push_back("built");
    });
    engine.sceneLoaded().subscribe(
        [](engine::Scene& s) { journal.push_back("loaded " + s.name()); });
    engine.loadSceneNow(0);
    EXPECT_THAT(journal, ElementsAre("built", "a.awake", "a.onEnable", "loaded level"));

    journal.clear();
    // A frame of 0.02 s holds exactly one physics step, so the unfiltered journal can list a
    // single fixedUpdate.
    runner.setFrameSeconds(0.02f);
    step();
    EXPECT_THAT(journal, ElementsAre("a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"));

    journal.clear();
    engine.activeScene().find("b", true)->setActive(true);
    EXPECT_THAT(journal, ElementsAre("b.awake", "b.onEnable"));
}

TEST_F(LifecycleTest, CopyOfActiveTemplateWakesDuringTheCopyAndInactiveOneOnFirstActivation) {
    SceneObject& active = engine.templates().createObject("active");
    active.addComponent<Recorder>("t");
    SceneObject& copy = engine.instantiate(active);
    // One pair of entries, not two: the template carries the same tag, so a callback on the
    // template itself would show up here as well.
    EXPECT_THAT(journal, ElementsAre("t.awake", "t.onEnable"));
    EXPECT_EQ(copy.name(), "active(Clone)");

    journal.clear();
    SceneObject& inactive = engine.templates().createObject("inactive");
    inactive.addComponent<Recorder>("i");
    inactive.setActive(false);
    SceneObject& later = engine.instantiate(inactive);
    EXPECT_TRUE(journal.empty()) << "a template is never live and an inactive copy waits";
    // The three switches give one awake, on the first activation; later ones repeat only onEnable.
    // No frame runs in between, so no start appears.
    later.setActive(true);
    later.setActive(false);
    later.setActive(true);
    EXPECT_THAT(journal, ElementsAre("i.awake", "i.onEnable", "i.onDisable", "i.onEnable"));
}

TEST_F(LifecycleTest, DisableAndDestroyOrder) {
    SceneObject& parent = make("parent");
    auto& recorder = parent.addComponent<Recorder>("p");
    make("child").transform().setParent(&parent.transform());
    parent.transform().child(0).sceneObject().addComponent<Recorder>("c");
    // Gets both start calls out of the way, so that they do not appear in the comparisons below.
    step();
    journal.clear();

    recorder.setEnabled(false);
    recorder.setEnabled(true);
    EXPECT_THAT(journal, ElementsAre("p.onDisable", "p.onEnable"));

    journal.clear();
    engine.destroy(parent);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    engine::Ref<SceneObject> ref(&parent);
    // The frame runs its passes in full before the destruction. Then onDisable goes from parent to
    // child, and onDestroy from child to parent once both are disabled.
    step();
    EXPECT_FALSE(ref);
    // p was re-enabled after c, so it now comes after c in each pass.
    EXPECT_THAT(framesOnly(),
                ElementsAre("c.update", "p.update", "c.lateUpdate", "p.lateUpdate", "p.onDisable",
                            "c.onDisable", "c.onDestroy", "p.onDestroy"));
}

TEST_F(LifecycleTest, ComponentEnabledDuringAFrameStartsBeforeItsFirstUpdate) {
    struct Spawner : Behaviour<Spawner> {
        void update() override {
            if (spawned)
                return;
            spawned = true;
            // Created in the middle of the update pass, so late misses update in this frame but is
            // started in time for lateUpdate.
            engine::runtime().createObject("late").addComponent<Recorder>("late");
        }
        bool spawned = false;
    };
    make("spawner").addComponent<Spawner>();
    step();
    EXPECT_THAT(journal,
                ElementsAre("late.awake", "late.onEnable", "late.start", "late.lateUpdate"));
    journal.clear();
    step();
    EXPECT_THAT(framesOnly(), ElementsAre("late.update", "late.lateUpdate"));
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
    make("r").addComponent<Recorder>("r");
    runner.setFrameSeconds(0.05f);
    step(2);  // 0.1 s of game time: five steps of 0.02 s
    // A frame of 0.05 s is two and a half steps, so the test counts over both frames rather than
    // per frame.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixedUpdate"), 5);

    journal.clear();
    engine.clock().setTimeScale(0.0f);
    step(10);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixedUpdate"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.update"), 10)
        << "frames go on while paused";
}

TEST_F(LifecycleTest, LongFramesAreCappedAtAThirdOfASecond) {
    step();
    const double before = engine.clock().time();
    runner.setFrameSeconds(5.0f);
    step();
    EXPECT_NEAR(engine.clock().time() - before, 1.0 / 3.0, 1e-6);
}

}  // namespace

namespace {

// An intermediate class that overrides frame callbacks for the classes below
// it, as the post-effect base does.
class Ticking : public engine::Component {
  public:
    void update() override { journal.push_back(tag + ".update"); }
    void lateUpdate() override { journal.push_back(tag + ".lateUpdate"); }
    std::string tag;
};
class TickingLeaf : public Behaviour<TickingLeaf, Ticking> {
  public:
    void lateUpdate() override { journal.push_back(tag + ".leaf lateUpdate"); }
};
// Overrides nothing itself: update has to be found two classes up in Ticking and lateUpdate one
// class up in TickingLeaf.
class TickingLeafBelow : public Behaviour<TickingLeafBelow, TickingLeaf> {};

TEST_F(LifecycleTest, FrameCallbacksReachOverridesMadeInAnyClassAbove) {
    SceneObject& object = engine.createObject("o");
    object.addComponent<TickingLeaf>().tag = "leaf";
    object.addComponent<TickingLeafBelow>().tag = "below";
    step();
    journal.clear();
    step();
    EXPECT_THAT(framesOnly(), ElementsAre("leaf.update", "below.update", "leaf.leaf lateUpdate",
                                          "below.leaf lateUpdate"));
}

}  // namespace
