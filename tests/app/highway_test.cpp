// The day highway: the run it sets up, the player's steering at speed, the
// traffic pool on its lanes and the race camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app_fixture.h"
#include "content/highway_layout.h"
#include "gameplay/camera/car_camera.h"
#include "gameplay/driving/highway_vehicle_controller.h"
#include "gameplay/run/ui_dashboard_display.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/world/vx_road_pooling.h"
#include "gameplay/world/vx_traffic_car.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "platform/ads.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "saved_state/keys.h"
#include "saved_state/saved_game.h"

namespace app_test {
namespace {

using engine::Key;

// Yaw in radians, taken from x over z: zero faces +z, down the road, and positive turns towards
// +x. A forward of (0.01, 0, 1) gives about 0.01. The y part is left out, so pitch does not count.
float heading(const engine::SceneObject& car) {
    const engine::Vec3 forward = car.transform().forward();
    return std::atan2(forward.x, forward.z);
}

// The accessors look their object up afresh on each call and dereference it unchecked, so a test
// calls startHighwayRun() before using them. A mode or car choice has to be stored before that
// call as well.
class Highway : public GameFixture {
  protected:
    engine::SceneObject& car() { return *run().player(); }
    vehicle::VehicleController& controller() {
        return *car().getComponent<vehicle::VehicleController>();
    }
    gameplay::VX_TrafficPooling& traffic() { return *gameplay::VX_TrafficPooling::Instance(); }
    engine::SceneObject& camera() { return *engine.findObject("VX_CarCamera"); }
    // Stops the recycling and hides every traffic car, for an empty road.
    void clearTraffic() {
        // Hiding the cars is not enough on its own: while the pooling is enabled it can bring them
        // back. The cars stay in the pool, merely inactive.
        traffic().setEnabled(false);
        for (const auto& car : traffic().pool())
            car->sceneObject().setActive(false);
    }
    // Matches x against each lane centre to within a centimetre, so a car between two lanes fails.
    static bool onALane(float x) {
        return std::any_of(content::kLaneX.begin(), content::kLaneX.end(),
                           [&](float lane) { return std::fabs(lane - x) < 0.01f; });
    }
    // The key goes up only after the last of these frames, so the car's answer to letting go falls
    // in the frames the caller steps next.
    void hold(Key key, float seconds) {
        input().simulateKey(key, true);
        runFor(seconds);
        input().simulateKey(key, false);
    }
};

TEST_F(Highway, EveryCarsDialsSitLowInTheBonnetViewClearOfTheBanner) {
    constexpr float kDialReach = 0.075f;  // a dial's ring, from its centre (m)
    const int cars = static_cast<int>(gameplay::VX_PlayerCars::Instance().cars.size());
    for (int index = 0; index < cars; ++index) {
        SCOPED_TRACE("car " + std::to_string(index));
        saved_state::SavedGame::current().setSelectedPlayerCarIndex(index);
        startHighwayRun();
        clearTraffic();
        // Sets the view directly instead of pressing the camera key; the wait below lets the
        // camera travel there before anything is measured.
        engine.findObjectOfType<gameplay::CarCamera>()->cameraSwitchCount = 2;
        runFor(2.0f);  // the view settles on the bonnet
        const auto banners = ads::network().presenter().visibleBanners();
        // Guards the banners[0] below. Being an ASSERT, it ends the test for the remaining cars
        // too.
        ASSERT_FALSE(banners.empty());
        const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
        const float bannerTop = ads::network().presenter().bannerRect(*banners[0], screen).min.y;
        const engine::Camera& eye = *engine::Camera::main();
        for (const char* needle : {"Dashboard/Rev Needle", "Dashboard/Speed Needle"}) {
            const engine::Transform& dial = *car().transform().find(needle);
            // The needle's origin is the dial's centre, and its axes give four points a quarter
            // turn apart on the ring. They stay on the ring whatever angle the needle shows.
            for (const engine::Vec3 side : {dial.up(), -dial.up(), dial.right(), -dial.right()}) {
                const engine::Vec3 at = eye.worldToScreenPoint(dial.position() + side * kDialReach);
                // Screen points count y from the bottom and the banner's rectangle counts from the
                // top, so y is flipped before the two are compared. On a screen 720 high, y = 200
                // lies 520 from the top.
                const float fromTop = screen.y - at.y;
                // A point behind the eye can still project to an x and y within the screen, so
                // depth is checked separately.
                EXPECT_GT(at.z, 0.0f) << needle << " is in front of the eye";
                EXPECT_TRUE(at.x > 0.0f && at.x < screen.x) << needle;
                EXPECT_GT(fromTop, screen.y * 0.5f) << needle << ": the road stays in view above";
                EXPECT_LT(fromTop, bannerTop) << needle << " reaches under the banner";
            }
        }
    }
}

TEST_F(Highway, TheRunStartsInTheThirdLaneWithTheCameraBehindAndTrafficInTheLanes) {
    startHighwayRun();
    const engine::Vec3 position = car().transform().position();
    EXPECT_NEAR(position.x, content::kSpawnX, 0.3f);
    // No key has been pressed in this test, so the speed comes from the run's own start.
    EXPECT_GT(controller().speed, gameplay::HighwayVehicleController::kStallSpeed)
        << "rolling on through the countdown";
    const auto* listener = camera().transform().find("Audio Listener");
    ASSERT_NE(listener, nullptr);
    EXPECT_NE(listener->sceneObject().getComponent<engine::AudioListener>(), nullptr);
    const engine::Vec3 behind = camera().transform().position() - position;
    EXPECT_LT(behind.z, -4.0f) << "the chase view";
    EXPECT_GT(behind.y, 1.0f);
    // A dot product above 0.9 keeps the view within about 26 degrees of straight down the road.
    EXPECT_GT(glm::dot(camera().transform().forward(), engine::Vec3(0, 0, 1)), 0.9f);

    // Each entry asks for its own number of cars, so entries of 2, 3 and 1 would make a pool of 6.
    int poolSize = 0;
    for (const auto& entry : traffic().trafficCars)
        poolSize += entry.frequence;
    ASSERT_EQ(static_cast<int>(traffic().pool().size()), poolSize);
    runFor(1.0f);
    int placed = 0;
    for (const auto& car : traffic().pool()) {
        // The pool may hold cars back, so only active ones have to be on a lane; the count below
        // makes sure the loop did check a good number.
        if (!car->sceneObject().activeSelf())
            continue;
        ++placed;
        EXPECT_TRUE(onALane(car->transform().position().x)) << car->transform().position().x;
        EXPECT_GT(car->transform().forward().z, 0.99f) << "one-way traffic";
    }
    // Integer division: a pool of 15 needs more than 7 cars on the road, so at least 8.
    EXPECT_GT(placed, poolSize / 2);
    // The second argument makes the search include inactive objects; the bar is expected to be
    // inactive here and would otherwise not be found.
    auto* bomb = engine.activeScene().find("Bomb Health", true);
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bomb->activeSelf()) << "the bomb's health shows in the bomb mode only";
}

TEST_F(Highway, KeyboardLaneChangesAtSpeedEndStraightWithoutWeaving) {
    startHighwayRun();
    clearTraffic();
    input().simulateKey(Key::UpArrow, true);
    // The throttle stays down for the rest of the test. An ASSERT, because the lane changes below
    // say nothing about steering at speed if the car never gets there.
    ASSERT_TRUE(runner.runUntil([&] { return controller().speed > 150.0f; }, 1500));
    // The second change starts where the first one ended, so the starting x is read again for each
    // key.
    for (Key key : {Key::LeftArrow, Key::RightArrow}) {
        const float startX = car().transform().position().x;
        hold(key, 0.8f);
        // Holds the last sideways speed above 0.1 m/s, not simply the last frame's. With 0.5,
        // 0.05, -0.3 the middle value is skipped and -0.3 is compared with 0.5, which counts one
        // reversal. Starting from zero means the first real movement is never counted.
        float lastSideways = 0.0f;
        int reversals = 0;
        for (int i = 0; i < 75; ++i) {
            step();
            const float sideways = controller().rigidbody()->velocity().x;
            if (std::fabs(sideways) > 0.1f && std::fabs(lastSideways) > 0.1f &&
                (sideways > 0.0f) != (lastSideways > 0.0f))
                ++reversals;
            if (std::fabs(sideways) > 0.1f)
                lastSideways = sideways;
        }
        const float moved = car().transform().position().x - startX;
        EXPECT_GT(std::fabs(moved), 2.0f) << "about a lane";
        EXPECT_LT(std::fabs(moved), 5.5f);
        // One check covers both keys: left must end at a smaller x, right must not.
        EXPECT_EQ(moved < 0.0f, key == Key::LeftArrow);
        // 0.01 radians is a little over half a degree.
        EXPECT_LT(std::fabs(heading(car())), 0.01f) << "straight again after letting go";
        EXPECT_LT(std::fabs(controller().rigidbody()->velocity().x), 0.2f);
        // A single swing back past straight is allowed; a second one is weaving.
        EXPECT_LE(reversals, 1) << "no weaving";
        EXPECT_GT(controller().speed, 140.0f);
    }
}

// A minute of scripted driving on an empty highway: full throttle, lane
// changes both ways, a long push against the right edge, hard braking and a
// boost. The highway rules keep the car on the road all the way: never beyond
// the road's width, never put back.
TEST_F(Highway, AScriptedMinuteAtSpeedNeverLeavesTheRoad) {
    startHighwayRun();
    clearTraffic();
    // Compared with the distance from x = 0, so it is the reach to either side of the middle, not
    // the full span from edge to edge.
    const float roadWidth = engine.findObjectOfType<gameplay::VX_RoadPooling>()->roadWidth;
    // Both times are in seconds, with `at` counted from the first frame of the loop.
    struct Move {
        float at, seconds;
        Key key;
    };
    // Keep the moves from overlapping and their times on multiples of 0.02 s. The throttle is held
    // throughout, under the braking too.
    const std::vector<Move> script = {
        {5.0f, 0.8f, Key::RightArrow},  {9.0f, 0.8f, Key::RightArrow},
        {13.0f, 3.0f, Key::RightArrow},  // against the edge
        {20.0f, 0.8f, Key::LeftArrow},  {24.0f, 0.8f, Key::LeftArrow},
        {28.0f, 0.8f, Key::LeftArrow},  {32.0f, 2.0f, Key::DownArrow},
        {38.0f, 3.0f, Key::LeftArrow},  // against the other edge
        {45.0f, 4.0f, Key::LeftShift},  {50.0f, 0.8f, Key::RightArrow},
    };
    input().simulateKey(Key::UpArrow, true);
    const float dt = 0.02f;
    float z = car().transform().position().z;
    float widest = 0.0f;
    // 3000 frames of 0.02 s make the sixty seconds.
    for (int frame = 0; frame < 3000; ++frame) {
        // Worked out from the frame number rather than summed up, so rounding errors do not build
        // up over the minute.
        const float t = static_cast<float>(frame) * dt;
        for (const Move& move : script) {
            // Half a frame either way picks exactly one frame without relying on equal floats:
            // 13.0 s matches frame 650, while frame 649 at 12.98 s is too far off. A time midway
            // between two frames could be missed.
            if (std::fabs(t - move.at) < dt * 0.5f)
                input().simulateKey(move.key, true);
            if (std::fabs(t - (move.at + move.seconds)) < dt * 0.5f)
                input().simulateKey(move.key, false);
        }
        step();
        const engine::Vec3 at = car().transform().position();
        widest = std::max(widest, std::fabs(at.x));
        ASSERT_LT(std::fabs(at.x), roadWidth + 0.5f) << "at " << t << " s";
        ASSERT_LT(std::fabs(at.y), 2.0f) << "at " << t << " s";
        // The most the car can drive in one frame, plus half a metre. At 180 km/h that is 50 m/s,
        // so 1 m and a limit of 1.5 m; a longer step forward means it was placed there, not
        // driven.
        ASSERT_LT(at.z - z, controller().speed / 3.6f * dt + 0.5f) << "put back at " << t << " s";
        z = at.z;
        // The first second is exempt; after it, even the two seconds of braking must leave more
        // than 15 km/h.
        if (t > 1.0f) {
            ASSERT_GT(controller().speed, 15.0f) << "at " << t << " s";
        }
    }
    // Without this the edge limit above could pass with a car that never left the middle.
    EXPECT_GT(widest, 6.0f) << "it did reach the outer lanes";
    EXPECT_GT(controller().speed, 150.0f);
    EXPECT_GT(z, 2000.0f);
}

TEST_F(Highway, TrafficCruisesAndCarsLeftBehindReappearAheadOnALane) {
    startHighwayRun();
    runFor(0.5f);
    gameplay::VX_TrafficCar* car = nullptr;
    // There is no break, so this ends with the last active car in the pool; which one does not
    // matter.
    for (const auto& pooled : traffic().pool()) {
        if (pooled->sceneObject().activeSelf())
            car = pooled.get();
    }
    ASSERT_NE(car, nullptr);
    const float cameraZ = camera().transform().position().z;
    // Only z changes: the car is dropped 100 m behind the camera, and a single step must be enough
    // for the pool to move it.
    car->transform().setPosition({car->transform().position().x, 0.0f, cameraZ - 100.0f});
    step();
    // Both positions are read after the step, since the camera has moved on in it as well.
    const float ahead = car->transform().position().z - camera().transform().position().z;
    EXPECT_GE(ahead, 149.0f);
    EXPECT_LE(ahead, 300.0f);
    EXPECT_TRUE(onALane(car->transform().position().x));
    runFor(2.0f);
    // Unless the pool has taken it back since.
    if (car->sceneObject().activeSelf() && car->distance >= 50.0f && !car->immobilized()) {
        // With a maximum of 100 the car should want 80. A car close behind another or immobilized
        // is left out, because it has reason to want a different speed.
        EXPECT_NEAR(car->desiredSpeed(), 0.8f * car->maximumSpeed, 1e-3f) << "free-road cruising";
    }
}

TEST_F(Highway, TheRoadIsAChainOfWholePiecesUnderAndAheadOfTheCar) {
    startHighwayRun();
    runFor(10.0f);
    const auto* road = engine.findObjectOfType<gameplay::VX_RoadPooling>();
    ASSERT_NE(road, nullptr);
    for (float length : road->roadLength())
        EXPECT_EQ(length, content::kPieceLength) << "measured by the asphalt alone";
    std::vector<float> zs;
    for (const auto& piece : road->roads())
        zs.push_back(piece->transform().position().z);
    // Pieces are moved ahead as the car drives, so their order in the pool need not be their order
    // along the road.
    std::sort(zs.begin(), zs.end());
    // Neighbouring centres exactly one length apart leave neither a gap nor an overlap.
    for (std::size_t i = 1; i < zs.size(); ++i)
        EXPECT_NEAR(zs[i] - zs[i - 1], content::kPieceLength, 1e-3f);
    const float carZ = car().transform().position().z;
    // Positions are piece centres, so half a length is taken off to reach the rear edge of the
    // last piece, which must not lie ahead of the car.
    EXPECT_LE(zs.front() - content::kPieceLength * 0.5f, carZ);
    EXPECT_GT(zs.back(), carZ + 800.0f);
}

TEST_F(Highway, TwoWayTrafficComesTowardsThePlayerOnTheLeft) {
    // Stored before the run starts, so that the run is set up with two-way traffic.
    engine.prefs().setInt(std::string(saved_state::keys::kSelectedModeIndex), 1);
    startHighwayRun();
    runFor(1.0f);
    int oncoming = 0;
    for (const auto& car : traffic().pool()) {
        if (!car->sceneObject().activeSelf())
            continue;
        const bool left = car->transform().position().x <= 0.0f;
        oncoming += left ? 1 : 0;
        // Checks both sides at once: cars at x <= 0 must face the player, and the others must
        // drive the player's way.
        EXPECT_EQ(car->transform().forward().z < 0.0f, left);
    }
    EXPECT_GT(oncoming, 0);
}

TEST_F(Highway, EveryRaceOverlayButtonWearsABoldLightCaptionOnADarkFace) {
    startHighwayRun();
    // Brightness as the eye weighs it, green most and blue least: white gives 1 and pure red only
    // 0.2126.
    auto luminance = [](const glm::vec4& c) {
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    };
    const auto captions =
        engine.findObject("Touch Controls")->getComponentsInChildren<engine::Text>(true);
    ASSERT_GE(captions.size(), 9u) << "the driving buttons, CAMERA and PAUSE";
    for (const engine::Text* caption : captions) {
        // The face is the image on the caption's direct parent, so a caption nested any deeper
        // fails the check below.
        const auto* face =
            caption->transform().parent()->sceneObject().getComponent<engine::Image>();
        ASSERT_NE(face, nullptr) << caption->text;
        EXPECT_TRUE(caption->bold) << caption->text;
        EXPECT_GT(luminance(caption->colour), 0.9f) << caption->text;
        EXPECT_LT(luminance(face->colour), 0.5f) << caption->text << " on a bright face";
    }
}

TEST_F(Highway, TheBombBarAndItsLabelWaitWhollyOffScreenUntilTheBombIsArmed) {
    saved_state::SavedGame::current().setSelectedModeIndex(
        static_cast<int>(gameplay::VX_GamePlayHandler::Mode::Bomb));
    startHighwayRun();
    clearTraffic();
    // Looks among inactive objects too. A missing rectangle is recorded as a failure and replaced
    // by a default one, so the test carries on.
    auto rectOf = [&](const char* name) {
        const auto rect = engine.activeScene()
                              .find(name, true)
                              ->getComponent<engine::RectTransform>()
                              ->screenRect();
        EXPECT_TRUE(rect) << name;
        return rect.value_or(engine::UiRect{});
    };
    // A reference to the live component, so bombTriggered can be polled while the run goes on.
    const auto& scoring = *car().getComponent<gameplay::VX_PlayerHandler>();
    runFor(1.5f);
    ASSERT_FALSE(scoring.bombTriggered) << "rolling below the arming speed";
    // A right edge at or left of x = 0 means that no part of the element shows.
    for (const char* part : {"Bomb Health", "Bomb Label"})
        EXPECT_LE(rectOf(part).max.x, 0.0f) << part << " peeks in before the bomb is armed";

    input().simulateKey(Key::UpArrow, true);
    ASSERT_TRUE(runner.runUntil([&] { return scoring.bombTriggered; }, 1000));
    // Gives the bar and its label time to arrive on screen after arming.
    runFor(1.5f);
    const engine::UiRect bar = rectOf("Bomb Health"), label = rectOf("Bomb Label");
    const engine::UiRect score = rectOf("Score Panel");
    for (const engine::UiRect& armed : {bar, label}) {
        EXPECT_GE(armed.min.x, 0.0f);
        // y grows downwards here, so the top edge must lie past the score panel's bottom edge.
        EXPECT_GT(armed.min.y, score.max.y) << "below the score";
    }
    EXPECT_LT(label.max.x, bar.min.x) << "the label reads beside the bar";
}

}  // namespace
}  // namespace app_test
