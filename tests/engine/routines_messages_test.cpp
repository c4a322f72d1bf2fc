/*
 * Drives coroutine routines, repeating timers, named messages, events and the main-thread queue by
 * stepping frames by hand and looking at the state after each step. Countdown is the shared probe:
 * its constructor registers handlers by name, and its public counters record what ran. Time
 * advances through the fixture's stepping, so a test can place a check just before or just after a
 * wait runs out. The event test needs no engine.
 */
#include <gmock/gmock.h>

#include <thread>

#include "support/engine_fixture.h"

using engine::Behaviour;
using engine::Routine;
using engine::SceneObject;
using testing::ElementsAre;
using testing_support::EngineFixture;

namespace {

// The names registered in the constructor are what startRoutine, invokeRepeating and the message
// calls look up, so a renamed string here makes those calls miss their handler.
class Countdown : public Behaviour<Countdown> {
  public:
    Countdown() {
        onRoutine("Finish", &Countdown::finish);
        onMessage("Ping", &Countdown::ping);
        onMessage("Add", &Countdown::add);
    }
    Routine finish(float delay) {
        steps.push_back("begun");
        co_await engine::wait(delay);
        steps.push_back("finished");
    }
    Routine everyFrame() {
        for (;;) {
            // Counts before it waits, so starting the routine already makes the count 1 and each
            // later frame adds one.
            ++frames;
            co_await engine::nextFrame();
        }
    }
    void ping() { ++pings; }
    void add(float amount) { total += amount; }

    std::vector<std::string> steps;
    int frames = 0;
    int pings = 0;
    float total = 0.0f;
};

using RoutineTest = EngineFixture;

TEST_F(RoutineTest, NamedRoutineRunsAtOnceToItsWaitAndResumesAfterGameTime) {
    auto& c = make("c").addComponent<Countdown>();
    c.startRoutine("Finish", 1.0f);
    EXPECT_THAT(c.steps, ElementsAre("begun"));

    runFor(0.5f);
    engine.clock().setTimeScale(0.0f);
    runFor(5.0f);
    EXPECT_THAT(c.steps, ElementsAre("begun")) << "a time scale of 0 holds game-time waits";

    engine.clock().setTimeScale(1.0f);
    // Game time stands at 0.5 + 0.45 = 0.95 s, since the 5 s spent at scale 0 do not count. The
    // next 0.1 s takes it past the 1 s wait.
    runFor(0.45f);
    EXPECT_THAT(c.steps, ElementsAre("begun"));
    runFor(0.1f);
    EXPECT_THAT(c.steps, ElementsAre("begun", "finished"));
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameAndUnscaledWaitIgnoresThePause) {
    struct Waiter : Behaviour<Waiter> {
        Routine run(float seconds, bool unscaled) {
            co_await (unscaled ? engine::waitUnscaled(seconds) : engine::wait(seconds));
            done = true;
        }
        bool done = false;
    };
    auto& zero = make("zero").addComponent<Waiter>();
    zero.startRoutine(zero.run(0.0f, false));
    // Even a wait of zero suspends the routine, so nothing after it may run inside startRoutine.
    EXPECT_FALSE(zero.done);
    step();
    EXPECT_TRUE(zero.done);

    engine.clock().setTimeScale(0.0f);
    auto& unscaled = make("unscaled").addComponent<Waiter>();
    unscaled.startRoutine(unscaled.run(0.5f, true));
    runFor(0.55f);
    EXPECT_TRUE(unscaled.done);
}

TEST_F(RoutineTest, RoutinesStopWithDeactivationDestructionAndStopAll) {
    SceneObject& a = make("a");
    auto& deactivated = a.addComponent<Countdown>();
    deactivated.startRoutine(deactivated.everyFrame());
    auto& destroyed = make("b").addComponent<Countdown>();
    destroyed.startRoutine(destroyed.everyFrame());
    auto& stopped = make("c").addComponent<Countdown>();
    stopped.startRoutine(stopped.everyFrame());
    step(2);
    // One count from the start itself and two from the two frames.
    EXPECT_EQ(deactivated.frames, 3);

    a.setActive(false);
    engine.destroy(destroyed.sceneObject());
    stopped.stopAllRoutines();
    step(3);
    a.setActive(true);
    step(2);
    EXPECT_EQ(deactivated.frames, 3) << "reactivation does not restart a routine";
    EXPECT_EQ(stopped.frames, 3);
    // An id of 0 means that no routine was started, both for an unknown name and for an inactive
    // object.
    EXPECT_EQ(deactivated.startRoutine("Unknown"), 0u);
    EXPECT_TRUE(logs.contains("Routine 'Unknown' not found on a"));

    a.setActive(false);
    EXPECT_EQ(deactivated.startRoutine(deactivated.everyFrame()), 0u);
    EXPECT_TRUE(logs.contains("is inactive"));
}

TEST_F(RoutineTest, RepeatingTimerCallsNamedHandlerInGameTime) {
    auto& c = make("c").addComponent<Countdown>();
    // With frames of 0.1 s, the first call falls due at 1.0 s, on the tenth step. Ten more steps
    // reach 2.0 s and bring the calls due at 1.5 s and 2.0 s, three in all.
    runner.setFrameSeconds(0.1f);
    c.invokeRepeating("Ping", 1.0f, 0.5f);
    step(9);
    EXPECT_EQ(c.pings, 0);
    step(1);
    EXPECT_EQ(c.pings, 1);
    step(10);
    EXPECT_EQ(c.pings, 3);
    engine.clock().setTimeScale(0.0f);
    step(30);
    EXPECT_EQ(c.pings, 3);
    engine.clock().setTimeScale(1.0f);
    EXPECT_TRUE(c.isInvoking("Ping"));
    c.cancelInvoke("Ping");
    runFor(2.0f);
    EXPECT_EQ(c.pings, 3);
    EXPECT_FALSE(c.isInvoking("Ping"));
}

TEST_F(RoutineTest, MessagesReachOneObjectOrAWholeSubtreeAndSkipInactiveOnes) {
    SceneObject& root = make("root");
    auto& top = root.addComponent<Countdown>();
    SceneObject& child = make("child");
    child.transform().setParent(&root.transform());
    auto& below = child.addComponent<Countdown>();
    SceneObject& off = make("off");
    off.transform().setParent(&child.transform());
    auto& inactive = off.addComponent<Countdown>();
    off.setActive(false);

    // Sending reaches the one object, so the child's total stays 0; the broadcast below goes down
    // the tree as well and makes the root's total 2 + 3 = 5.
    root.sendMessage("Add", 2.0f);
    EXPECT_EQ(top.total, 2.0f);
    EXPECT_EQ(below.total, 0.0f);

    // The argument is an int while the handler takes a float, so the message has to convert it.
    root.broadcastMessage("Add", 3);
    // A message without a listener must pass quietly.
    root.broadcastMessage("NobodyListens");
    EXPECT_EQ(top.total, 5.0f);
    EXPECT_EQ(below.total, 3.0f);
    EXPECT_EQ(inactive.total, 0.0f);
}

TEST(EventTest, UnsubscribingDuringARaiseIsSafeAndOrderIsKept) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first handler because that handler captures it by reference; the real
    // token is assigned once the second subscription exists.
    engine::SubscriptionToken second = 0;
    engine::SubscriptionToken first = event.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.unsubscribe(second);  // a later handler goes
        // The handler goes on to use its captures after removing itself, so the event must keep it
        // alive until it returns.
        event.unsubscribe(first);   // and so does this one
        event.subscribe([&](int) { calls.push_back("added"); });
    });
    second = event.subscribe([&](int) { calls.push_back("second"); });
    event.subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });

    event.raise(7);
    // The removed second handler is skipped in the very raise that removed it, and the one added
    // during the raise waits for the next.
    EXPECT_THAT(calls, ElementsAre("first 7", "third 7"));
    calls.clear();
    event.raise(8);
    EXPECT_THAT(calls, ElementsAre("third 8", "added"));
    EXPECT_EQ(event.subscriberCount(), 2u);

    engine::Event<> nobody;
    nobody.raise();
}

}  // namespace

TEST_F(RoutineTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadInOrderEachFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        // The queue is fetched here on the main thread and moved into the worker's capture, so the
        // worker itself never touches the engine. The index is copied because the loop variable
        // changes.
        workers.emplace_back([&, i, queue = engine.mainThreadQueue()] {
            queue->post([&, i] {
                // The vectors need no lock, since the tasks that fill them run on the main thread
                // during a step.
                order.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
        });
        workers.back().join();  // one after another, so the order is known
    }
    EXPECT_TRUE(order.empty()) << "nothing runs before the next frame";
    step();
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3));
    for (auto id : ranOn)
        EXPECT_EQ(id, mainThread);

    // A task that posts again runs on the following frame, not in the same drain.
    engine.postToMainThread([&] { engine.postToMainThread([&] { order.push_back(9); }); });
    step();
    EXPECT_EQ(order.size(), 4u);
    step();
    EXPECT_EQ(order.back(), 9);
}
