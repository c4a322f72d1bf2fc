// How the forward pass draws: the sky after the opaque surfaces, repeated
// meshes as instanced draws, nearer surfaces first, and programs built while
// a scene loads rather than in its first frames.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "offscreen_fixture.h"
#include "platform/engine/render.h"

namespace {

using engine::Vec3;
using glm::vec4;
using render_test::near;
using render_test::OffscreenRender;
using render_test::rgb;

// Hides an object from the given frame on.
class HideFrom : public engine::Behaviour<HideFrom> {
  public:
    engine::SceneObject* target = nullptr;
    long frame = 0;
    void update() override {
        if (engine::runtime().frameNumber() >= frame)
            target->setActive(false);
    }
};

std::shared_ptr<engine::Material> material(engine::ShaderKind kind, vec4 colour) {
    return std::make_shared<engine::Material>(kind, colour);
}

TEST_F(OffscreenRender, SkyShowsWhereNoOpaqueSurfaceIsAndBehindBlendedOnes) {
    camera({0.0f, 0.0f, -10.0f}, Vec3(0.0f)).setClearFlags(engine::CameraClear::Sky);
    const engine::PixelImage bare = render(1);
    ASSERT_EQ(exitCode, 0);

    // A red box in the middle, seen for two frames (so that every buffer of
    // the window held it) and then gone; a half transparent blue pane over
    // bare sky up left.
    auto& box = meshObject(engine::makeBox(Vec3(2.0f)),
                           material(engine::ShaderKind::Unlit, {1, 0, 0, 1}), Vec3(0.0f));
    auto glass = material(engine::ShaderKind::Transparent, {0, 0, 0, 0.5f});
    glass->setEmission({0, 0, 1, 1});
    meshObject(engine::makeBox({2.0f, 2.0f, 0.1f}), glass, {-4.0f, 2.5f, 0.0f});
    const glm::ivec2 middle = pixelOf(Vec3(0.0f)), pane = pixelOf({-4.0f, 2.5f, -0.05f});
    const glm::ivec2 corner(1200, 650);

    const engine::PixelImage drawn = render(2);
    EXPECT_TRUE(near(drawn.pixel(middle.x, middle.y), {1, 0, 0, 1}, 0.01f))
        << rgb(drawn.pixel(middle.x, middle.y));
    EXPECT_TRUE(near(drawn.pixel(corner.x, corner.y), bare.pixel(corner.x, corner.y), 0.005f));
    const vec4 blended = 0.5f * bare.pixel(pane.x, pane.y) + 0.5f * vec4(0, 0, 1, 1);
    EXPECT_TRUE(near(drawn.pixel(pane.x, pane.y), blended, 0.01f))
        << rgb(drawn.pixel(pane.x, pane.y)) << " for " << rgb(blended);

    // Nothing clears the colour: the sky alone covers where the box was.
    auto& hider = make("Hider").addComponent<HideFrom>();
    hider.target = &box;
    hider.frame = engine.frameNumber() + 3;
    const engine::PixelImage after = render(3);
    EXPECT_TRUE(near(after.pixel(middle.x, middle.y), bare.pixel(middle.x, middle.y), 0.005f))
        << rgb(after.pixel(middle.x, middle.y));
}

// A night sky has stars above the horizon; a sky with none shows its plain
// gradient there.
TEST_F(OffscreenRender, StarsShowInASkyThatHasThem) {
    camera({0.0f, 0.0f, 0.0f}, {0.0f, 0.6f, 1.0f}).setClearFlags(engine::CameraClear::Sky);
    auto& settings = make("Night").addComponent<engine::RenderSettings>();
    settings.skyTop = settings.skyHorizon = vec4(0.02f, 0.02f, 0.06f, 1.0f);
    const auto bright = [](const engine::PixelImage& image) {
        return render_test::countNear(image, {0, 0}, {image.width, image.height}, vec4(0.6f), 0.4f);
    };
    settings.stars = 0.0f;
    const engine::PixelImage plain = render(1);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(bright(plain), 0);
    settings.stars = 1.0f;
    EXPECT_GT(bright(render(1)), 20);
}

TEST_F(OffscreenRender, InstancedDrawsGiveTheSamePixelsAsSeparateDraws) {
    camera({0.0f, 5.0f, -12.0f}, Vec3(0.0f));
    auto& sun = make("Sun");
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sun.addComponent<engine::Light>().setType(engine::LightType::Directional);
    auto& look = make("Look").addComponent<engine::RenderSettings>();
    look.ambientLight = vec4(0.0f);
    auto pools = std::make_shared<engine::Texture2D>(2, 1, vec4(1, 0, 0, 1));
    pools->setPixel(1, 0, {0, 1, 0, 1});
    look.lightmaps.push_back(pools);

    // Boxes turned, stretched and one mirrored (its winding turns around),
    // and two planes that take different halves of the baked light.
    auto shiny = material(engine::ShaderKind::Lit, {0.8f, 0.5f, 0.2f, 1});
    shiny->setFloat("_Shininess", 20.0f);
    const auto box = engine::makeBevelledBox({1.0f, 0.6f, 1.6f}, 0.1f);
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 5; ++i) {
        auto& object = meshObject(box, shiny, {-5.0f + 2.5f * i, 0.5f, 0.0f});
        object.transform().setEulerAngles({10.0f * i, 35.0f * i, 0.0f});
        object.transform().setLocalScale({1.0f + 0.2f * i, 1.0f, i == 3 ? -1.0f : 1.0f});
        renderers.push_back(object.getComponent<engine::MeshRenderer>());
    }
    const auto plane = engine::makePlane({3.0f, 3.0f});
    auto ground = material(engine::ShaderKind::Lit, {0.4f, 0.4f, 0.4f, 1});
    for (int i = 0; i < 2; ++i) {
        auto& object = meshObject(plane, ground, {-2.0f + 4.0f * i, -1.0f, 3.0f});
        auto* renderer = object.getComponent<engine::MeshRenderer>();
        renderer->setLightmapIndex(0);
        renderer->setLightmapScaleOffset({0.5f, 1.0f, 0.5f * i, 0.0f});
        renderers.push_back(renderer);
    }

    const engine::PixelImage batched = render(1);
    ASSERT_EQ(exitCode, 0);
    const engine::RenderStats shared = stats();
    // Each its own copy of its material: nothing can share a draw.
    for (engine::MeshRenderer* renderer : renderers)
        renderer->material();
    const engine::PixelImage separate = render(1);

    // The unmirrored boxes, the mirrored one, the planes.
    EXPECT_EQ(shared.drawCalls, 3);
    EXPECT_EQ(stats().drawCalls, static_cast<int>(renderers.size()));
    EXPECT_EQ(shared.triangles, stats().triangles);
    int differing = 0;
    for (int y = 0; y < batched.height; ++y) {
        for (int x = 0; x < batched.width; ++x)
            differing += !near(batched.pixel(x, y), separate.pixel(x, y), 0.002f);
    }
    EXPECT_EQ(differing, 0);
    // Lit, and each plane with its own half of the light map.
    const glm::ivec2 left = pixelOf({-2.0f, -1.0f, 3.0f}), right = pixelOf({2.0f, -1.0f, 3.0f});
    EXPECT_GT(batched.pixel(left.x, left.y).r, batched.pixel(left.x, left.y).g + 0.2f);
    EXPECT_GT(batched.pixel(right.x, right.y).g, batched.pixel(right.x, right.y).r + 0.2f);
}

TEST_F(OffscreenRender, NearerSurfacesOfAProgramDrawFirst) {
    camera({0.0f, 0.0f, -10.0f}, Vec3(0.0f));
    // Two panes whose fronts lie in one plane facing the camera, so that they
    // have one depth where they overlap and the one drawn later shows there.
    // The farther one's material is the older, which an order by material
    // alone would draw first.
    auto far = material(engine::ShaderKind::Unlit, {0, 1, 0, 1});
    auto near = material(engine::ShaderKind::Unlit, {1, 0, 0, 1});
    meshObject(engine::makeBox({6.0f, 6.0f, 0.1f}), far, {2.0f, 0.0f, 0.0f});
    meshObject(engine::makeBox({2.0f, 2.0f, 0.1f}), near, Vec3(0.0f));
    const engine::PixelImage image = render(1);
    const glm::ivec2 middle = pixelOf({0.0f, 0.0f, -0.05f});
    EXPECT_TRUE(render_test::near(image.pixel(middle.x, middle.y), far->colour(), 0.01f))
        << rgb(image.pixel(middle.x, middle.y));
}

TEST_F(OffscreenRender, ALoadedSceneDrawsWithoutLinkingPrograms) {
    engine::GraphicsWindow::Options options;
    options.offscreen = true;
    engine::GraphicsWindow window(options);
    window.refreshScreen();
    auto& renderer = engine.subsystem<engine::Renderer>();
    renderer.attachGpu();

    // A template copied in later, with a surface nothing in the scene has.
    auto texture = std::make_shared<engine::Texture2D>(2, 2, vec4(0.5f, 0.7f, 0.9f, 1.0f));
    auto textured = material(engine::ShaderKind::Lit, vec4(1.0f));
    textured->setTexture("_MainTex", texture);
    textured->setFloat("_Shininess", 30.0f);
    engine::SceneObject& extra = engine.templates().createObject("Extra");
    extra.addComponent<engine::MeshFilter>().setMesh(engine::makeBox(Vec3(1.0f)));
    extra.addComponent<engine::MeshRenderer>().setSharedMaterial(textured);

    engine::Light* headlight = nullptr;
    engine::Material* changing = nullptr;
    engine::ParticleSystem* rain = nullptr;
    const int index = engine.addScene("Warm", [&](engine::Scene& scene) {
        auto& cameraObject = scene.createObject("Camera");
        cameraObject.transform().setPosition({0.0f, 3.0f, -8.0f});
        cameraObject.transform().lookAt(Vec3(0.0f));
        cameraObject.addComponent<engine::Camera>().setClearFlags(engine::CameraClear::Sky);
        auto& sun = scene.createObject("Sun");
        sun.transform().setEulerAngles({45.0f, 20.0f, 0.0f});
        sun.addComponent<engine::Light>().setType(engine::LightType::Directional);
        // A spot that is off until the scene has run a frame.
        auto& lamp = scene.createObject("Headlight");
        lamp.transform().setPosition({0.0f, 2.0f, -2.0f});
        lamp.transform().lookAt(Vec3(0.0f));
        headlight = &lamp.addComponent<engine::Light>();
        headlight->setType(engine::LightType::Spot);
        headlight->setRange(10.0f);
        headlight->setIntensity(0.0f);
        // Rain that starts falling after the first frame.
        rain = &scene.createObject("Rain").addComponent<engine::ParticleSystem>();
        rain->setCount(0);
        const engine::ShaderKind kinds[] = {
            engine::ShaderKind::Lit, engine::ShaderKind::Paint, engine::ShaderKind::Unlit,
            engine::ShaderKind::Transparent, engine::ShaderKind::Additive};
        float x = -4.0f;
        for (const engine::ShaderKind kind : kinds) {
            auto& object = scene.createObject("Part", nullptr);
            object.transform().setPosition({x, 0.5f, 0.0f});
            object.addComponent<engine::MeshFilter>().setMesh(engine::makeBox(Vec3(1.0f)));
            auto& part = object.addComponent<engine::MeshRenderer>();
            part.setSharedMaterial(material(kind, {0.3f, 0.6f, 0.9f, 0.7f}));
            if (kind == engine::ShaderKind::Unlit)
                changing = part.sharedMaterial().get();
            x += 2.0f;
        }
    });
    engine.loadSceneNow(index);

    step();
    EXPECT_GT(stats().drawCalls, 0);
    EXPECT_EQ(stats().programsLinked, 0);
    headlight->setIntensity(2.0f);
    rain->setCount(500);
    engine.instantiate(extra, {0.0f, 0.5f, -1.5f}, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    step();
    EXPECT_EQ(stats().programsLinked, 0);

    // A surface no renderer had at the load: its first frame links it.
    changing->setShader(engine::ShaderKind::Paint);
    changing->setTexture("_MainTex", texture);
    step();
    EXPECT_GT(stats().programsLinked, 0);
    renderer.detachGpu();
}

// Highlights come from per-pixel lights only: under per-vertex lights a
// shiny surface draws with the program of a matte one, and under a pixel
// light with a program of its own.
TEST_F(OffscreenRender, ShinySurfacesShareTheMatteProgramUnderVertexLights) {
    engine::GraphicsWindow::Options options;
    options.offscreen = true;
    engine::GraphicsWindow window(options);
    auto& renderer = engine.subsystem<engine::Renderer>();
    renderer.attachGpu();
    engine::Light* sun = nullptr;
    std::shared_ptr<engine::Material> shiny, matte;
    const int index = engine.addScene("Shine", [&](engine::Scene& scene) {
        auto& cameraObject = scene.createObject("Camera");
        cameraObject.transform().setPosition({0.0f, 3.0f, -8.0f});
        cameraObject.transform().lookAt(Vec3(0.0f));
        cameraObject.addComponent<engine::Camera>();
        auto& light = scene.createObject("Sun");
        light.transform().setEulerAngles({45.0f, 20.0f, 0.0f});
        sun = &light.addComponent<engine::Light>();
        sun->setType(engine::LightType::Directional);
        sun->setRenderMode(engine::LightRenderMode::ForceVertex);
        float x = -1.5f;
        for (auto* made : {&matte, &shiny}) {
            *made = material(engine::ShaderKind::Lit, {0.3f, 0.6f, 0.9f, 1.0f});
            auto& object = scene.createObject("Box");
            object.transform().setPosition({x, 0.5f, 0.0f});
            object.addComponent<engine::MeshFilter>().setMesh(engine::makeBox(Vec3(1.0f)));
            object.addComponent<engine::MeshRenderer>().setSharedMaterial(*made);
            x += 3.0f;
        }
    });
    engine.loadSceneNow(index);
    step();

    shiny->setFloat("_Shininess", 30.0f);
    step();
    EXPECT_EQ(stats().programsLinked, 0);

    sun->setRenderMode(engine::LightRenderMode::ForcePixel);
    step();
    EXPECT_EQ(stats().programsLinked, 2) << "the matte and the shiny surface lit per pixel";
    renderer.detachGpu();
}

}  // namespace
