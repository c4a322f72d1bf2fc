// The headset platform without a GPU: the sensor filter on recorded
// readings, the eye cameras, gaze and the flat pointer on a world canvas,
// and the viewer's record.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui.h"
#include "platform/vr.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

float degreesBetween(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// A minute of a phone in a headset held still, looking 25° down and with its
// head leaning 10°: a gyroscope with a bias and noise, an accelerometer with
// noise, at 100 Hz, as the sensors report them (the phone's own frame).
struct Recording {
    glm::quat attitude;
    std::vector<glm::vec3> rates, accelerations;
};

Recording stillHeadRecording() {
    Recording r;
    r.attitude = glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0)) *
                 glm::angleAxis(glm::radians(-10.0f), glm::vec3(0, 0, 1));
    // Gravity in the head frame, and back into the phone's.
    const glm::vec3 headGravity = glm::inverse(r.attitude) * glm::vec3(0, -1, 0);
    const glm::vec3 phoneGravity(headGravity.y, -headGravity.x, -headGravity.z);
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    const glm::vec3 bias(0.02f, -0.015f, 0.01f);
    for (int i = 0; i < 6000; ++i) {
        r.rates.push_back(bias + glm::vec3(noise(random), noise(random), noise(random)));
        r.accelerations.push_back(phoneGravity +
                                  glm::vec3(noise(random), noise(random), noise(random)));
    }
    return r;
}

TEST(OrientationFilter, ConvergesToTheHeldAttitudeFromRecordedReadingsAndLearnsTheBias) {
    const Recording recording = stillHeadRecording();
    vr::OrientationFilter filter;
    for (std::size_t i = 0; i < recording.rates.size(); ++i) {
        filter.update(vr::deviceToHeadRate(recording.rates[i]),
                      vr::deviceToHeadVector(recording.accelerations[i]), 0.01f);
    }
    // Tilt is what gravity can tell: where "down" is, seen from the head.
    const glm::vec3 down = glm::inverse(filter.orientation()) * glm::vec3(0, -1, 0);
    const glm::vec3 trueDown = glm::inverse(recording.attitude) * glm::vec3(0, -1, 0);
    EXPECT_LT(degreesBetween(down, trueDown), 1.0f);
    const glm::vec3 forward = filter.orientation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), 25.0f, 1.0f) << "looking down";
    // The bias about the level axes is learnt (the one about the vertical
    // only partly: gravity says nothing of heading).
    const glm::vec3 headBias = vr::deviceToHeadRate({0.02f, -0.015f, 0.01f});
    const glm::vec3 levelAxis = recording.attitude * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::dot(filter.biasEstimate(), glm::inverse(recording.attitude) * levelAxis),
                glm::dot(headBias, glm::inverse(recording.attitude) * levelAxis), 0.004f);
}

TEST(OrientationFilter, FollowsATurnAndIgnoresShakenReadings) {
    vr::OrientationFilter filter;
    // 90° to the right in one second at 100 Hz, level, accelerometer still
    // showing gravity; then a hard shove that must not tilt the view.
    for (int i = 0; i < 100; ++i)
        filter.update({0.0f, glm::radians(90.0f), 0.0f}, {0, -1, 0}, 0.01f);
    EXPECT_NEAR(glm::degrees(vr::headingOf(filter.orientation())), 90.0f, 0.5f);
    for (int i = 0; i < 20; ++i)
        filter.update({0, 0, 0}, {1.5f, -1.0f, 0.0f}, 0.01f);
    const glm::vec3 up = filter.orientation() * glm::vec3(0, 1, 0);
    EXPECT_LT(degreesBetween(up, {0, 1, 0}), 0.1f);
}

class HeadsetScene : public EngineFixture {
  protected:
    HeadsetScene() {
        auto& object = make("VR Camera");
        rig = &object.addComponent<vr::StereoRig>();
        tracker = &object.addComponent<vr::HeadTracker>();
        tracker->head = rig->head();
        gaze = &object.addComponent<vr::GazeInput>();
        // A world canvas in front with one button in its middle.
        root = &vr::createStereoUiRoot("Stereo UI", rig);
        button = &engine::createButton(root->sceneObject(), "Play", "PLAY");
        button->getComponent<engine::RectTransform>()->sizeDelta = {300.0f, 160.0f};
        button->onClick.subscribe([this] { ++clicks; });
        runner.setFrameSeconds(0.05f);
        step();
    }

    vr::StereoRig* rig = nullptr;
    vr::HeadTracker* tracker = nullptr;
    vr::GazeInput* gaze = nullptr;
    vr::StereoUiRoot* root = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(HeadsetScene, EyesSitAnIpdApartWithMirroredAsymmetricViewsInTheirHalves) {
    engine::Camera* left = rig->eye(vr::Eye::Left);
    engine::Camera* right = rig->eye(vr::Eye::Right);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(engine::Camera::main(), left);
    EXPECT_NEAR(glm::distance(left->transform().position(), right->transform().position()), 0.064f,
                1e-5f);
    EXPECT_FLOAT_EQ(left->viewport().width, 0.5f);
    EXPECT_FLOAT_EQ(right->viewport().x, 0.5f);
    // A point far straight ahead lands on each lens centre, off the middle
    // of each half towards the nose.
    const engine::Vec3 ahead = rig->head()->transform().position() + engine::Vec3(0, 0, 500);
    const float leftU = left->worldToViewportPoint(ahead).x;
    const float rightU = right->worldToViewportPoint(ahead).x;
    EXPECT_NEAR(leftU, vr::lensCentre(rig->profile, 1.0f).x, 0.002f);
    EXPECT_NEAR(rightU, vr::lensCentre(rig->profile, -1.0f).x, 0.002f);
    EXPECT_GT(leftU, 0.5f);
    EXPECT_LT(rightU, 0.5f);

    rig->profile.ipd = 0.07f;
    rig->applyProfile();
    EXPECT_NEAR(glm::distance(left->transform().position(), right->transform().position()), 0.07f,
                1e-5f);
    // The shared culling holds what either eye sees at its outer edges.
    const auto& planes = left->sharedCulling();
    ASSERT_TRUE(planes.has_value());
    for (const engine::Camera* eye : {left, right}) {
        for (float u : {0.02f, 0.98f}) {
            const engine::Ray ray = eye->screenPointToRay(
                {(eye->viewport().x + u * eye->viewport().width) * engine::Screen::width(),
                 0.5f * engine::Screen::height()});
            const engine::Vec3 point = ray.origin + ray.direction * 40.0f;
            EXPECT_TRUE(
                engine::frustumOverlaps(*planes, engine::Bounds{point, engine::Vec3(0.01f)}))
                << "u " << u;
        }
    }
}

TEST_F(HeadsetScene, GazeClicksAfterADwellOfOneAndAHalfSecondsNotBefore) {
    ASSERT_EQ(gaze->gazedAt(), &button->sceneObject());
    step(27);  // with the first frame, 1.4 s of frames of 0.05 s
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(gaze->progress(), 1.4f / 1.5f, 1e-3f);
    EXPECT_NEAR(rig->lens(vr::Eye::Right)->reticleProgress, gaze->progress(), 1e-6f);
    step();
    EXPECT_EQ(clicks, 0);
    step();
    EXPECT_EQ(clicks, 1) << "at 1.5 s";
    runFor(3.0f);
    EXPECT_EQ(clicks, 1) << "one click per rest";

    // Looking away and back starts again; the headset button clicks at once.
    tracker->recentre();
    engine::input().simulateGamepadAxis(engine::GamepadAxis::RightX, 1.0f);
    step(10);
    engine::input().simulateGamepadAxis(engine::GamepadAxis::RightX, 0.0f);
    step();
    EXPECT_EQ(gaze->gazedAt(), nullptr);
    EXPECT_FLOAT_EQ(gaze->progress(), 0.0f);
    engine::input().simulateKey(engine::Key::O, true);
    step();
    engine::input().simulateKey(engine::Key::O, false);
    step();
    EXPECT_EQ(gaze->gazedAt(), &button->sceneObject()) << "recentred";
    engine::input().simulateKey(engine::Key::G, true);
    step();
    engine::input().simulateKey(engine::Key::G, false);
    EXPECT_EQ(clicks, 2);
}

TEST_F(HeadsetScene, TheFlatPointerClicksWhereTheLensShowsTheCanvas) {
    // The left eye's lens centre on the screen shows the button's middle.
    const glm::vec2 centre = vr::lensCentre(rig->profile, 1.0f);
    const glm::vec2 onScreen(centre.x * 0.5f * engine::Screen::width(),
                             (1.0f - centre.y) * engine::Screen::height());
    auto& in = engine::input();
    in.simulateMouseMove(onScreen);
    in.simulateMouseButton(engine::MouseButton::Left, true);
    step();
    in.simulateMouseButton(engine::MouseButton::Left, false);
    step();
    EXPECT_EQ(clicks, 1);
    // Near the corner of the eye the lens shows nothing of the canvas.
    in.simulateMouseMove({4.0f, 4.0f});
    in.simulateMouseButton(engine::MouseButton::Left, true);
    step();
    in.simulateMouseButton(engine::MouseButton::Left, false);
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(rig->pointThroughLens({4.0f, 4.0f}).has_value());
}

TEST(ViewerProfile, ReadsTheRecordAndNamesABadField) {
    const vr::ViewerProfile p =
        vr::ViewerProfile::fromRecord("viewer.json", R"({"ipd": 0.06, "k1": 0.3})");
    EXPECT_FLOAT_EQ(p.ipd, 0.06f);
    EXPECT_FLOAT_EQ(p.k1, 0.3f);
    EXPECT_FLOAT_EQ(p.k2, vr::ViewerProfile{}.k2);
    EXPECT_FLOAT_EQ(vr::ViewerProfile::builtIn().ipd, 0.064f);
    for (const char* bad : {R"({"ipd": 0.5})", R"({"ipd": "wide"})", R"([1, 2])", "{"}) {
        try {
            vr::ViewerProfile::fromRecord("viewer.json", bad);
            ADD_FAILURE() << bad;
        } catch (const engine::ResourceError& e) {
            EXPECT_EQ(e.file(), "viewer.json");
            if (std::string(bad).find("ipd") != std::string::npos) {
                EXPECT_EQ(e.field(), "ipd") << bad;
            }
        }
    }
}

}  // namespace
