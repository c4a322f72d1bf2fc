// What a race sounds like through a real mix: steady driving leaves headroom,
// and the player's own car is heard from wherever the camera drifts to.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "content/autopilot.h"
#include "content/crash_feel.h"
#include "gameplay/camera/car_camera.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/world/vx_traffic_car.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"

namespace app_test {
namespace {

struct Level {
    float rms = 0.0f;
    float peak = 0.0f;
};

Level levelOf(const std::vector<float>& mixed) {
    Level level;
    double sum = 0.0;
    for (float sample : mixed) {
        sum += static_cast<double>(sample) * sample;
        level.peak = std::max(level.peak, std::fabs(sample));
    }
    level.rms = mixed.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / mixed.size()));
    return level;
}

class RaceMix : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Every clip made now, so the mix is whole from the first frame
        // whatever the machine's speed.
        auto& clips = engine::assets<engine::AudioClip>();
        for (const std::string& name : clips.names()) {
            if (const auto clip = clips.find(name); clip && !clip->ready())
                clip->sample(0, 0);
        }
        engine::AudioSystem::setOutput(engine::AudioOutput::Loopback);
        startHighwayRun();
        ASSERT_EQ(engine::audio().output(), engine::AudioOutput::Loopback);
    }
    engine::SceneObject& car() { return *run().player(); }
    // Up to speed among the traffic, steered clear of it as the demo is.
    void driveThroughTraffic() {
        engine.createObject("Autopilot").addComponent<content::Autopilot>();
        runFor(6.0f);
        ASSERT_FALSE(car().getComponent<gameplay::VX_PlayerHandler>()->isGameOver())
            << "still driving";
    }

    Level listen(float seconds) {
        engine::audio().takeMixed();
        runFor(seconds);
        return levelOf(engine::audio().takeMixed());
    }
    // How loud `heard` alone is, from its start, `ahead` metres in front of
    // it; the race camera (which carries the listener) held still.
    float soloFrom(engine::AudioSource& heard, float ahead) {
        for (engine::AudioSource* source : engine.findObjectsOfType<engine::AudioSource>())
            source->mute = source != &heard;
        engine.findObjectOfType<gameplay::CarCamera>()->setEnabled(false);
        engine::Transform& eye = engine::audio().activeListener()->transform();
        eye.setPosition(heard.transform().position() + engine::Vec3(0.0f, 2.0f, ahead));
        listen(0.1f);  // the mixer catches up with the move
        heard.play();  // from the start: both hearings alike
        return listen(0.3f).rms;
    }
    // A hard knock from the first traffic car, as the physics world tells it.
    void crash() {
        engine::SceneObject& other =
            gameplay::VX_TrafficPooling::Instance()->pool().front()->sceneObject();
        engine::Collision c;
        c.collider = other.getComponentInChildren<engine::Collider>(true);
        c.rigidbody = other.getComponent<engine::Rigidbody>();
        c.relativeVelocity = {30.0f, 0.0f, 0.0f};
        c.contacts.push_back({car().transform().position() + engine::Vec3(0.9f, 0.5f, 0.0f),
                              {-1.0f, 0.0f, 0.0f},
                              -0.01f});
        car().getComponent<gameplay::VX_PlayerHandler>()->onCollisionEnter(c);
        car().getComponent<content::CrashFeel>()->onCollisionEnter(c);
    }
    engine::AudioSource* impactSound() {
        for (auto* source : car().getComponentsInChildren<engine::AudioSource>()) {
            if (source->sceneObject().name() == content::CrashFeel::kImpactSoundName)
                return source;
        }
        return nullptr;
    }
};

TEST_F(RaceMix, SteadyDrivingLeavesHeadroomAndTheCrashSoundsAboveIt) {
    driveThroughTraffic();
    const Level driving = listen(2.0f);
    crash();
    const Level impact = listen(0.2f);
    std::printf("driving rms %.3f peak %.3f, impact rms %.3f peak %.3f\n", driving.rms,
                driving.peak, impact.rms, impact.peak);
    EXPECT_GT(driving.rms, 0.1f) << "the race is heard";
    EXPECT_LT(driving.rms, 0.3f) << "about as loud as the menu's music";
    EXPECT_LT(driving.peak, 1.0f);
    EXPECT_LT(impact.peak, 1.0f);
    EXPECT_GT(impact.rms, 1.4f * driving.rms) << "the crash stands out";
}

TEST_F(RaceMix, ThePlayersCarIsHeardAlikeFromFortyMetresAndTrafficFallsAway) {
    input().simulateKey(engine::Key::UpArrow, true);
    runFor(2.0f);
    car().getComponent<engine::Rigidbody>()->setKinematic(true);  // held where it is
    engine::AudioSource* engineSound =
        car().getComponent<vehicle::VehicleController>()->engineSource();
    ASSERT_NE(engineSound, nullptr);
    engine::AudioSource* trafficEngine = nullptr;
    for (auto* source : engine.findObjectsOfType<engine::AudioSource>()) {
        if (source->getComponentInParent<gameplay::VX_TrafficCar>() && source->isPlaying())
            trafficEngine = source;
    }
    ASSERT_NE(trafficEngine, nullptr);
    const auto nearAndFar = [&](engine::AudioSource& source) {
        const float near = soloFrom(source, 0.0f);
        EXPECT_GT(near, 0.005f) << "heard at all";
        return soloFrom(source, 40.0f) / near;
    };
    EXPECT_GT(nearAndFar(*engineSound), 0.9f) << "the player's engine";
    EXPECT_LT(nearAndFar(*trafficEngine), 0.6f) << "a traffic car's engine";

    crash();
    engine::AudioSource* impact = impactSound();
    ASSERT_NE(impact, nullptr);
    EXPECT_GT(nearAndFar(*impact), 0.9f) << "the player's crash";
}

}  // namespace
}  // namespace app_test
