// The race camera: its start, the glide, the three views and their switch,
// the listener, the drift after a crash, and no NaN with the car at rest.

#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/camera/car_camera.h"
#include "gameplay/camera/smooth_approach.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay_world/world_fixture.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/vehicle.h"
#include "saved_state/keys.h"

namespace world_test {
namespace {

using Mode = gameplay::CarCamera::CameraMode;

// The defaults describe a plain run at 72 km/h in the lane at x = 1.8, with both view markers on
// the car. A test names only the fields it varies.
struct CameraOptions {
    int mode = 0;
    bool vr = false;
    bool sound = true;
    bool markers = true;
    float carSpeed = 20.0f;  // m/s along +z
    float carX = 1.8f;
};

class RaceCamera : public WorldFixture {
  protected:
    // Builds the scene in a fixed order. The preferences are stored before the camera component is
    // added, so it can't pick up values left from an earlier case. The car gets its layer, body
    // and markers before OnPlayerSpawned is raised, and that event is the only place where this
    // function passes the car on.
    gameplay::CarCamera& build(const CameraOptions& options = {}) {
        engine.prefs().setInt(std::string(saved_state::keys::kVr), options.vr ? 1 : 0);
        engine.prefs().setInt(std::string(saved_state::keys::kSound), options.sound ? 1 : 0);
        controller(options.mode);
        engine::SceneObject& object = make("VX_CarCamera");
        object.addComponent<engine::Camera>();
        auto& camera = object.addComponent<gameplay::CarCamera>();

        car_ = &make("Player Car");
        car_->setLayer(*gameplay::gameLayerIndex("Player"));
        car_->transform().setPosition({options.carX, 0.0f, 0.0f});
        car_->addComponent<engine::BoxCollider>();
        auto& body = car_->addComponent<engine::Rigidbody>();
        // Without gravity the car needs no road under it. The lag figures in the tests rest on its
        // height and speed staying constant.
        body.setUseGravity(false);
        body.setVelocity({0.0f, 0.0f, options.carSpeed});
        if (options.markers) {
            marker("Hood Camera", {0.0f, 1.2f, 0.8f}).addComponent<gameplay::HoodCamera>();
            marker("TPS Camera", {0.0f, 2.4f, -6.5f}).addComponent<gameplay::TPSCamera>();
        }
        gameplay::VX_GamePlayHandler::OnPlayerSpawned.raise(*car_);
        return camera;
    }
    // Parents the marker to the car, so the position is an offset in the car's space and moves
    // with it. car_ must already be set.
    engine::SceneObject& marker(const char* name, engine::Vec3 at) {
        engine::SceneObject& object = engine.activeScene().createObject(name, &car_->transform());
        object.transform().setLocalPosition(at);
        return object;
    }
    // Past the glide, with the view settled.
    void settle() { runFor(8.0f); }
    engine::Vec3 cameraPosition() {
        return engine.findObject("VX_CarCamera")->transform().position();
    }
    // Needs a car built with its markers, because the result of the lookup is used directly.
    engine::Vec3 markerPosition(const char* name) {
        return car_->transform().find(name)->position();
    }

    // Set by build() and not owned here. After freshScene() it must be set again by another
    // build() before any helper uses it.
    engine::SceneObject* car_ = nullptr;
};

TEST_F(RaceCamera, StartsAtItsFixedPlaceAndGlidesForwardForOneAndAHalfSeconds) {
    gameplay::CarCamera& camera = build();
    step();
    EXPECT_NEAR(camera.transform().position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(camera.transform().position().y, 1.0f, 1e-5f);
    // The glide moves at 3 m/s and has already begun in the first frame.
    EXPECT_NEAR(camera.transform().position().z, 55.0f + 3.0f * kFrame, 1e-4f);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 320.0f, 1e-3f);
    runFor(1.0f);
    // One second is 50 frames of 0.02 s, 51 with the step above, so z should be 55 + 3.06 = 58.06.
    EXPECT_NEAR(camera.transform().position().z, 55.0f + 3.0f * 51.0f * kFrame, 1e-3f);
}

TEST_F(RaceCamera, TheStoredViewChoiceGivesTheFirstViewAndChangeCameraCyclesThree) {
    struct Case {
        bool vr;
        float carSpeed;
        Mode first;
    };
    // The two TPS rows differ only in speed, which shows that the trailing distance doesn't depend
    // on it.
    const Case cases[] = {
        {false, 20.0f, Mode::TPS}, {false, 45.0f, Mode::TPS}, {true, 20.0f, Mode::FPS}};
    for (const Case& c : cases) {
        freshScene();
        gameplay::CarCamera& camera = build({.vr = c.vr, .carSpeed = c.carSpeed});
        settle();
        EXPECT_EQ(camera.cameraMode, c.first);
        const engine::Vec3 at = cameraPosition();
        if (c.first == Mode::FPS) {
            EXPECT_EQ(at, markerPosition("Hood Camera")) << "on the bonnet";
        } else {
            // The lag is the car's speed divided by the approach speed. At 20 m/s, or 72 km/h,
            // that is 20 / 24 = 0.83 m; at 45 m/s, or 162 km/h, it is 45 / 54, again 0.83 m.
            const engine::Vec3 chase = markerPosition("TPS Camera");
            EXPECT_NEAR(at.x, car_->transform().position().x, 0.02f);
            EXPECT_NEAR(at.y, chase.y, 0.02f);
            // The approach speed grows with the car's speed (km/h / 3), so a
            // steady car is trailed by the same 3 / 3.6 m at any speed.
            EXPECT_NEAR(chase.z - at.z, 3.0f / 3.6f, 0.02f);
        }
        const int start = camera.cameraSwitchCount;
        // Three changes must come back to the starting view, whichever one that is, since the
        // count wraps from 2 to 0.
        for (int i = 0; i < 3; ++i)
            camera.ChangeCamera();
        EXPECT_EQ(camera.cameraSwitchCount, start);
        // The key is down for one step and up for the next, so the press must count once and the
        // release must add nothing.
        engine::input().simulateKey(vehicle::VehicleSettings::instance().changeCameraKey, true);
        step();
        engine::input().simulateKey(vehicle::VehicleSettings::instance().changeCameraKey, false);
        step();
        EXPECT_EQ(camera.cameraSwitchCount, (start + 1) % 3) << "the change-camera key";
    }
}

TEST_F(RaceCamera, TheTopViewSitsOverTheRoadsMiddleFurtherBackInTheBombMode) {
    for (int mode : {0, 3}) {
        freshScene();
        gameplay::CarCamera& camera = build({.mode = mode});
        // View 0 is the top view. Setting it after build() and before the first step overrides the
        // view chosen from the preferences.
        camera.cameraSwitchCount = 0;
        settle();
        ASSERT_EQ(camera.cameraMode, Mode::Top);
        const float distance = mode == 3 ? 10.0f : 6.0f;
        EXPECT_EQ(camera.distance, distance);
        const engine::Vec3 at = cameraPosition();
        // The car drives at x = 1.8, so an x of 0 shows that this view keeps to the road and not
        // to the car.
        EXPECT_NEAR(at.x, 0.0f, 0.01f);
        EXPECT_NEAR(at.y, camera.height, 0.01f);
        // Trailing its target by a steady 10 / 3.6 m, the approach speed
        // being the car's km/h / 10.
        const float behind = distance * std::cos(glm::radians(camera.rotation)) + 10.0f / 3.6f;
        // The first part of the gap is the level share of an arm tilted by the camera's pitch, the
        // second is the lag. At 72 km/h the approach speed is 7.2, and 20 / 7.2 = 2.78 m.
        EXPECT_NEAR(car_->transform().position().z - at.z, behind, 0.02f) << mode;
        EXPECT_NEAR(camera.transform().eulerAngles().x, camera.rotation, 0.05f);
    }
}

TEST_F(RaceCamera, AMissingMarkerMovesTheViewOnToTheTopView) {
    for (bool vr : {false, true}) {
        freshScene();
        gameplay::CarCamera& camera = build({.vr = vr, .markers = false});
        settle();
        // Both preferences must end at view 0, the one view that needs no marker on the car.
        EXPECT_EQ(camera.cameraSwitchCount, 0) << vr;
        EXPECT_EQ(camera.cameraMode, Mode::Top);
    }
}

TEST_F(RaceCamera, TheListenerFollowsTheCarsXAndStaysOffWithSoundOff) {
    for (bool sound : {true, false}) {
        freshScene();
        gameplay::CarCamera& camera = build({.sound = sound, .carX = 5.4f});
        camera.cameraSwitchCount = 0;  // the camera itself at x = 0
        settle();
        ASSERT_TRUE(camera.audioListener);
        engine::SceneObject& listener = *camera.audioListener;
        EXPECT_EQ(listener.name(), "Audio Listener");
        EXPECT_NE(listener.getComponent<engine::AudioListener>(), nullptr);
        // Sound off deactivates the listener's object but doesn't remove it; the position checks
        // below hold in both rounds.
        EXPECT_EQ(listener.activeSelf(), sound);
        EXPECT_EQ(camera.getComponent<engine::AudioListener>(), nullptr);
        // With the camera at x = 0 and the car at 5.4, the two sources can't be confused: x comes
        // from the car, z from the camera.
        EXPECT_NEAR(listener.transform().position().x, 5.4f, 1e-4f);
        EXPECT_NEAR(listener.transform().position().z, cameraPosition().z, 1e-4f);
    }
}

TEST_F(RaceCamera, AfterTheCrashItDriftsOnByItsLastStepOnlyAtNormalSpeed) {
    gameplay::CarCamera& camera = build();
    settle();
    gameplay::VX_GamePlayHandler::OnPlayerCrashed.raise();
    car_->getComponent<engine::Rigidbody>()->setKinematic(true);  // the car stops dead
    const float lastStep = camera.currentT;
    // A settled camera advances as far per frame as the car does: 20 m/s * 0.02 s = 0.4 m. The
    // value is read before the next step, while it still belongs to the drive.
    EXPECT_NEAR(lastStep, 20.0f * kFrame, 0.01f);
    float z = cameraPosition().z;
    // Each step is measured from the one before, so a drift that faded out or sped up would fail
    // as well as one that stopped.
    for (int i = 0; i < 10; ++i) {
        step();
        EXPECT_NEAR(cameraPosition().z - z, lastStep, 1e-3f);
        z = cameraPosition().z;
    }
    engine.clock().setTimeScale(0.5f);
    step(10);
    // At half speed the drift stops altogether; it isn't merely halved, so the position must match
    // exactly.
    EXPECT_EQ(cameraPosition().z, z);
}

TEST_F(RaceCamera, StaysFiniteWithTheCarAtRest) {
    for (int view : {0, 1, 2}) {
        freshScene();
        gameplay::CarCamera& camera = build({.carSpeed = 0.0f});
        camera.cameraSwitchCount = view;
        // 200 frames are 4 s, which covers the opening glide and the following view after it. At
        // rest the approach speed is zero, and a lag worked out by dividing by it would not be
        // finite.
        for (int i = 0; i < 200; ++i) {
            step();
            const engine::Vec3 at = cameraPosition();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << i;
            const engine::Quat q = camera.transform().rotation();
            ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x)) << i;
        }
        EXPECT_EQ(camera.speed, 0.0f);
    }
}

TEST(SmoothApproach, KeepsItsSteadyOffsetBehindASteadyTargetAndStaysPutWithNoSpeedOrTime) {
    // Differs from every position passed in below, so a result equal to it can only be this second
    // argument handed back.
    const glm::vec3 current(1.0f, 2.0f, 3.0f);
    // A target moving 1 m a frame at t = 0.02 * 2: settled 1 / t behind it,
    // the follower moves with it exactly; from further back it closes in.
    const glm::vec3 next = gameplay::smoothApproach(
        {{0.0f, 0.0f, -25.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 2.0f, 0.02f}, current);
    // The step factor is 2 * 0.02 = 0.04, so the steady offset is 1 / 0.04 = 25 m. Starting 25 m
    // behind, the follower makes the same 1 m as its target, from -25 to -24.
    EXPECT_NEAR(next.z, -24.0f, 1e-4f);
    const glm::vec3 closing = gameplay::smoothApproach(
        {{0.0f, 0.0f, -35.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 2.0f, 0.02f}, current);
    // Keeping pace alone would bring it from -35 to -34; anything beyond that is ground gained on
    // the target.
    EXPECT_GT(closing.z, -34.0f);
    // Either zero makes the step factor zero, though the target jumps 5 m in the same call.
    for (const auto& [speed, frame] : {std::pair{0.0f, 0.02f}, std::pair{2.0f, 0.0f}}) {
        EXPECT_EQ(
            gameplay::smoothApproach({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, speed, frame}, current),
            current);
    }
}

}  // namespace
}  // namespace world_test
