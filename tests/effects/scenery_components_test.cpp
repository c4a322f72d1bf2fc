// The small scenery components driven through their engine callbacks.

#include <gtest/gtest.h>

#include "effects/lights/vx_headlight_projector.h"
#include "effects/lights/vx_lens_flare.h"
#include "effects/scenery/swap_textures.h"
#include "effects/scenery/vx_get_bounds.h"
#include "effects/scenery/vx_reflective_shader_switcher.h"
#include "effects/scenery/vx_shadow_rot_const.h"
#include "effects/scenery/vx_watermark.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vec3;
using engine::Vec4;
using gameplay::VX_GamePlayHandler;
using testing_support::EngineFixture;

class Scenery : public EngineFixture {
  protected:
    // A headlight with a projector below it, as on a car.
    engine::Light& headlight(Vec4 colour, float intensity, float range) {
        auto& lamp = make("Headlight");
        auto& light = lamp.addComponent<engine::Light>();
        light.setType(engine::LightType::Spot);
        light.setColour(colour);
        light.setIntensity(intensity);
        light.setRange(range);
        auto& beam = engine.createObject("Beam");
        beam.transform().setParent(&lamp.transform(), false);
        auto shared = std::make_shared<engine::Material>(engine::ShaderKind::Additive);
        beam.addComponent<engine::Projector>().setMaterial(shared);
        beam.addComponent<effects::VX_HeadlightProjector>();
        // Kept so that a test can tell the material the component draws with from the one it was
        // given.
        sharedBeamMaterial = shared;
        projector = beam.getComponent<engine::Projector>();
        return light;
    }
    engine::SceneObject& controller(VX_GamePlayHandler::DayOrNight lighting) {
        auto& object = make("Gameplay Controller");
        object.addComponent<VX_GamePlayHandler>().dayOrNight = lighting;
        return object;
    }

    std::shared_ptr<engine::Material> sharedBeamMaterial;
    engine::Projector* projector = nullptr;
};

TEST_F(Scenery, HeadlightBeamFollowsTheLightsRange) {
    struct Case {
        float range, farClip, fieldOfView;
    };
    // The values fit a straight line between ranges 50 and 200, held at its ends outside them. 125
    // is halfway: the far clip is 10 + 0.5 * 30 = 25 and the field of view 40 - 0.5 * 10 = 35. 30
    // gives the same as 50, and 500 the same as 200.
    for (const Case c :
         {Case{125.0f, 25.0f, 35.0f}, Case{30.0f, 10.0f, 40.0f}, Case{500.0f, 40.0f, 30.0f},
          Case{50.0f, 10.0f, 40.0f}, Case{200.0f, 40.0f, 30.0f}}) {
        const effects::HeadlightBeam beam = effects::headlightBeam(c.range);
        EXPECT_FLOAT_EQ(beam.farClip, c.farClip) << c.range;
        EXPECT_FLOAT_EQ(beam.fieldOfView, c.fieldOfView) << c.range;
    }
    // The same numbers again, this time carried from the light to the projector by the component
    // in a frame.
    headlight(Vec4(1.0f), 1.0f, 125.0f);
    step();
    EXPECT_FLOAT_EQ(projector->farClip(), 25.0f);
    EXPECT_FLOAT_EQ(projector->fieldOfView(), 35.0f);
}

TEST_F(Scenery, HeadlightIsATenthByDayAndFullOtherwise) {
    const Vec4 colour(1.0f, 0.8f, 0.6f, 0.5f);
    struct Case {
        bool withController;
        VX_GamePlayHandler::DayOrNight lighting;
        float factor;
    };
    using L = VX_GamePlayHandler::DayOrNight;
    // Only Day dims the beam, and only when a gameplay controller exists. In the last case there
    // is none, so its Day value is never used and the beam stays at full strength.
    for (const Case c :
         {Case{true, L::Day, 0.1f}, Case{true, L::Night, 1.0f}, Case{true, L::Rainy, 1.0f},
          Case{true, L::Snowy, 1.0f}, Case{false, L::Day, 1.0f}}) {
        engine::SceneObject* gameplay = nullptr;
        if (c.withController)
            gameplay = &controller(c.lighting);
        engine::Light& light = headlight(colour, 2.0f, 40.0f);
        step();
        const Vec4 shown = projector->material()->colour();
        // All four channels are scaled, alpha too. By day red is 1.0 * 2.0 * 0.1 = 0.2 and alpha
        // 0.5 * 2.0 * 0.1 = 0.1.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(shown[i], colour[i] * 2.0f * c.factor, 1e-5f)
                << static_cast<int>(c.lighting);
        EXPECT_NE(projector->material().get(), sharedBeamMaterial.get()) << "its own copy";
        EXPECT_EQ(sharedBeamMaterial->colour(), Vec4(1.0f)) << "the shared one is untouched";
        // Removed at once rather than at the end of a frame, so that the next case does not find
        // this one's controller; the last case depends on there being none.
        engine.destroyImmediate(light.sceneObject());
        if (gameplay)
            engine.destroyImmediate(*gameplay);
    }
}

TEST_F(Scenery, SwitchedOffHeadlightSwitchesItsProjectorOff) {
    engine::Light& light = headlight(Vec4(1.0f), 1.0f, 40.0f);
    step();
    EXPECT_TRUE(projector->enabled());
    // Only the light component goes off, not its object, so the beam's component keeps running and
    // can switch the projector on again later. Each change needs a step to be carried over.
    light.setEnabled(false);
    step();
    EXPECT_FALSE(projector->enabled());
    light.setEnabled(true);
    step();
    EXPECT_TRUE(projector->enabled());
}

TEST_F(Scenery, FlareIsAThirdOfItsLightsIntensity) {
    auto& lamp = make("Lamp");
    auto& light = lamp.addComponent<engine::Light>();
    light.setIntensity(1.5f);
    auto& flareObject = engine.createObject("Flare");
    flareObject.transform().setParent(&lamp.transform(), false);
    auto& flare = flareObject.addComponent<engine::LensFlare>();
    flareObject.addComponent<effects::VX_LensFlare>();
    step();
    EXPECT_FLOAT_EQ(flare.brightness(), 0.5f);
    light.setIntensity(0.0f);
    step();
    EXPECT_FLOAT_EQ(flare.brightness(), 0.0f);
}

TEST_F(Scenery, ShadowPointsDownAndTurnsOnlyWithTheHeading) {
    auto& car = make("Car");
    // The heading of 30 degrees must reach the shadow, while the roll of 20, which a child would
    // normally inherit, must not.
    car.transform().setEulerAngles({0.0f, 30.0f, 20.0f});
    auto& shadow = engine.createObject("Shadow");
    shadow.transform().setParent(&car.transform(), false);
    shadow.addComponent<effects::VX_ShadowRotConst>();
    step();
    const Vec3 euler = shadow.transform().eulerAngles();
    EXPECT_NEAR(euler.x, 90.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 30.0f, 1e-3f);
    // Adding 360 before the remainder lets a roll of a whole turn either way count as 0.
    EXPECT_NEAR(std::fmod(euler.z + 360.0f, 360.0f), 0.0f, 1e-3f);
    // The direction alone says nothing about the heading, since a turn about the vertical leaves a
    // downward vector as it is; the angles above cover that part.
    EXPECT_NEAR(glm::dot(shadow.transform().forward(), Vec3(0.0f, -1.0f, 0.0f)), 1.0f, 1e-5f);
}

TEST_F(Scenery, OnlyTheFirstWatermarkSurvivesSceneLoads) {
    const auto watermarkScene = [](engine::Scene& scene) {
        scene.createObject("Watermark").addComponent<effects::VX_Watermark>();
    };
    engine.addScene("First", watermarkScene);
    engine.addScene("Second", watermarkScene);
    engine.loadSceneNow(0);
    effects::VX_Watermark* first = effects::VX_Watermark::instance();
    ASSERT_NE(first, nullptr);
    // The second scene creates a watermark of its own. One watermark left, and the same pointer as
    // before, means that the newcomer was removed and the first outlived its scene.
    engine.loadScene(1);
    step(2);
    EXPECT_EQ(effects::VX_Watermark::instance(), first);
    EXPECT_EQ(engine.findObjectsOfType<effects::VX_Watermark>().size(), 1u);
    EXPECT_EQ(engine.activeScene().name(), "Second");
}

TEST_F(Scenery, SpaceSwapsTheCleanAndDirtyBodies) {
    auto& clean = make("Clean");
    auto& dirty = make("Dirty");
    auto& swap = make("Demo").addComponent<effects::SwapTextures>();
    swap.m_CleanTexAuto = &clean;
    swap.m_DirtyTexAuto = &dirty;
    // The release gets a frame of its own, so that the next call counts as a new key press and not
    // as a key still held.
    const auto press = [&] {
        engine::input().simulateKey(engine::Key::Space, true);
        step();
        engine::input().simulateKey(engine::Key::Space, false);
        step();
    };
    // The swap goes by which body is active now, so with both off there is nothing to exchange and
    // Space must leave them alone.
    clean.setActive(false);
    dirty.setActive(false);
    press();
    EXPECT_FALSE(clean.activeSelf());
    EXPECT_FALSE(dirty.activeSelf()) << "neither active: nothing happens";

    clean.setActive(true);
    press();
    EXPECT_FALSE(clean.activeSelf());
    EXPECT_TRUE(dirty.activeSelf());
    press();
    EXPECT_TRUE(clean.activeSelf());
    EXPECT_FALSE(dirty.activeSelf());
}

TEST_F(Scenery, HintBoxSitsAtTheIntegerHalfOfTheScreen) {
    // The left edge is the halved width, rounded down, less half the box's 300: 1081 / 2 = 540,
    // and 540 - 150 = 390. A screen of 300 gives 0.
    for (const auto& [width, x] : {std::pair{1081, 390.0f}, {1280, 490.0f}, {300, 0.0f}}) {
        const auto box = effects::SwapTextures::hintBox(width);
        EXPECT_EQ(box.min, glm::vec2(x, 5.0f)) << width;
        EXPECT_EQ(box.size, glm::vec2(300.0f, 25.0f));
    }
}

TEST_F(Scenery, ReflectiveMaterialsGetTheScenesCubeAndIntensity) {
    auto& look = make("Look").addComponent<engine::RenderSettings>();
    look.reflectionCube = std::make_shared<engine::Cubemap>(4, Vec4(0.2f));
    auto paint = std::make_shared<engine::Material>(engine::ShaderKind::Paint);
    auto& switcher = make("Switcher").addComponent<effects::VX_ReflectiveShaderSwitcher>();
    // The empty entry must be passed over without stopping the work on the others.
    switcher.reflectiveMaterials = {paint, nullptr};
    switcher.reflectionIntensity = 0.6f;
    step();
    EXPECT_EQ(paint->getCubemap("_Cube"), look.reflectionCube);
    // The intensity fills all four channels, alpha included.
    EXPECT_EQ(paint->getColour("_ReflectColor"), Vec4(0.6f));
}

TEST_F(Scenery, BoundsCentreEnclosesEveryMeshBelow) {
    auto& root = make("Root");
    EXPECT_EQ(effects::VX_GetBounds::GetBoundsCenter(root.transform()), Vec3(0.0f)) << "no mesh";
    const auto mesh = engine::makeBox(Vec3(2.0f));
    const auto material = std::make_shared<engine::Material>();
    // Two equal boxes at x 0 and 10 have their common centre at 5 whatever their size.
    for (const Vec3 at : {Vec3(0.0f), Vec3(10.0f, 0.0f, 0.0f)}) {
        auto& part = engine.createObject("Part");
        part.transform().setParent(&root.transform(), false);
        part.transform().setLocalPosition(at);
        part.addComponent<engine::MeshFilter>().setMesh(mesh);
        part.addComponent<engine::MeshRenderer>().setSharedMaterial(material);
    }
    auto& rain = engine.createObject("Rain");
    rain.transform().setParent(&root.transform(), false);
    // Placed far above the boxes so that counting it would show: the centre would rise to about
    // 50.
    rain.transform().setLocalPosition({0.0f, 100.0f, 0.0f});
    rain.addComponent<engine::ParticleSystem>();
    const Vec3 centre = effects::VX_GetBounds::GetBoundsCenter(root.transform());
    EXPECT_NEAR(centre.x, 5.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f) << "particles take no part";
}

}  // namespace
