// The sound-source factory, the car's horn and engine sound, and its lamps.

#include "vehicle_fixture.h"

namespace vehicle_testing {
namespace {

using vehicle::LightKind;
using vehicle::VehicleController;
using vehicle::VehicleLight;

// Makes a short synthetic tone, so the sound tests need no audio files and know exactly how long a
// clip lasts. The tests then cover three layers: the source factory alone, the sources a car makes
// for its horn and engine, and the lamps that follow the car's beams, brakes and reverse. Car
// sources appear once the car has stepped, so clips and settings have to be in place before the
// first step. Sound and light also change over time, which is why many checks wait a while before
// reading a value.
std::shared_ptr<engine::AudioClip> tone(const std::string& name, float seconds) {
    return engine::synth::toClip(name, engine::synth::sine(440.0f, seconds, 0.5f));
}

class SoundFactory : public VehicleFixture {};

TEST_F(SoundFactory, MakesAChildSourceWithTheGivenSettings) {
    auto& parent = make("Parent");
    auto clip = tone("beep", 1.0f);
    // Fields left out of the braces keep their defaults, which the second source below relies on
    // for its distances, looping and playing.
    auto& placed = vehicle::createAudioSource(parent, {.name = "Beep",
                                                       .clip = clip,
                                                       .volume = 0.7f,
                                                       .minDistance = 5.0f,
                                                       .maxDistance = 50.0f,
                                                       .loop = true,
                                                       .playNow = true});
    EXPECT_EQ(placed.sceneObject().name(), "Beep");
    EXPECT_EQ(placed.sceneObject().parent(), &parent);
    // The source sits right on its parent, so the sound comes from the object and moves with it.
    EXPECT_EQ(placed.transform().localPosition(), engine::Vec3(0.0f));
    EXPECT_EQ(placed.clip, clip);
    EXPECT_FLOAT_EQ(placed.minDistance, 5.0f);
    EXPECT_FLOAT_EQ(placed.maxDistance, 50.0f);
    EXPECT_FLOAT_EQ(placed.volume, 0.7f);
    // Nothing asks for spatial sound directly; giving the distances is what switches it on.
    EXPECT_TRUE(placed.spatial);
    EXPECT_TRUE(placed.loop);
    EXPECT_TRUE(placed.isPlaying());

    auto& flat =
        vehicle::createAudioSource(parent, {.name = "Music", .clip = clip, .volume = 0.35f});
    EXPECT_FALSE(flat.spatial) << "no distances: plays flat";
    EXPECT_FALSE(flat.isPlaying());
}

TEST_F(SoundFactory, RemovesAFinishedOneShot) {
    auto& parent = make("Parent");
    // The returned reference is not kept, because the object behind it is destroyed when the clip
    // ends.
    vehicle::createAudioSource(parent, {.name = "Near Miss",
                                        .clip = tone("whoosh", 0.3f),
                                        .playNow = true,
                                        .destroyAfterFinished = true});
    step();
    // Still there after one step, so it is the end of the 0.3 s clip that removes it and not the
    // first update.
    ASSERT_NE(engine.findObject("Near Miss"), nullptr);
    runSeconds(0.5f);
    EXPECT_EQ(engine.findObject("Near Miss"), nullptr);
    // The whole child object goes, not just its sound component, so repeated one-shots do not pile
    // up under the parent.
    EXPECT_EQ(parent.children().size(), 0u);
}

class CarSounds : public VehicleFixture {
  protected:
    // The car member is initialised before this body runs, although it is declared further down.
    // The clips are therefore set on a spawned car that has not stepped yet.
    CarSounds() {
        car.hornClip = tone("horn", 0.4f);
        car.engineClip = tone("engine", 1.0f);
    }
    VehicleController& car = vehicle_track::spawnStarterCar();
};

TEST_F(CarSounds, HornSourceHasItsNameAndDistances) {
    step();
    engine::AudioSource* horn = car.hornSource();
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->sceneObject().name(), "Horn/Siren Sound AudioSource");
    EXPECT_EQ(horn->sceneObject().parent(), &car.sceneObject());
    EXPECT_FLOAT_EQ(horn->minDistance, 5.0f);
    EXPECT_FLOAT_EQ(horn->maxDistance, 50.0f);
    EXPECT_FLOAT_EQ(horn->volume, 1.0f);
    EXPECT_EQ(horn->clip, car.hornClip);
    // The source exists from the start but stays silent until something honks.
    EXPECT_FALSE(horn->isPlaying());
}

TEST_F(CarSounds, HornSoundsOnItsKeyAndOnAHighBeamFlash) {
    // Set ahead of the first step, when the car reads its control type; otherwise the simulated
    // keys would not reach it.
    vehicle::VehicleSettings::instance().controllerType = vehicle::ControllerType::Keyboard;
    auto& in = engine::input();
    step();
    in.simulateKey(engine::Key::H, true);
    step();
    EXPECT_TRUE(car.hornSource()->isPlaying());
    in.simulateKey(engine::Key::H, false);
    step();
    // Releasing the horn key silences it by the next step, unlike the flash below, which is given
    // a second to end.
    EXPECT_FALSE(car.hornSource()->isPlaying());

    in.simulateKey(engine::Key::K, true);
    step();
    EXPECT_TRUE(car.highBeamHeadLightsOn);
    EXPECT_TRUE(car.hornSource()->isPlaying()) << "flashing the high beams honks";
    in.simulateKey(engine::Key::K, false);
    runSeconds(1.0f);
    EXPECT_FALSE(car.highBeamHeadLightsOn);
    EXPECT_FALSE(car.hornSource()->isPlaying()) << "a flash honks briefly";
}

TEST_F(CarSounds, EngineSoundFollowsRevolutionsAndWindsDownWhenTheEngineStops) {
    runSeconds(0.5f);
    engine::AudioSource* sound = car.engineSource();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
    // Idle values are taken after half a second, as the baseline for the revved sound.
    const float idlePitch = sound->pitch;
    const float idleVolume = sound->volume;
    car.gasInput = 1.0f;
    runSeconds(1.5f);
    EXPECT_GT(sound->pitch, idlePitch + 0.2f);
    EXPECT_GT(sound->volume, idleVolume);
    const float revvedPitch = sound->pitch;
    car.engineRunning = false;
    // The gas is still open here, so the fall in pitch comes from the stopped engine. After 0.3 of
    // the wind-down the pitch must lie between idle and revved.
    runSeconds(car.engineWindDownSeconds * 0.3f);
    EXPECT_TRUE(sound->isPlaying()) << "it winds down, it does not cut";
    EXPECT_LT(sound->pitch, revvedPitch);
    EXPECT_GT(sound->pitch, car.engineIdlePitch);
    // 0.3 and 0.75 add up to 1.05 of the wind-down time, just past its end, so the sound must have
    // stopped with its pitch back at idle.
    runSeconds(car.engineWindDownSeconds * 0.75f);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FLOAT_EQ(sound->pitch, car.engineIdlePitch);
    car.gasInput = 0.0f;
    car.engineRunning = true;
    step();
    EXPECT_TRUE(sound->isPlaying()) << "a restarted engine sounds again";
}

class Lamps : public VehicleFixture {
  protected:
    VehicleController& car = vehicle_track::spawnStarterCar();
    // Reads the light on the lamp's own object, which must have one, since the result is used
    // without a null check.
    float intensityOf(const VehicleLight& lamp) {
        return lamp.getComponent<engine::Light>()->intensity();
    }
};

TEST_F(Lamps, HeadAndBrakeLightsFollowBeamsAndBrakes) {
    ASSERT_EQ(car.headLights.size(), 2u);
    ASSERT_EQ(car.brakeLights.size(), 2u);
    const VehicleLight& head = *car.headLights[0];
    const VehicleLight& brake = *car.brakeLights[0];
    // Lamps fade towards their target, so a full second passes before the value is compared
    // closely.
    runSeconds(1.0f);
    EXPECT_NEAR(intensityOf(head), 0.0f, 0.01f);
    EXPECT_NEAR(intensityOf(brake), 0.0f, 0.01f);

    car.lowBeamHeadLightsOn = true;
    runSeconds(1.0f);
    EXPECT_NEAR(intensityOf(head), head.lowBeamIntensity, 0.01f);
    EXPECT_NEAR(intensityOf(brake), brake.tailIntensity, 0.01f) << "tail lights with the beams";
    const float lowRange = head.getComponent<engine::Light>()->range();

    // The low beams stay on, so this measures what the high beams add in brightness and range.
    car.highBeamHeadLightsOn = true;
    runSeconds(1.0f);
    EXPECT_GT(intensityOf(head), head.lowBeamIntensity + 0.5f);
    EXPECT_GT(head.getComponent<engine::Light>()->range(), lowRange);

    // 20 m/s is 72 km/h. A standing car would answer the brake by going into reverse, so it is set
    // rolling first.
    car.rigidbody()->setVelocity({0.0f, 0.0f, 20.0f});
    car.brakeInput = 1.0f;
    // Short enough that the car is still moving forward when the brake lamp is read.
    runSeconds(0.3f);
    ASSERT_GT(car.speed, 10.0f);
    EXPECT_GT(intensityOf(brake), brake.tailIntensity + 0.4f) << "bright while braking";
}

TEST_F(Lamps, ReversingLightShinesOnlyInReverse) {
    auto& lampObject = make("Reversing Light");
    lampObject.transform().setParent(&car.transform(), false);
    lampObject.addComponent<engine::Light>().setIntensity(0.0f);
    auto& lamp = lampObject.addComponent<VehicleLight>();
    // A starter car's own lamps are not used here; this one is built by hand and given its kind
    // before the first step.
    lamp.kind = LightKind::ReverseLight;
    step();
    // Asks for the target rather than the light's intensity, so there is no fade to wait for and
    // the values can match exactly.
    EXPECT_FLOAT_EQ(lamp.targetIntensity(car), 0.0f);
    // Held at a standstill, the brake engages reverse, which takes some steps.
    car.brakeInput = 1.0f;
    ASSERT_TRUE(runner.runUntil([&] { return car.reversing(); }, 200));
    EXPECT_FLOAT_EQ(lamp.targetIntensity(car), lamp.reverseIntensity);
}

TEST(LampTrails, BrakeLightsCarryTheTrailWhileTheyGlow) {
    testing_support::TempDir temp;
    engine::Engine engine;
    engine::HeadlessRunner runner(engine, engine::Clock::kFixedStep);
    auto& trail = engine.templates().createObject("Tail Trail");
    // Stored before the car is spawned, so the brake lamps find the template when they make their
    // trails.
    vehicle::VehicleSettings::instance().tailLightTrails = &trail;
    vehicle_track::buildFlatRoad(200.0f);
    auto& car = vehicle_track::spawnStarterCar();
    runner.step();
    for (const auto& lamp : car.brakeLights) {
        ASSERT_NE(lamp->trail(), nullptr);
        EXPECT_TRUE(lamp->trail()->transform().isChildOf(lamp->transform()));
        // Each brake lamp has its own trail under it from the start, switched off until the lamp
        // glows.
        EXPECT_FALSE(lamp->trail()->activeSelf());
    }
    // Head lamps get no trail, although the template is set for the whole game.
    EXPECT_EQ(car.headLights[0]->trail(), nullptr);
    car.rigidbody()->setVelocity({0.0f, 0.0f, 20.0f});
    car.brakeInput = 1.0f;
    // Five steps give the lamp time to brighten, and the car is still rolling.
    runner.step(5);
    EXPECT_TRUE(car.brakeLights[0]->trail()->activeSelf());
}

}  // namespace
}  // namespace vehicle_testing
