/*
 * Checks that an exception thrown by a component's callback stops at the engine, becomes one log
 * line and leaves the rest of the frame running. One component throws from the callback that the
 * test case names, while another, on its own object, counts frames to show that it is not
 * affected. Two frames, a message, a routine and switching the object off and on reach every
 * callback in the table. Where CORVANE_CHECKS is set, a death test also checks the text of a
 * failed assertion.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "support/engine_fixture.h"

using engine::Behaviour;
using engine::Routine;
using testing_support::EngineFixture;

namespace {

// Throws from the callback named in `failing`; counts the frames it saw.
class Faulty : public Behaviour<Faulty> {
  public:
    Faulty() {
        onMessage("Poke", &Faulty::poke);
        onRoutine("Stumble", &Faulty::stumble);
    }
    void awake() override { failIf("awake"); }
    void start() override { failIf("start"); }
    void update() override {
        // Counted before the throw, so a failing update still shows that it was called.
        ++updates;
        failIf("update");
    }
    void lateUpdate() override { failIf("lateUpdate"); }
    void onDisable() override { failIf("onDisable"); }
    void poke() { failIf("Poke"); }
    Routine stumble() {
        // Waiting first makes the throw happen when the engine resumes the routine, not inside
        // startRoutine().
        co_await engine::nextFrame();
        failIf("Stumble");
    }
    void failIf(const std::string& callback) {
        if (callback == failing)
            throw std::runtime_error("broken " + callback);
    }

    std::string failing;
    int updates = 0;
};

class Counter : public Behaviour<Counter> {
  public:
    void update() override { ++updates; }
    int updates = 0;
};

using CallbackBoundaryTest = EngineFixture;

TEST_F(CallbackBoundaryTest,
       AnEscapingExceptionIsOneLineNamingObjectComponentAndCallbackAndTheFrameGoesOn) {
    struct Case {
        std::string callback;
        std::string reported;  // how the log line names the callback
        std::size_t calls;     // how often the two frames below call it
    };
    const Case cases[] = {{"awake", "awake", 1},         {"start", "start", 1},
                          {"update", "update", 2},       {"lateUpdate", "lateUpdate", 2},
                          {"onDisable", "onDisable", 1}, {"Poke", "A message handler", 1},
                          {"Stumble", "A routine", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        logs.clear();
        auto& object = engine.createObject("Wreck");
        // Inactive until failing is set, because awake() runs on activation and would otherwise
        // find no name to match.
        object.setActive(false);
        auto& faulty = object.addComponent<Faulty>();
        faulty.failing = c.callback;
        auto& bystander = engine.createObject("Bystander").addComponent<Counter>();
        object.setActive(true);
        faulty.startRoutine("Stumble");
        step();
        object.sendMessage("Poke");
        // Off and on again calls onDisable() once but awake() and start() no second time, and
        // leaves the object active for the second frame.
        object.setActive(false);
        object.setActive(true);
        step();

        EXPECT_EQ(logs.count("failed in object 'Wreck', component Faulty: broken " + c.callback),
                  c.calls)
            << "one line per escape: " << testing::PrintToString(logs.lines());
        EXPECT_TRUE(logs.contains(c.reported + " failed in object 'Wreck'"));
        EXPECT_EQ(bystander.updates, 2) << "the rest of the frame still ran";
        EXPECT_EQ(faulty.updates, 2) << "a failed callback does not end the component's frames";
        EXPECT_THAT(engine.validate(), testing::IsEmpty());
        // Only after the counts are read, since destroying an active object may call onDisable()
        // again.
        engine.destroyImmediate(object);
        engine.destroyImmediate(bystander.sceneObject());
    }
}

#if CORVANE_CHECKS
using AssertionDeathTest = EngineFixture;

TEST_F(AssertionDeathTest, AFailedCheckNamesTheObjectAndTheComponent) {
    auto& counter = make("Gauge").addComponent<Counter>();
    // No frame has run, so updates is 0 and the check fails. The text is a regular expression,
    // hence the escaped brackets.
    EXPECT_DEATH(CORVANE_ASSERT(counter.updates > 0, counter, "no update yet"),
                 "counter.updates > 0 \\(no update yet\\) in object 'Gauge', component Counter");
}
#endif

}  // namespace
