// Each highway's own look, in real frames through SDL's offscreen driver:
// the camera is held still over the road and the game clock stopped, so that
// two frames differ only by what a test switches.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app_fixture.h"
#include "content/content.h"
#include "effects/screen/sun_shafts.h"
#include "offscreen_frame.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "platform/image_effects.h"

namespace app_test {
namespace {

using engine::Vec3;

// The weights add up to 1, so a grey keeps its own value and white gives 1, while pure green gives
// 0.59. Alpha is ignored.
float luminance(glm::vec4 c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Tests call load() first, which sets `camera`; the helpers for projecting points and finding
// effects depend on it. They then render one frame, switch one thing, render again and compare the
// two images by luminance.
class SceneLooks : public GameFixture {
  protected:
    SceneLooks() {
        // This body runs before SetUp. The last argument decides who wins: 1 replaces a driver
        // already set, so no window opens, while the 0 below keeps a value the environment already
        // has.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    }

    // Loads a highway and holds its camera at `eye` looking at `target`.
    void load(int scene, Vec3 eye, Vec3 target) {
        engine.loadSceneNow(scene);
        step(2);
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // Whatever moves the camera stops; the camera and its effects stay.
        for (engine::SceneObject* o = &camera->sceneObject(); o; o = o->parent()) {
            // The walk goes up through the parents because a script on a parent object would carry
            // the camera along with it.
            for (const auto& component : o->components()) {
                // dynamic_cast also matches derived classes, so each kind of post effect is kept
                // without being listed here.
                const bool keep = dynamic_cast<engine::Camera*>(component.get()) ||
                                  dynamic_cast<engine::PostEffect*>(component.get()) ||
                                  dynamic_cast<engine::FlareLayer*>(component.get());
                if (!keep)
                    component->setEnabled(false);
            }
        }
        // The screens over the race are not part of the scene's look.
        for (engine::Canvas* canvas : engine.findObjectsOfType<engine::Canvas>())
            canvas->setEnabled(false);
        // Position comes first, since lookAt works out the rotation from where the camera stands.
        camera->transform().setPosition(eye);
        camera->transform().lookAt(target);
        engine::time().setTimeScale(0.0f);
    }

    engine::PixelImage render() {
        // Successive calls use the same file name, but the caller gets the pixels in memory, so an
        // earlier image can still be compared after a later render. The move is spelled out
        // because returning a member of a local would otherwise copy it.
        render_test::OffscreenFrame frame =
            render_test::renderOffscreen(engine, temp / "frame.png");
        EXPECT_EQ(frame.exitCode, 0);
        return std::move(frame.image);
    }

    // Where a world point lands in the image (from the top left).
    glm::ivec2 pixelOf(Vec3 world) const {
        // Screen y counts up from the bottom and image rows count down from the top. With a height
        // of 720, y = 0 becomes row 719 and y = 719 becomes row 0.
        const Vec3 s = camera->worldToScreenPoint(world);
        return {static_cast<int>(s.x), engine::Screen::height() - 1 - static_cast<int>(s.y)};
    }

    // Mean luminance of a square of pixels around a point.
    static float brightness(const engine::PixelImage& image, glm::ivec2 at, int half = 3) {
        // The square has sides of 2 * half + 1, so the default reads 7 x 7 = 49 pixels. Pixels
        // outside the image are left out of the mean as well as the sum; a square wholly outside
        // returns 0, which reads as black.
        float sum = 0.0f;
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y) {
            for (int x = at.x - half; x <= at.x + half; ++x) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                    continue;
                sum += luminance(image.pixel(x, y));
                ++n;
            }
        }
        return n ? sum / static_cast<float>(n) : 0.0f;
    }
    // Share of the pixels in a rectangle that changed by more than `by`.
    static float changedShare(const engine::PixelImage& a, const engine::PixelImage& b,
                              glm::ivec2 min, glm::ivec2 max, float by = 0.04f) {
        // `max` is exclusive, so {0, 0} to {640, 360} counts 230400 pixels. Nothing is clipped
        // here, unlike in brightness(): the rectangle has to be non-empty and lie inside both
        // images.
        int changed = 0, n = 0;
        for (int y = min.y; y < max.y; ++y) {
            for (int x = min.x; x < max.x; ++x) {
                ++n;
                changed += std::abs(luminance(a.pixel(x, y)) - luminance(b.pixel(x, y))) > by;
            }
        }
        return static_cast<float>(changed) / static_cast<float>(n);
    }

    // Two street lamps of one side, one after the other along the road, ahead of z.
    std::pair<Vec3, Vec3> lampPairAhead(float z) {
        std::vector<Vec3> right;
        for (engine::Light* light : engine.findObjectsOfType<engine::Light>()) {
            const Vec3 p = light->transform().position();
            if (light->sceneObject().name() == "Street Lamp" && p.x > 0.0f && p.z > z)
                right.push_back(p);
        }
        // The search promises no order along the road, so sorting by z is what makes the first two
        // the nearest neighbours ahead. The scene needs at least two lamps on the x > 0 side
        // beyond z.
        std::sort(right.begin(), right.end(), [](Vec3 a, Vec3 b) { return a.z < b.z; });
        EXPECT_GE(right.size(), 2u);
        return {right[0], right[1]};
    }

    // Looks on the camera's own object, not its parents, and expects the loaded scene to have put
    // the component there.
    template <class T>
    T& onCamera() {
        T* found = camera->sceneObject().getComponent<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Belongs to the scene loaded last; load() looks it up again each time.
    engine::Camera* camera = nullptr;
};

// The target lies 60 units further along the road and 2 lower, which tilts the view down by about
// two degrees.
const Vec3 kEye(0.0f, 3.0f, 60.0f);
const Vec3 kAhead(0.0f, 1.0f, 120.0f);

TEST_F(SceneLooks, NightIsDarkWithPoolsOfLightUnderTheLamps) {
    load(content::kHighwayDayScene, kEye, kAhead);
    // A half size of 360 around the centre of a 1280 x 720 frame takes columns 280 to 1000 over
    // the full height, so sky and road both count.
    const float day = brightness(render(), {640, 360}, 360);
    load(content::kHighwayNightScene, kEye, kAhead);
    EXPECT_LT(brightness(render(), {640, 360}, 360), day * 0.3f) << "night is darker";

    const auto [first, second] = lampPairAhead(60.0f);
    // Raised and set back 22 units from the first lamp, so that the ground under it and the ground
    // halfway to the next are seen in one frame.
    camera->transform().setPosition({-2.0f, 16.0f, first.z - 22.0f});
    camera->transform().lookAt({first.x, 0.0f, (first.z + second.z) * 0.5f});
    const engine::PixelImage night = render();
    const float underLamp = brightness(night, pixelOf({first.x - 1.0f, 0.0f, first.z}));
    const float betweenLamps =
        brightness(night, pixelOf({first.x - 1.0f, 0.0f, (first.z + second.z) * 0.5f}));
    EXPECT_GT(underLamp, betweenLamps * 2.5f) << "a pool under the lamp";
    // The ratio alone could pass on two nearly black readings, such as 0.01 against 0.003, so the
    // pool also has to be bright in itself.
    EXPECT_GT(underLamp, 0.15f);
}

TEST_F(SceneLooks, RainFallsInStreaksAndSnowInFlakesOnALighterRoad) {
    load(content::kHighwayDayScene, kEye, kAhead);
    const float dayRoad = brightness(render(), pixelOf({3.0f, 0.0f, 75.0f}), 6);

    for (const int scene : {content::kHighwayRainScene, content::kHighwaySnowScene}) {
        load(scene, kEye, kAhead);
        auto* weather = engine.findObjectOfType<engine::ParticleSystem>();
        ASSERT_NE(weather, nullptr) << scene;
        const engine::PixelImage falling = render();
        weather->setEnabled(false);
        const engine::PixelImage still = render();
        // Spread over the whole view, left and right, not in one place.
        EXPECT_GT(changedShare(falling, still, {0, 0}, {640, 360}), 0.004f) << scene;
        // 0.004 of this quarter of the frame is about 922 pixels. Checking left and right apart
        // keeps particles bunched on one side from passing.
        EXPECT_GT(changedShare(falling, still, {640, 0}, {1280, 360}), 0.004f) << scene;
        if (scene == content::kHighwaySnowScene) {
            // Measured on the frame without particles, so that white flakes in front of the road
            // do not count as a lighter road.
            EXPECT_GT(brightness(still, pixelOf({3.0f, 0.0f, 75.0f}), 6), dayRoad * 1.5f)
                << "the snowy road is lighter";
        }
    }
}

TEST_F(SceneLooks, SunShaftsBrightenAroundTheSunAndLeaveTheRoadAlone) {
    load(content::kHighwayDayScene, kEye, kAhead);
    auto& shafts = onCamera<effects::SunShafts>();
    ASSERT_TRUE(shafts.enabled()) << "shafts are on in the day scene";
    ASSERT_TRUE(shafts.sunTransform);
    const engine::PixelImage with = render();
    const glm::ivec2 sun = pixelOf(shafts.sunTransform->position());
    // The margins also protect the sample below: with the sun at x = 101 or more, a point 90 to
    // its left still has its 8-pixel surround inside the image.
    ASSERT_TRUE(sun.x > 100 && sun.x < 1180 && sun.y > 40 && sun.y < 680) << "the sun is in view";
    shafts.setEnabled(false);
    const engine::PixelImage without = render();
    // About 108 pixels from the sun's centre, down and to the left, so the light spread around the
    // sun is measured and not the sun itself.
    const glm::ivec2 nearSun = sun + glm::ivec2(-90, 60);
    EXPECT_GT(brightness(with, nearSun, 8), brightness(without, nearSun, 8) + 0.02f);
    EXPECT_LT(changedShare(with, without, {0, 620}, {300, 720}, 0.01f), 0.01f)
        << "the road at the bottom corner is not touched";
}

TEST_F(SceneLooks, BloomBrightensAroundTheLamps) {
    load(content::kHighwayNightScene, kEye, kAhead);
    auto& bloom = onCamera<image_effects::Bloom>();
    const auto [lamp, next] = lampPairAhead(80.0f);
    // Aiming at the lamp puts it in the middle of the frame, which keeps it in view and leaves the
    // top left corner checked below far away from it.
    camera->transform().lookAt(lamp);
    bloom.setEnabled(true);
    const engine::PixelImage glowing = render();
    bloom.setEnabled(false);
    const engine::PixelImage plain = render();
    const glm::ivec2 at = pixelOf(lamp);
    // Image rows grow downwards, so this is 12 pixels below the lamp; with a half size of 2 the
    // sample covers rows 10 to 14 below it.
    const glm::ivec2 beside = at + glm::ivec2(0, 12);
    EXPECT_GT(brightness(glowing, beside, 2), brightness(plain, beside, 2) + 0.03f);
    EXPECT_LT(changedShare(glowing, plain, {0, 0}, {200, 200}, 0.03f), 0.02f)
        << "dark sky far from any lamp stays as it was";
}

TEST_F(SceneLooks, BloomInTheBrightHighwaysLeavesTheFrameReadable) {
    for (const int scene : {content::kHighwayDayScene, content::kHighwaySnowScene}) {
        load(scene, kEye, kAhead);
        // Looked up with an `if` because a highway without weather is fine here; falling particles
        // would only add to the picture being compared.
        if (auto* weather = engine.findObjectOfType<engine::ParticleSystem>())
            weather->setEnabled(false);
        auto& bloom = onCamera<image_effects::Bloom>();
        bloom.setEnabled(true);
        const engine::PixelImage glowing = render();
        bloom.setEnabled(false);
        const engine::PixelImage plain = render();
        const float washed = changedShare(glowing, plain, {0, 0}, {1280, 720}, 0.08f);
        // Only an upper limit: fewer than a tenth of the 921600 pixels may shift by more than
        // 0.08. A bloom that changes nothing passes too.
        EXPECT_LT(washed, 0.1f) << "scene " << scene << ": the glow washes over the frame";
    }
}

}  // namespace
}  // namespace app_test
