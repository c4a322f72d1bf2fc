// How the race feels: the near-miss label beside the car, the crash's sounds,
// the results board's best-score lines, the fade between scenes.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "content/boost_glow.h"
#include "content/content.h"
#include "content/crash_feel.h"
#include "content/highway_layout.h"
#include "content/near_miss_label.h"
#include "content/race_ui.h"
#include "content/results_board.h"
#include "effects/scenery/vx_viewport.h"
#include "gameplay/camera/car_camera.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/world/vx_traffic_car.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "saved_state/saved_game.h"

namespace app_test {
namespace {

// Plays the highway run frame by frame and checks what the player would see and hear around a near
// miss, a crash, the countdown and the results board. car() and scoring() look up the current
// run's player at each call, so they stay right after startHighwayRun() begins another run. Tests
// that need an undisturbed road call startHighwayRun(), then clearTraffic(), then press keys or
// call collide(), which hands a made-up contact straight to the car's components. Time moves on
// through step(), runFor() and runUntil(), with a frame counted as 0.02 s.
class GameFeel : public GameFixture {
  protected:
    engine::SceneObject& car() { return *run().player(); }
    gameplay::VX_PlayerHandler& scoring() {
        return *car().getComponent<gameplay::VX_PlayerHandler>();
    }
    void clearTraffic() {
        auto& traffic = *gameplay::VX_TrafficPooling::Instance();
        // The pooling component is switched off along with its cars so that it doesn't bring them
        // back. The pool stays filled, which is what lets collide() borrow a car from it.
        traffic.setEnabled(false);
        for (const auto& other : traffic.pool())
            other->sceneObject().setActive(false);
    }
    // What the physics world hands both of the car's components on a contact
    // with a traffic car at this speed.
    void collide(float speed) {
        engine::SceneObject& other =
            gameplay::VX_TrafficPooling::Instance()->pool().front()->sceneObject();
        engine::Collision c;
        // clearTraffic() has usually made the borrowed car inactive, so the collider search has to
        // include inactive objects. The pool must hold at least one car.
        c.collider = other.getComponentInChildren<engine::Collider>(true);
        c.rigidbody = other.getComponent<engine::Rigidbody>();
        c.relativeVelocity = {speed, 0.0f, 0.0f};
        c.contacts.push_back({car().transform().position() + engine::Vec3(0.9f, 0.5f, 0.0f),
                              {-1.0f, 0.0f, 0.0f},
                              -0.01f});
        scoring().onCollisionEnter(c);
        car().getComponent<content::CrashFeel>()->onCollisionEnter(c);
    }
};

bool overlaps(const engine::UiRect& a, const engine::UiRect& b) {
    // Strict comparisons mean that rectangles which merely share an edge don't overlap: 0..10 and
    // 10..20 fail at 10 < 10.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(GameFeel, NearMissLabelNeverCoversTheCar) {
    startHighwayRun();
    clearTraffic();
    // A kinematic body stays where each case puts it instead of being moved by the physics during
    // the steps.
    car().getComponent<engine::Rigidbody>()->setKinematic(true);
    // The race camera is held still; each case places the camera itself.
    auto& race = *engine.findObjectOfType<gameplay::CarCamera>();
    race.setEnabled(false);
    engine::Transform& eye = engine::Camera::main()->transform();
    engine::SceneObject& label = *scoring().nearMissLabel();
    label.setActive(true);
    auto& anchor = *label.getComponent<effects::VX_Viewport>();
    auto* points = label.getComponentInChildren<engine::Text>();
    ASSERT_NE(points, nullptr);
    points->text = "+ 2000";

    struct Case {
        const char* view;
        float carX;
        engine::Vec3 eye;  // from the car, but x from the road's middle for the top view
        bool overRoad;
    };
    const Case cases[] = {
        {"chase", 1.8f, {0.0f, 2.4f, -6.5f}, false},
        {"chase, camera lagging left", -1.8f, {-2.5f, 2.4f, -6.5f}, false},
        {"chase, camera lagging right", 5.4f, {2.5f, 2.4f, -6.5f}, false},
        {"close chase", 1.8f, {0.0f, 1.6f, -4.0f}, false},
        {"top, left lane", -5.4f, {0.0f, 9.0f, -5.0f}, true},
        {"top, middle lane", -1.8f, {0.0f, 9.0f, -5.0f}, true},
        {"top, right lane", 5.4f, {0.0f, 9.0f, -5.0f}, true},
    };
    for (const Case& c : cases) {
        for (const bool left : {false, true}) {
            SCOPED_TRACE(std::string(c.view) + (left ? ", label left" : ", label right"));
            engine::Vec3 at = car().transform().position();
            at.x = c.carX;
            car().transform().setPosition(at);
            // The chase views move with the car and the top views stay over the road: the camera
            // lagging left is at -1.8 - 2.5 = -4.3, while the top view of the left lane is at 0
            // with the car at -5.4.
            const float eyeX = c.overRoad ? c.eye.x : c.carX + c.eye.x;
            eye.setPosition({eyeX, at.y + c.eye.y, at.z + c.eye.z});
            // The target shares the camera's x, so the view tilts down but doesn't swing sideways,
            // and the car's offset from the camera shows fully on screen.
            eye.lookAt({eyeX, at.y, at.z + 4.0f});
            anchor.leftSide = left;
            step(2);
            const auto carRect = content::screenRectOf(car(), *engine::Camera::main());
            const auto labelRect = points->getComponent<engine::RectTransform>()->screenRect();
            ASSERT_TRUE(carRect && labelRect);
            EXPECT_FALSE(overlaps(*carRect, *labelRect))
                << "car " << carRect->min.x << ".." << carRect->max.x << " label "
                << labelRect->min.x << ".." << labelRect->max.x;
            // Staying within the frame is checked as well, since a label pushed off the side would
            // also be clear of the car.
            EXPECT_GE(labelRect->min.x, 0.0f);
            EXPECT_LE(labelRect->max.x, 1280.0f);
        }
    }
}

// Every impact sound the car has made so far, oldest first.
std::vector<float> impactVolumes(const engine::SceneObject& car) {
    std::vector<float> volumes;
    // The car carries other audio sources too, such as its engine, so impact sounds are picked by
    // object name. The oldest-first order rests on new sounds being added after the earlier ones.
    for (const auto* source : car.getComponentsInChildren<engine::AudioSource>()) {
        if (source->sceneObject().name() == content::CrashFeel::kImpactSoundName)
            volumes.push_back(source->volume);
    }
    return volumes;
}

TEST_F(GameFeel, ImpactsSoundLouderWithSpeedAndKnocksThatEndNoRunSoundToo) {
    startHighwayRun();
    clearTraffic();
    const auto& traffic = gameplay::VX_TrafficPooling::Instance()->pool();
    ASSERT_FALSE(traffic.empty());
    engine::SceneObject& other = traffic.front()->sceneObject();
    ASSERT_NE(other.getComponentInChildren<engine::Collider>(true), nullptr);

    collide(0.5f);  // resting touch
    EXPECT_TRUE(impactVolumes(car()).empty());
    // Scrapes below the crash speed (6 m/s), then a crash.
    for (const float speed : {2.0f, 4.0f, 5.5f})
        collide(speed);
    EXPECT_FALSE(scoring().isGameOver()) << "scrapes end no run";
    collide(30.0f);
    EXPECT_TRUE(scoring().isGameOver());
    const std::vector<float> volumes = impactVolumes(car());
    // Four sounds are the three scrapes and the crash; the 0.5 m/s touch added none.
    ASSERT_EQ(volumes.size(), 4u);
    for (std::size_t i = 1; i < volumes.size(); ++i)
        EXPECT_GT(volumes[i], volumes[i - 1]) << "contact " << i;
    EXPECT_GT(volumes.front(), 0.0f);
    EXPECT_FLOAT_EQ(volumes.back(), 1.0f);
    // No frame has been stepped since the first contact, so the scrapes must still be sounding
    // along with the crash that ended the run.
    for (const auto* source : car().getComponentsInChildren<engine::AudioSource>()) {
        if (source->sceneObject().name() == content::CrashFeel::kImpactSoundName) {
            EXPECT_TRUE(source->isPlaying());
        }
    }
}

// Sign changes a second: the clip's pitch.
float crossingsPerSecond(const engine::AudioClip& clip) {
    int crossings = 0;
    // Zero counts as positive, and a pair with different signs adds 1. A steady tone crosses twice
    // a cycle, so 440 Hz gives about 880; clips are compared by ratio, which the doubling leaves
    // alone.
    for (std::size_t i = 1; i < clip.frames(); ++i)
        crossings += (clip.sample(i - 1, 0) < 0.0f) != (clip.sample(i, 0) < 0.0f);
    return static_cast<float>(crossings) / clip.length();
}

TEST_F(GameFeel, TheControlsHintReadsClearOfTheCarAndTheCountdown) {
    engine.loadSceneNow(content::kHighwayDayScene);
    auto& countdown = *engine.findObjectOfType<content::CountdownLabel>();
    const engine::SceneObject& hint = *countdown.hint;
    int shownFrames = 0;
    // The loop ends when the hint has been shown and hidden again, or after 300 frames, 6 s.
    // Frames before it first appears are passed over.
    for (int frame = 0; frame < 300 && !(shownFrames > 0 && !hint.activeInHierarchy()); ++frame) {
        step();
        if (!hint.activeInHierarchy())
            continue;
        ++shownFrames;
        const auto text = hint.getComponent<engine::RectTransform>()->screenRect();
        const auto digits = countdown.getComponent<engine::RectTransform>()->screenRect();
        const auto car = content::screenRectOf(*run().player(), *engine::Camera::main());
        ASSERT_TRUE(text && digits);
        EXPECT_FALSE(overlaps(*text, *digits)) << "frame " << frame;
        if (car) {
            EXPECT_FALSE(overlaps(*text, *car)) << "frame " << frame;
        }
    }
    // More than 100 frames is over 2 s; it also keeps the test from passing when the hint never
    // appeared and nothing was compared.
    EXPECT_GT(shownFrames, 100) << "shown through the countdown";
}

TEST_F(GameFeel, TheCountdownBeepsWithEachDigitAndHigherWithGo) {
    engine.loadSceneNow(content::kHighwayDayScene);
    const engine::Text& label =
        *engine.findObjectOfType<content::CountdownLabel>()->getComponent<engine::Text>();
    std::vector<std::string> shown;
    std::vector<std::pair<std::string, const engine::AudioClip*>> beeps;  // with the text
    std::set<const engine::AudioSource*> sounding;
    for (int frame = 0; frame < 300; ++frame) {
        step();
        // Only changes are kept, so READY held for many frames is one entry and the list reads as
        // the order of captions.
        if (shown.empty() || shown.back() != label.text)
            shown.push_back(label.text);
        std::set<const engine::AudioSource*> now;
        for (const auto* source : engine.findObjectsOfType<engine::AudioSource>()) {
            if (source->sceneObject().name() != "Countdown Beep")
                continue;
            now.insert(source);
            // A source that wasn't there in the previous frame is a new beep. The label is read
            // after the same step, which pairs the beep with the text showing as it starts.
            if (!sounding.contains(source))
                beeps.emplace_back(label.text, source->clip.get());
        }
        sounding = std::move(now);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"READY", "3", "2", "1", "GO!", ""}));
    ASSERT_EQ(beeps.size(), 4u) << "none with READY";
    const engine::AudioClip* digit = beeps[0].second;
    const engine::AudioClip* go = beeps[3].second;
    ASSERT_TRUE(digit && go);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(beeps[i].first, std::to_string(3 - i)) << "a beep as the digit shows";
        EXPECT_EQ(beeps[i].second, digit);
    }
    EXPECT_EQ(beeps[3].first, "GO!");
    EXPECT_GT(crossingsPerSecond(*go), 1.5f * crossingsPerSecond(*digit)) << "higher with GO!";
    EXPECT_GT(go->length(), digit->length());
}

TEST_F(GameFeel, AfterACrashTheEngineFallsToIdleAndStops) {
    startHighwayRun();
    clearTraffic();
    input().simulateKey(engine::Key::UpArrow, true);  // held all through
    runFor(4.0f);
    auto& controller = *car().getComponent<vehicle::VehicleController>();
    engine::AudioSource* engineSound = controller.engineSource();
    ASSERT_NE(engineSound, nullptr);
    ASSERT_TRUE(engineSound->isPlaying());
    ASSERT_GT(engineSound->pitch, controller.engineIdlePitch + 0.2f);

    // No contact is made here: ending the run alone must shut the engine down and light the
    // hazards.
    scoring().OnGameOver(1.0f);  // as a crash asks
    float lastPitch = engineSound->pitch;
    bool hazardsLit = false;
    int frames = 0;
    for (; frames < 200 && engineSound->isPlaying(); ++frames) {
        step();
        EXPECT_LE(engineSound->pitch, lastPitch + 1e-4f) << "frame " << frames;
        lastPitch = engineSound->pitch;
        for (const auto& lamp : car().getComponent<content::CrashFeel>()->hazards)
            hazardsLit = hazardsLit || lamp->intensity() > 0.0f;
    }
    EXPECT_FALSE(controller.engineRunning);
    EXPECT_FALSE(engineSound->isPlaying());
    EXPECT_NEAR(lastPitch, controller.engineIdlePitch, 1e-3f);
    // At most 50 frames may pass before the engine is silent. The loop's cap of 200 keeps a sound
    // that never stops from hanging the test.
    EXPECT_LE(frames * 0.02f, 1.0f) << "silent by the time the board shows";
    EXPECT_TRUE(hazardsLit);
    runFor(2.0f);  // the board is up and the throttle still held
    EXPECT_FALSE(engineSound->isPlaying());
}

TEST_F(GameFeel, BoardShowsNewBestOnlyWhenTheStoredBestWasBeaten) {
    struct Case {
        int storedBest;
        float score;
        bool newBest;
        const char* best;
    };
    const Case cases[] = {
        {0, 500.4f, true, "500"},
        {499, 500.0f, true, "500"},
        {500, 500.9f, false, "500"},  // a tie (scores count whole) is no new best
        {800, 500.0f, false, "800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.storedBest) + ", run " + std::to_string(c.score));
        // The stored best is set before the run starts, so the run is judged against this value
        // and not the one left by the previous case.
        saved_state::SavedGame::current().setBestScore(c.storedBest);
        startHighwayRun();
        clearTraffic();
        // No frame passes between setting the score and ending the run, so driving adds nothing to
        // it. Fractions are dropped before comparing: 500.9 counts as 500, which only ties with a
        // stored 500.
        scoring().score = c.score;
        scoring().OnGameOver(0.0f);
        ASSERT_TRUE(runner.runUntil(
            [] {
                // The board can be there before its numbers have counted up, so the wait goes on
                // until the first value leaves 0. The empty check comes first because [0] needs a
                // line.
                return !content::readResultsBoard().empty() &&
                       content::readResultsBoard()[0].value != "0";
            },
            600));
        runFor(6.0f);  // the numbers count up
        std::map<std::string, std::string> board;
        for (const auto& line : content::readResultsBoard())
            board[line.caption] = line.value;
        EXPECT_EQ(board["New best"], c.newBest ? "yes" : "no");
        EXPECT_EQ(board["Best score"], c.best);
        EXPECT_EQ(saved_state::SavedGame::current().bestScore(), std::stoi(c.best));
    }
}

TEST_F(GameFeel, WindRisesWithSpeedTyresRoarOnTheRoadAndBoostRushes) {
    startHighwayRun();
    clearTraffic();
    const auto volume = [&](const char* name) {
        const auto* sound = car().transform().find(name);
        // A missing sound gives -1, which sets it apart from a silent one at 0. The wind is
        // checked for this at once; for the boost, the later check above 0.3 shows that it exists.
        return sound ? sound->sceneObject().getComponent<engine::AudioSource>()->volume : -1.0f;
    };
    const float slowWind = volume("Wind Sound");
    ASSERT_GE(slowWind, 0.0f);
    input().simulateKey(engine::Key::UpArrow, true);
    runFor(10.0f);
    const auto& controller = *car().getComponent<vehicle::VehicleController>();
    ASSERT_GT(controller.speed, 120.0f);
    EXPECT_GT(volume("Wind Sound"), slowWind + 0.1f);
    EXPECT_GT(volume("Tyre Sound"), 0.1f);
    EXPECT_LT(volume("Boost Sound"), 0.01f);
    input().simulateKey(engine::Key::LeftShift, true);
    runFor(0.5f);
    EXPECT_GT(volume("Boost Sound"), 0.3f);
    input().simulateKey(engine::Key::LeftShift, false);
    runFor(0.5f);
    EXPECT_LT(volume("Boost Sound"), 0.01f);
}

TEST_F(GameFeel, ACrashShakesTheDrawnViewHarderWhenFasterNeverTheCameraAndDiesAway) {
    float peaks[2] = {};
    const float speeds[2] = {8.0f, 30.0f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("impact at " + std::to_string(speeds[i]) + " m/s");
        startHighwayRun();
        clearTraffic();
        input().simulateKey(engine::Key::UpArrow, true);
        runFor(2.0f);
        const engine::Camera& camera = *engine::Camera::main();
        collide(speeds[i]);
        ASSERT_TRUE(scoring().isGameOver());
        float lastThird = 0.0f;
        const int frames = static_cast<int>(content::CrashFeel::kShakeSeconds / 0.02f);
        // Three extra frames run past the end of the shake, so the offset can be checked for exact
        // zero. If the shake took 30 frames, lastThird would cover frames 21 to 32.
        for (int frame = 0; frame < frames + 3; ++frame) {
            step();
            // Where the frame is drawn from against where the race camera put it.
            const engine::Vec3 drawnFrom(glm::inverse(camera.worldToCameraMatrix())[3]);
            const float shift = glm::distance(drawnFrom, camera.transform().position());
            peaks[i] = std::max(peaks[i], shift);
            if (frame > frames * 2 / 3)
                lastThird = std::max(lastThird, shift);
        }
        EXPECT_GT(peaks[i], 0.005f) << "the shake only moves the drawn view";
        EXPECT_LT(lastThird, peaks[i] * 0.5f) << "it dies away";
        EXPECT_EQ(camera.viewOffset(), engine::Vec3(0.0f));
        input().simulateKey(engine::Key::UpArrow, false);
    }
    EXPECT_GT(peaks[1], peaks[0] * 2.0f);
}

// Where the car shows in the frame drawn by `camera`, and through its
// transform alone (as the race camera left it).
struct Framing {
    engine::Vec3 drawn, byTransform;
};
Framing framingOf(engine::Camera& camera, engine::Vec3 car) {
    // The turn is kept aside while the identity stands in for the second projection, then put
    // back, so measuring leaves the camera as it was.
    const engine::Quat turn = camera.viewTurn();
    Framing f{camera.worldToViewportPoint(car), {}};
    camera.setViewTurn(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    f.byTransform = camera.worldToViewportPoint(car);
    camera.setViewTurn(turn);
    return f;
}

bool inFrame(engine::Vec3 viewport) {
    // A point behind the camera can still project to x and y inside the frame, so z is tested too.
    // The margins are 5 percent: x = 0.97 counts as out.
    return viewport.z > 0.0f && viewport.x > 0.05f && viewport.x < 0.95f && viewport.y > 0.05f &&
           viewport.y < 0.95f;
}

TEST_F(GameFeel, AfterACrashTheDrawnViewTurnsOntoTheWreckWhileTheCameraDriftsOnUntouched) {
    startHighwayRun();
    clearTraffic();
    input().simulateKey(engine::Key::UpArrow, true);
    runFor(3.0f);
    input().simulateKey(engine::Key::UpArrow, false);
    engine::Camera& camera = *engine::Camera::main();
    const engine::Quat aimed = camera.transform().rotation();
    collide(30.0f);
    ASSERT_TRUE(scoring().isGameOver());
    // The wreck's place is fixed at the moment of contact, half a metre above the car's origin,
    // and isn't updated in the loop.
    const engine::Vec3 wreck = car().transform().position() + engine::Vec3(0.0f, 0.5f, 0.0f);
    engine::Vec3 last = camera.transform().position();
    float firstTurn = 0.0f;
    float firstStep = 0.0f;
    const int frames = static_cast<int>(0.5f / 0.02f);
    for (int frame = 0; frame < frames; ++frame) {
        step();
        const engine::Vec3 at = camera.transform().position();
        const float turn = glm::angle(camera.viewTurn());
        // The first frame sets the step length that the later 24 must repeat, so a drift that
        // slows, speeds up or stops fails.
        if (frame == 0) {
            firstTurn = turn;
            firstStep = glm::distance(at, last);
        } else {
            EXPECT_NEAR(glm::distance(at, last), firstStep, 1e-3f) << "the drift keeps its step";
        }
        last = at;
        EXPECT_LT(glm::angle(camera.transform().rotation() * glm::inverse(aimed)), 1e-3f)
            << "the camera's own rotation is left as the race camera set it";
    }
    EXPECT_GT(firstStep, 0.1f) << "the camera drifts on";
    const Framing framing = framingOf(camera, wreck);
    // Without the turn the car must be out of frame; otherwise its being visible in the drawn view
    // wouldn't show that the turn did anything.
    EXPECT_FALSE(inFrame(framing.byTransform)) << "the drift has carried the car out of frame";
    EXPECT_TRUE(inFrame(framing.drawn)) << framing.drawn.x << ", " << framing.drawn.y;
    EXPECT_LT(firstTurn, glm::angle(camera.viewTurn()) * 0.25f) << "it turns, not snaps";
    // A new run starts with a straight view.
    startHighwayRun();
    EXPECT_LT(glm::angle(engine::Camera::main()->viewTurn()), 1e-4f);
}

TEST_F(GameFeel, BoostFlameShowsBehindTheCarOnlyWhileBoosting) {
    startHighwayRun();
    clearTraffic();
    const auto& glow = *car().getComponent<content::BoostGlow>();
    ASSERT_TRUE(glow.flame);
    input().simulateKey(engine::Key::UpArrow, true);
    runFor(1.0f);
    EXPECT_FALSE(glow.flame->enabled());
    input().simulateKey(engine::Key::LeftShift, true);
    runFor(0.3f);
    EXPECT_TRUE(glow.flame->enabled());
    // Moving the flame's centre into the car's space makes backwards a lower z whatever the car's
    // heading, so it compares directly with the exhaust point.
    const engine::Vec3 flame =
        car().transform().inverseTransformPoint(glow.flame->worldBounds().center);
    EXPECT_LT(flame.z, glow.exhaust.z) << "it streams out backwards";
    input().simulateKey(engine::Key::LeftShift, false);
    runFor(0.5f);  // the boost button eases off
    // The flame is judged only once boostInput has come back to 1 or less, since it falls
    // gradually after the key is let go.
    ASSERT_LE(car().getComponent<vehicle::VehicleController>()->boostInput, 1.0f);
    EXPECT_FALSE(glow.flame->enabled());
}

}  // namespace
}  // namespace app_test
