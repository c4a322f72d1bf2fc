// Real frames through SDL's offscreen driver (EGL on Mesa's software
// renderer), read back from the PNG files the runner saves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "offscreen_fixture.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "showcase_label.h"
#include "showcase_scene.h"

namespace {

using engine::Vec3;
using glm::vec4;
using render_test::countNear;
using render_test::near;
using render_test::OffscreenRender;
using render_test::rgb;

TEST_F(OffscreenRender, ShowcaseShowsTheLitCarTheCaptionAndTheSliderAndEnterRelabels) {
    engine.addScene("Showcase", showcase::buildShowcaseScene);
    engine.loadSceneNow(0);
    engine::PixelImage first = render(3);
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(first.width, 1280);
    ASSERT_EQ(first.height, 720);

    // The car's rear deck: red paint, lit well above the ambient level.
    const auto* car = engine.findObject(showcase::kCarName);
    ASSERT_NE(car, nullptr);
    const glm::ivec2 roof = pixelOf(car->transform().transformPoint(showcase::kCarRearDeck));
    const vec4 paint = first.pixel(roof.x, roof.y);
    EXPECT_GT(paint.r, 0.45f) << "at " << roof.x << "," << roof.y;
    EXPECT_GT(paint.r, 2.5f * paint.g);
    EXPECT_GT(paint.r, 2.5f * paint.b);

    // The caption: a dark box with white text inside.
    using Label = showcase::ShowcaseLabel;
    const glm::ivec2 boxMin(Label::kLeft, Label::kTop), boxMax(Label::kRight, Label::kBottom);
    const vec4 box = first.pixel(boxMin.x + 3, boxMin.y + 3);
    EXPECT_LT(box.r, 0.25f);
    EXPECT_LT(box.g, 0.25f);
    const int whiteBefore = countNear(first, boxMin, boxMax, vec4(1.0f), 0.1f);
    EXPECT_GT(whiteBefore, 300);
    // No stray white outside the box's rows in the same columns' sky.
    EXPECT_EQ(countNear(first, {boxMin.x, 0}, {boxMax.x, boxMin.y - 2}, vec4(1.0f), 0.1f), 0);

    // The volume slider: blue fill up to the value, grey track after it, the
    // white handle at the value standing out above and below the track.
    const glm::vec2 slider = showcase::kSliderTopLeft, size = showcase::kSliderSize;
    const int middle = static_cast<int>(slider.y + size.y / 2);
    const auto across = [&](float fraction) {
        return static_cast<int>(slider.x + size.x * fraction);
    };
    const vec4 fill = first.pixel(across(showcase::kStartVolume * 0.5f), middle);
    EXPECT_TRUE(near(fill, {0.25f, 0.55f, 0.95f, 1.0f}, 0.04f)) << rgb(fill);
    const vec4 track = first.pixel(across((showcase::kStartVolume + 1.0f) * 0.5f), middle);
    EXPECT_TRUE(near(track, vec4(0.55f), 0.04f)) << rgb(track);
    const vec4 handle = first.pixel(across(showcase::kStartVolume), static_cast<int>(slider.y) + 2);
    EXPECT_TRUE(near(handle, vec4(1.0f), 0.05f)) << rgb(handle);

    // Enter presses the selected Play button: the caption turns green with
    // other (shorter) text.
    auto* label = engine.findObjectOfType<Label>();
    ASSERT_NE(label, nullptr);
    engine.subsystem<engine::Input>().simulateKey(engine::Key::Return, true);
    const engine::PixelImage after = render(2);
    EXPECT_EQ(label->presses(), 1);
    const vec4 green = after.pixel(boxMin.x + 3, boxMin.y + 3);
    EXPECT_GT(green.g, green.r + 0.2f);
    EXPECT_GT(green.g, green.b + 0.1f);
    const int whiteAfter = countNear(after, boxMin, boxMax, vec4(1.0f), 0.1f);
    EXPECT_GT(whiteAfter, 150);
    EXPECT_LT(whiteAfter, whiteBefore * 3 / 4);
}

TEST_F(OffscreenRender, DrawsAreBatchedAndSortedToKeepStateChangesFew) {
    camera({0.0f, 0.0f, -20.0f}, Vec3(0.0f));
    auto redLit = std::make_shared<engine::Material>(engine::ShaderKind::Lit, vec4(1, 0, 0, 1));
    auto blueLit = std::make_shared<engine::Material>(engine::ShaderKind::Lit, vec4(0, 0, 1, 1));
    const std::shared_ptr<engine::Mesh> meshes[] = {engine::makeBox(Vec3(0.5f)),
                                                    engine::makeCylinder(0.3f, 0.5f, 8)};
    // Interleaved on purpose: an unsorted renderer would switch on every draw.
    int count = 0;
    long triangles = 0;
    for (int x = -5; x <= 5; ++x) {
        for (int y = -3; y <= 3; ++y) {
            meshObject(meshes[count % 2], (count / 2) % 2 ? redLit : blueLit,
                       {x * 1.2f, y * 1.2f, 0.0f});
            triangles += static_cast<long>(meshes[count % 2]->triangleCount());
            ++count;
        }
    }
    meshObject(meshes[0], redLit, {0.0f, 0.0f, -40.0f});  // behind the camera
    render(1);
    EXPECT_EQ(stats().visibleRenderers, count);
    EXPECT_EQ(stats().culledRenderers, 1);
    // One instanced draw per (material, mesh) pair.
    EXPECT_EQ(stats().drawCalls, 4);
    EXPECT_EQ(stats().triangles, triangles);
    // One program, two materials, a mesh bind per pair at most.
    EXPECT_LE(stats().stateChanges, 1 + 2 + 4);
}

TEST_F(OffscreenRender, LightsReachOnlyTheirRangeAndPerVertexLightsStillLight) {
    camera({0.0f, 6.0f, -0.01f}, Vec3(0.0f));  // looking straight down
    auto grey = std::make_shared<engine::Material>(engine::ShaderKind::Lit, vec4(1.0f));
    meshObject(engine::makePlane({20.0f, 20.0f}, {40, 40}), grey, Vec3(0.0f));
    auto& settings = make("Look").addComponent<engine::RenderSettings>();
    settings.ambientLight = vec4(0.0f);
    auto& lampObject = make("Lamp");
    lampObject.transform().setPosition({-2.0f, 0.5f, 0.0f});
    auto& lamp = lampObject.addComponent<engine::Light>();
    lamp.setColour({0.0f, 1.0f, 0.0f, 1.0f});
    lamp.setRange(1.5f);
    lamp.setIntensity(2.0f);

    const auto brightnessAt = [&](const engine::PixelImage& image, Vec3 world) {
        const glm::ivec2 p = pixelOf(world);
        return image.pixel(p.x, p.y);
    };
    const engine::PixelImage pixelLit = render(1);
    EXPECT_GT(brightnessAt(pixelLit, {-2.0f, 0.0f, 0.0f}).g, 0.5f);
    EXPECT_LT(brightnessAt(pixelLit, {2.0f, 0.0f, 0.0f}).g, 0.02f);  // out of range: dark

    lamp.setRenderMode(engine::LightRenderMode::ForceVertex);
    const engine::PixelImage vertexLit = render(1);
    EXPECT_GT(brightnessAt(vertexLit, {-2.0f, 0.0f, 0.0f}).g, 0.3f);
    EXPECT_LT(brightnessAt(vertexLit, {2.0f, 0.0f, 0.0f}).g, 0.02f);

    // A light whose culling mask leaves out the plane's layer lights nothing.
    lamp.setRenderMode(engine::LightRenderMode::Auto);
    lamp.setCullingMask(~1u);
    const engine::PixelImage masked = render(1);
    EXPECT_LT(brightnessAt(masked, {-2.0f, 0.0f, 0.0f}).g, 0.02f);
}

TEST_F(OffscreenRender, SpotConesBakedLightAndLinearFogShadeTheGround) {
    camera({0.0f, 6.0f, -0.01f}, Vec3(0.0f));  // looking straight down
    auto grey = std::make_shared<engine::Material>(engine::ShaderKind::Lit, vec4(1.0f));
    auto* ground = meshObject(engine::makePlane({20.0f, 20.0f}, {40, 40}), grey, Vec3(0.0f))
                       .getComponent<engine::MeshRenderer>();
    auto& settings = make("Look").addComponent<engine::RenderSettings>();
    settings.ambientLight = vec4(0.0f);
    const auto at = [&](const engine::PixelImage& image, Vec3 world) {
        const glm::ivec2 p = pixelOf(world);
        return image.pixel(p.x, p.y);
    };

    // A spot 2 m up, pointing down with a 30 degree cone: lit under it, dark
    // a metre aside though well in range.
    auto& spotObject = make("Spot");
    spotObject.transform().setPosition({-2.0f, 2.0f, 0.0f});
    spotObject.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto& spot = spotObject.addComponent<engine::Light>();
    spot.setType(engine::LightType::Spot);
    spot.setSpotAngle(30.0f);
    spot.setRange(10.0f);
    spot.setColour({0.0f, 1.0f, 0.0f, 1.0f});
    const engine::PixelImage coned = render(1);
    EXPECT_GT(at(coned, {-2.0f, 0.0f, 0.0f}).g, 0.5f);
    EXPECT_LT(at(coned, {-2.0f, 0.0f, 1.0f}).g, 0.02f);
    spotObject.setActive(false);

    // Baked light only: the ground shows the light map's colour.
    settings.lightmaps.push_back(
        std::make_shared<engine::Texture2D>(4, 4, vec4(0.0f, 0.0f, 0.5f, 1.0f)));
    ground->setLightmapIndex(0);
    const vec4 baked = at(render(1), {1.0f, 0.0f, 1.0f});
    EXPECT_NEAR(baked.b, 0.5f, 0.03f);
    EXPECT_LT(baked.r + baked.g, 0.03f);

    // Linear fog ending nearer than the ground: only the fog colour shows.
    settings.fog = true;
    settings.fogMode = engine::FogMode::Linear;
    settings.fogStart = 1.0f;
    settings.fogEnd = 4.0f;
    settings.fogColour = vec4(0.8f, 0.3f, 0.1f, 1.0f);
    const vec4 fogged = at(render(1), {1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(near(fogged, settings.fogColour, 0.02f)) << rgb(fogged);
}

TEST_F(OffscreenRender, LensFlaresHideBehindSurfacesInFrontOfThem) {
    auto& cam = camera({0.0f, 0.0f, -10.0f}, Vec3(0.0f));
    cam.sceneObject().addComponent<engine::FlareLayer>();
    auto& lamp = make("Lamp");
    lamp.transform().setPosition({0.0f, 0.0f, 10.0f});
    lamp.addComponent<engine::LensFlare>().setBrightness(1.0f);
    // A small black wall between camera and lamp, much smaller than the
    // flare; and one the lamp sits in, as in its own housing.
    auto black = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, vec4(0, 0, 0, 1));
    auto& wall = meshObject(engine::makeBox({0.3f, 0.3f, 0.1f}), black, {0.0f, 0.0f, 0.0f});
    meshObject(engine::makeBox({3.0f, 3.0f, 0.1f}), black, {0.0f, 0.0f, 10.0f});
    // Inside the flare's sprite, below the wall's silhouette.
    const glm::ivec2 centre = pixelOf({0.0f, 0.0f, 10.0f});
    const glm::ivec2 halo = centre + glm::ivec2(0, 30);
    ASSERT_LT(pixelOf({0.0f, -0.15f, 0.0f}).y, halo.y - 5) << "the wall reaches the probe";

    wall.setActive(false);
    const float open = render(1).pixel(halo.x, halo.y).r;
    EXPECT_GT(open, 0.1f);
    wall.setActive(true);
    EXPECT_LT(render(1).pixel(halo.x, halo.y).r, 0.01f);
    // Moved aside so that it covers only part of the flare's neighbourhood:
    // the flare dims without going out.
    wall.transform().setPosition({0.16f, 0.0f, 0.0f});
    const float partly = render(1).pixel(halo.x, halo.y).r;
    EXPECT_GT(partly, 0.01f);
    EXPECT_LT(partly, open * 0.9f);
}

// Turns the picture into its negative.
class Negative : public engine::Behaviour<Negative, engine::PostEffect> {
  public:
    std::string shader = R"(in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _MainTex;
void main() { fragColour = vec4(1.0 - texture(_MainTex, vUv).rgb, 1.0); }
)";
    void renderImage(engine::PostContext& context, const engine::RenderTarget& source,
                     const engine::RenderTarget& destination) override {
        // Through a half-size temporary image and back, as a blur would.
        const engine::RenderTarget half = context.temporary(source.width / 2, source.height / 2);
        context.blit(source, half, {"negative", shader, {}, {}, {}, engine::PostBlend::Replace});
        context.copy(half, destination);
    }
};

TEST_F(OffscreenRender, PostEffectsRunInOrderAndScaleTheRenderResolution) {
    auto& cam = camera({0.0f, 0.0f, -5.0f}, Vec3(0.0f));
    cam.setBackgroundColour({0.2f, 0.4f, 0.6f, 1.0f});
    auto& effect = cam.sceneObject().addComponent<Negative>();
    const engine::PixelImage negative = render(1);
    ASSERT_EQ(exitCode, 0);
    const vec4 c = negative.pixel(10, 10);
    EXPECT_NEAR(c.r, 0.8f, 0.02f);
    EXPECT_NEAR(c.b, 0.4f, 0.02f);

    effect.setEnabled(false);
    engine::QualitySettings::setRenderScale(0.5f);
    const engine::PixelImage scaled = render(1);
    engine::QualitySettings::setLevel(engine::QualitySettings::kDefaultLevel);
    EXPECT_EQ(scaled.width, 1280);
    EXPECT_NEAR(scaled.pixel(1270, 710).b, 0.6f, 0.02f);
}

// Mean difference in luminance between neighbouring pixels: 0 on an evenly
// lit flat surface, more where it is grainy.
float grain(const engine::PixelImage& image, glm::ivec2 min, glm::ivec2 max) {
    const auto luma = [&](int x, int y) {
        const vec4 c = image.pixel(x, y);
        return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    };
    float sum = 0.0f;
    int n = 0;
    for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x, ++n)
            sum += std::abs(luma(x + 1, y) - luma(x, y));
    }
    return sum / static_cast<float>(n);
}

TEST_F(OffscreenRender, CarPaintMirrorsTheSkyAtGrazingAnglesAndSparklesWithFlakes) {
    camera({0.0f, 1.0f, -3.0f}, {0.0f, 0.0f, 2.0f});
    auto& settings = make("Look").addComponent<engine::RenderSettings>();
    settings.skyTop = settings.skyHorizon = vec4(0.1f, 0.9f, 0.2f, 1.0f);
    settings.ambientLight = vec4(0.3f, 0.3f, 0.3f, 1.0f);
    auto& sun = make("Sun");
    sun.transform().setEulerAngles({60.0f, 30.0f, 0.0f});
    auto& light = sun.addComponent<engine::Light>();
    light.setType(engine::LightType::Directional);
    const vec4 red(0.6f, 0.05f, 0.05f, 1.0f);
    auto paint = std::make_shared<engine::Material>(engine::ShaderKind::CarPaint, red);
    paint->setColour("_ReflectColor", vec4(1.0f));
    paint->setFloat("_Flake", 1.0f);
    paint->setFloat("_FlakeScale", 110.0f);
    auto* renderer = meshObject(engine::makePlane({12.0f, 40.0f}), paint, Vec3(0.0f))
                         .getComponent<engine::MeshRenderer>();
    const glm::ivec2 near = pixelOf({0.0f, 0.0f, -1.0f}), far = pixelOf({0.0f, 0.0f, 15.0f});
    const glm::ivec2 patch(40, 20);

    const engine::PixelImage painted = render(1);
    ASSERT_EQ(exitCode, 0);
    renderer->setSharedMaterial(std::make_shared<engine::Material>(engine::ShaderKind::Lit, red));
    const engine::PixelImage plain = render(1);

    // The coat mirrors the green sky, more the flatter the view.
    const vec4 farPaint = painted.pixel(far.x, far.y), farPlain = plain.pixel(far.x, far.y);
    const vec4 nearPaint = painted.pixel(near.x, near.y);
    EXPECT_GT(farPaint.g - farPlain.g, 0.3f) << rgb(farPaint) << " over " << rgb(farPlain);
    EXPECT_GT(farPaint.g, nearPaint.g + 0.15f) << rgb(farPaint) << " vs " << rgb(nearPaint);
    // Close up the flakes make the lit paint grainy; plain paint is even.
    const float grainy = grain(painted, near - patch, near + patch);
    const float even = grain(plain, near - patch, near + patch);
    EXPECT_GT(grainy, 4.0f * even + 0.004f) << grainy << " vs " << even;
}

// The negative, switchable: in place (the chain hands it a scratch image of
// the frame's size and copies that back over the frame), straight into the
// window, or idle; and whether its pass says it reads its source at its own
// pixel.
class NegativeOptions : public engine::Behaviour<NegativeOptions, engine::PostEffect> {
  public:
    bool inPlace = false;
    bool intoWindow = false;
    bool idle = false;
    bool atPixel = false;
    bool prefersInPlace() const override { return inPlace; }
    bool idleThisFrame() const override { return idle; }
    bool drawsIntoWindow() const override { return intoWindow; }
    void renderImage(engine::PostContext& context, const engine::RenderTarget& source,
                     const engine::RenderTarget& destination) override {
        context.blit(
            source, destination,
            {"negative", Negative().shader, {}, {}, {}, engine::PostBlend::Replace, atPixel});
    }
};

TEST_F(OffscreenRender, InPlaceEffectsGetTheirImageCopiedBackOverTheFrame) {
    auto& cam = camera({0.0f, 0.0f, -5.0f}, Vec3(0.0f));
    cam.setBackgroundColour({0.2f, 0.4f, 0.6f, 1.0f});
    cam.sceneObject().addComponent<NegativeOptions>().inPlace = true;
    const vec4 c = render(1).pixel(640, 360);
    EXPECT_TRUE(near(c, {0.8f, 0.6f, 0.4f, 1.0f}, 0.02f)) << rgb(c);
}

TEST_F(OffscreenRender, LastEffectDrawsIntoTheWindowAlikeAndAnIdleOneLeavesTheFrame) {
    auto& cam = tiltedPlaneOnBlue();
    const engine::PixelImage plain = render(1);
    ASSERT_EQ(exitCode, 0);

    // Two negatives: the first into an image, the last into the window or
    // presented from its image.
    cam.sceneObject().addComponent<NegativeOptions>();
    auto& last = cam.sceneObject().addComponent<NegativeOptions>();
    const engine::PixelImage presented = render(1);
    last.intoWindow = true;
    const engine::PixelImage direct = render(1);
    EXPECT_TRUE(presented.rgba == direct.rgba);
    EXPECT_TRUE(plain.rgba == direct.rgba) << "a negative of a negative";
    EXPECT_FALSE(near(plain.pixel(640, 360), {0.2f, 0.4f, 0.6f, 1.0f}, 0.05f)) << "the plane shows";

    // Idle, the last leaves the first's negative as it is.
    last.idle = true;
    const vec4 c = render(1).pixel(10, 10);
    EXPECT_TRUE(near(c, {0.8f, 0.6f, 0.4f, 1.0f}, 0.02f)) << rgb(c);
}

// The largest difference in any channel between two pictures of one size.
int largestDifference(const engine::PixelImage& a, const engine::PixelImage& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        largest = std::max(largest, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return largest;
}

// A pass that reads its source only at its own pixel is read unfiltered where
// source and target match texel for texel: the same bytes as filtered. Where
// the frame is drawn at a lower resolution and scaled up into the window it
// stays filtered, and so does the copy that presents a frame.
TEST_F(OffscreenRender, PassesReadingTheirOwnPixelDrawTheSameAtAnyRenderScale) {
    auto& cam = tiltedPlaneOnBlue();
    auto& effect = cam.sceneObject().addComponent<NegativeOptions>();
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "render scale " << scale);
        engine::QualitySettings::setRenderScale(scale);
        effect.intoWindow = true;
        effect.atPixel = false;
        const engine::PixelImage filtered = render(1);
        ASSERT_EQ(exitCode, 0);
        effect.atPixel = true;
        const engine::PixelImage atPixel = render(1);
        EXPECT_TRUE(filtered.rgba == atPixel.rgba);
        // Drawn at the frame's size, then presented: only rounding apart
        // (a frame scaled up unfiltered differs along every edge).
        effect.intoWindow = false;
        EXPECT_LE(largestDifference(filtered, render(1)), 2);
    }
    engine::QualitySettings::setLevel(engine::QualitySettings::kDefaultLevel);
}

TEST_F(OffscreenRender, TextOutlineRimsWhiteTextOnAWhiteBackground) {
    camera({0.0f, 0.0f, -5.0f}, Vec3(0.0f)).setBackgroundColour(vec4(1.0f));
    engine::Canvas& canvas = engine::createCanvas("Canvas");
    engine::Text& label = engine::createText(canvas.sceneObject(), "Label", "READY", 96.0f);
    label.colour = vec4(1.0f);
    label.bold = true;
    label.alignment = engine::TextAlign::MiddleCenter;
    label.getComponent<engine::RectTransform>()->anchorAt({0.5f, 0.5f}, {600.0f, 160.0f});
    const glm::ivec2 min(340, 280), max(940, 440);  // the label's box at 1280 x 720

    const engine::PixelImage plain = render(2);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(countNear(plain, min, max, vec4(0.0f), 0.3f), 0) << "white on white shows nothing";

    label.outlineWidth = 3.0f;
    const engine::PixelImage rimmed = render(2);
    EXPECT_GT(countNear(rimmed, min, max, vec4(0.0f), 0.3f), 1000);
    // Nothing dark strays above the box.
    EXPECT_EQ(countNear(rimmed, {0, 0}, {1280, min.y}, vec4(0.0f), 0.3f), 0);
}

// A projector darkens what it falls on: a soft round spot of its colour, or
// where its texture's alpha says.
TEST_F(OffscreenRender, ProjectorsCastTheirSpotOrTheirTexture) {
    camera({0.0f, 6.0f, -3.0f}, Vec3(0.0f));
    meshObject(engine::makePlane({8.0f, 8.0f}),
               std::make_shared<engine::Material>(engine::ShaderKind::Unlit, vec4(1.0f)),
               Vec3(0.0f));
    auto shade = std::make_shared<engine::Material>(engine::ShaderKind::Unlit,
                                                    vec4(0.0f, 0.0f, 0.0f, 0.75f));
    auto& spot = make("Spot");
    spot.transform().setPosition({0.0f, 2.0f, 0.0f});
    spot.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
    auto& projector = spot.addComponent<engine::Projector>();
    projector.setMaterial(shade);
    projector.setOrthographic(true);
    projector.setOrthographicSize(1.0f);
    projector.setClipPlanes(0.5f, 3.2f);
    const auto brightness = [&](const engine::PixelImage& image, Vec3 at) {
        const glm::ivec2 p = pixelOf(at);
        return image.pixel(p.x, p.y).g;
    };
    const Vec3 centre(0.0f), left(-0.6f, 0.0f, 0.0f), right(0.6f, 0.0f, 0.0f),
        outside(1.4f, 0.0f, 0.0f);

    const engine::PixelImage round = render(1);
    ASSERT_EQ(exitCode, 0);
    EXPECT_NEAR(brightness(round, centre), 0.25f, 0.04f);
    EXPECT_NEAR(brightness(round, left), brightness(round, right), 0.03f);
    EXPECT_GT(brightness(round, left), brightness(round, centre) + 0.1f);
    EXPECT_NEAR(brightness(round, outside), 1.0f, 0.02f);

    // Opaque over one half, clear over the other.
    auto halves = std::make_shared<engine::Texture2D>(2, 1, vec4(1.0f));
    halves->setPixel(1, 0, vec4(1.0f, 1.0f, 1.0f, 0.0f));
    halves->setSmooth(false);
    shade->setTexture("_ShadowTex", halves);
    const engine::PixelImage textured = render(1);
    const float a = brightness(textured, left), b = brightness(textured, right);
    EXPECT_NEAR(std::min(a, b), 0.25f, 0.04f) << a << " and " << b;
    EXPECT_NEAR(std::max(a, b), 1.0f, 0.02f) << a << " and " << b;
    EXPECT_NEAR(brightness(textured, outside), 1.0f, 0.02f);
}

// Panels, an image and text in one overlay, in an order that switches
// between them: each shows as itself (a panel its colour, an image its own
// texels tinted, a glyph its colour where it covers).
TEST_F(OffscreenRender, OverlayPanelsImagesAndTextEachDrawAsThemselves) {
    camera({0.0f, 0.0f, -5.0f}, Vec3(0.0f));
    auto picture = std::make_shared<engine::Texture2D>(2, 1, vec4(0.0f, 0.0f, 1.0f, 1.0f));
    picture->setPixel(1, 0, vec4(0.0f, 1.0f, 0.0f, 1.0f));
    picture->setSmooth(false);
    engine.subsystem<engine::Overlay>().addSource([&](engine::Overlay& overlay, glm::vec2) {
        overlay.rect({100.0f, 100.0f}, {300.0f, 300.0f}, vec4(1.0f, 0.0f, 0.0f, 1.0f));
        overlay.image(picture, {400.0f, 100.0f}, {600.0f, 300.0f}, vec4(1.0f, 1.0f, 1.0f, 0.5f));
        overlay.text("I", {700.0f, 100.0f}, {900.0f, 300.0f}, 160.0f, vec4(1.0f, 1.0f, 0.0f, 1.0f),
                     engine::TextAlign::MiddleCenter, true);
        overlay.rect({1000.0f, 100.0f}, {1200.0f, 300.0f}, vec4(0.0f, 0.0f, 1.0f, 0.5f));
    });
    const engine::PixelImage image = render(1);
    ASSERT_EQ(exitCode, 0);
    const struct {
        glm::ivec2 at;
        vec4 colour;
    } probes[] = {
        {{200, 200}, {1.0f, 0.0f, 0.0f, 1.0f}},   // the panel
        {{450, 200}, {0.0f, 0.0f, 0.5f, 1.0f}},   // the image's left texel, half over black
        {{550, 200}, {0.0f, 0.5f, 0.0f, 1.0f}},   // and its right one
        {{800, 200}, {1.0f, 1.0f, 0.0f, 1.0f}},   // the middle of the letter
        {{710, 200}, {0.0f, 0.0f, 0.0f, 1.0f}},   // beside it, in the text's box
        {{1100, 200}, {0.0f, 0.0f, 0.5f, 1.0f}},  // the half-clear panel
    };
    for (const auto& probe : probes) {
        const vec4 c = image.pixel(probe.at.x, probe.at.y);
        EXPECT_TRUE(near(c, probe.colour, 0.03f))
            << "at " << probe.at.x << ", " << probe.at.y << ": " << rgb(c);
    }
}

// Atlases hold ASCII until a text needs more: then the atlas of that size is
// rebuilt with Latin-1 in the same frame, and what was drawn before stays.
TEST_F(OffscreenRender, LatinLettersAfterAsciiAtTheSameSizeDrawAsThemselves) {
    camera({0.0f, 0.0f, -5.0f}, Vec3(0.0f));
    const glm::ivec2 size(300, 200);
    const glm::ivec2 ascii(100, 260), latin(490, 260), unknown(880, 260);
    bool withLatin = true;
    engine.subsystem<engine::Overlay>().addSource([&](engine::Overlay& overlay, glm::vec2) {
        const auto at = [&](glm::ivec2 min) {
            return std::pair{glm::vec2(min), glm::vec2(min + size)};
        };
        overlay.text("EEE", at(ascii).first, at(ascii).second, 80.0f, vec4(1.0f));
        if (withLatin) {
            overlay.text("\u00C9\u00C9\u00C9", at(latin).first, at(latin).second, 80.0f,
                         vec4(1.0f));
        }
        overlay.text("???", at(unknown).first, at(unknown).second, 80.0f, vec4(1.0f));
    });
    const engine::PixelImage mixed = render(1);  // the frame that rebuilds the atlas
    ASSERT_EQ(exitCode, 0);
    withLatin = false;
    const engine::PixelImage plain = render(1);
    // Pixels lit in one box of `a` and not in the other box of `b`, or the other way.
    const auto differing = [&](const engine::PixelImage& a, glm::ivec2 boxA,
                               const engine::PixelImage& b, glm::ivec2 boxB) {
        int n = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                n += near(a.pixel(boxA.x + x, boxA.y + y), vec4(1.0f), 0.3f) !=
                     near(b.pixel(boxB.x + x, boxB.y + y), vec4(1.0f), 0.3f);
            }
        }
        return n;
    };
    EXPECT_GT(countNear(mixed, latin, latin + size, vec4(1.0f), 0.3f), 500);
    EXPECT_GT(differing(mixed, latin, mixed, unknown), 500) << "not the '?' of a missing glyph";
    EXPECT_LT(differing(mixed, ascii, plain, ascii), 50) << "ASCII drawn before stays as it was";
}

TEST_F(OffscreenRender, BrokenPostShaderStopsWithOneLineNamingIt) {
    auto& cam = camera({0.0f, 0.0f, -5.0f}, Vec3(0.0f));
    cam.sceneObject().addComponent<Negative>().shader = "void main() { nonsense; }\n";
    render(1);
    EXPECT_EQ(exitCode, engine::WindowedRunner::kRenderFaultExit);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("shader 'post/negative' (fragment) does not compile"),
              std::string::npos)
        << logs.lines()[0];
}

TEST_F(OffscreenRender, MissingOrBrokenFontStopsWithOneLineNamingTheFile) {
    {
        std::ofstream(temp / "Empty.ttf");
        std::ofstream(temp / "Notes.ttf") << "not the tables of a font, only some words";
    }
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {{"NoSuchFont.ttf", "NoSuchFont.ttf: cannot open"},
                          {"Empty.ttf", "Empty.ttf: not a TrueType font"},
                          {"Notes.ttf", "Notes.ttf: not a TrueType font"}};
    const auto regular = engine::TextFonts::regular(), bold = engine::TextFonts::bold();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        logs.clear();
        engine::TextFonts::setFiles(temp / c.file, bold);
        render(1);
        engine::TextFonts::setFiles(regular, bold);
        EXPECT_EQ(exitCode, engine::WindowedRunner::kRenderFaultExit);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find(c.line), std::string::npos) << logs.lines()[0];
    }
}

TEST_F(OffscreenRender, NoDisplayFailsWithOneClearLine) {
    // The offscreen driver shows nothing: a window asked for there has no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowedRunner::Options options;
    options.frames = 1;
    const int code = engine::WindowedRunner(engine, options).run();
    EXPECT_EQ(code, engine::WindowedRunner::kNoDisplayExit);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].rfind("no display:", 0), 0u) << logs.lines()[0];
    EXPECT_FALSE(engine.subsystem<engine::Renderer>().hasGpu());
}

TEST_F(OffscreenRender, TheStartBuiltWhileTheWindowOpensIsInTheFirstFrame) {
    engine::WindowedRunner::Options options;
    options.window.offscreen = true;
    options.frames = 1;
    options.screenshot = temp / "first.png";
    options.whileWindowOpens = [&] {
        camera({0.0f, 6.0f, -0.01f}, Vec3(0.0f));  // looking straight down
        auto red = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, vec4(1, 0, 0, 1));
        meshObject(engine::makePlane({50.0f, 50.0f}), red, Vec3(0.0f));
        return 0;
    };
    int widthAtFirstFrame = 0;
    options.firstFramePresented = [&] { widthAtFirstFrame = engine::Screen::width(); };
    EXPECT_EQ(engine::WindowedRunner(engine, options).run(), 0);
    EXPECT_EQ(widthAtFirstFrame, options.window.width);
    const engine::PixelImage image = render_test::readPng(options.screenshot);
    EXPECT_TRUE(near(image.pixel(image.width / 2, image.height / 2), vec4(1, 0, 0, 1), 0.05f))
        << rgb(image.pixel(image.width / 2, image.height / 2));
}

TEST_F(OffscreenRender, AFailedStartOrNoDisplayEndsBeforeAnyFrameWithTheStartsCodeFirst) {
    struct Case {
        const char* what;
        bool display;
        int startCode;
        int expected;
    };
    const Case cases[] = {
        {"the start fails, the window opens", true, 5, 5},
        {"no display, the start goes well", false, 0, engine::WindowedRunner::kNoDisplayExit},
        {"no display and the start fails", false, 5, 5},
    };
    for (const Case& c : cases) {
        // The offscreen driver shows nothing: a window asked for there has no display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowedRunner::Options options;
        options.window.offscreen = c.display;
        options.frames = 1;
        bool started = false, presented = false;
        options.whileWindowOpens = [&] {
            started = true;
            return c.startCode;
        };
        options.firstFramePresented = [&] { presented = true; };
        EXPECT_EQ(engine::WindowedRunner(engine, options).run(), c.expected) << c.what;
        EXPECT_TRUE(started) << c.what;
        EXPECT_FALSE(presented) << c.what;
        EXPECT_FALSE(engine.subsystem<engine::Renderer>().hasGpu()) << c.what;
        // The display is mentioned only when it is what stopped the run.
        EXPECT_EQ(logs.contains("no display:"),
                  c.expected == engine::WindowedRunner::kNoDisplayExit)
            << c.what;
        logs.clear();
    }
}

}  // namespace
