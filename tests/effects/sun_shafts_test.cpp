// The sun shafts' frame work, recorded through a graphics stand-in: which
// images it borrows, the passes it draws and the values it hands them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/sun_shaft_programs.h"
#include "effects/screen/sun_shafts.h"
#include "platform/engine/render.h"
#include "support/engine_fixture.h"

namespace {

using effects::SunShafts;
using engine::Vec3;
using engine::Vec4;
using image_effects::RenderTexture;
using testing_support::EngineFixture;
using Resolution = SunShafts::SunShaftsResolution;

// Stands in for the graphics device and draws nothing: images are just sizes with an id, and each
// kind of call goes into its own list in the order made. The order between different kinds, such
// as a blit and a release, is not kept.
class RecordingGraphics : public image_effects::ImageGraphics {
  public:
    struct Blit {
        unsigned source, destination;
        std::string shader;
        // Copied when the blit is made, because the effect may give the same material other values
        // for a later pass or frame.
        Vec4 sunColor;
    };

    RenderTexture getTemporary(int width, int height) override {
        // Ids count up and are not used again after a release, so two borrowed images can always
        // be told apart. Starting at 10 keeps them clear of the source 1 and the destination 2.
        borrowed.push_back({width, height, nextId++});
        return borrowed.back();
    }
    void releaseTemporary(const RenderTexture& texture) override { returned.push_back(texture.id); }
    void blit(const RenderTexture& source, const RenderTexture& destination,
              const image_effects::Material& material) override {
        blits.push_back(
            {source.id, destination.id, material.shader().name, material.getVector("sunColor")});
    }
    void copy(const RenderTexture& source, const RenderTexture& destination) override {
        copies.emplace_back(source.id, destination.id);
    }
    void clearWithSkybox(const RenderTexture& target) override { skyClears.push_back(target.id); }
    RenderTexture depthTexture() const override { return {1, 1, 99}; }

    int blitsThrough(const std::string& shader) const {
        int n = 0;
        for (const Blit& b : blits)
            n += b.shader == shader;
        return n;
    }

    std::vector<RenderTexture> borrowed;
    std::vector<unsigned> returned;
    std::vector<Blit> blits;
    std::vector<std::pair<unsigned, unsigned>> copies;
    std::vector<unsigned> skyClears;
    unsigned nextId = 10;
};

class SunShaftsTest : public EngineFixture {
  protected:
    SunShaftsTest() {
        auto& object = make("Camera");
        camera = &object.addComponent<engine::Camera>();
        shafts = &object.addComponent<SunShafts>();
        // The shaders have to be there before the first step: the test with a missing one finds
        // the effect switched off after it.
        content::assignSunShaftPrograms(*shafts);
        step();
    }
    // One frame of w x h (source id 1, destination id 2).
    RecordingGraphics frame(int w, int h) {
        // A new recorder for each frame, so lists and ids start afresh and a test sees one frame's
        // work only. The effect is called directly, without the engine's own rendering.
        RecordingGraphics g;
        shafts->OnRenderImage2(g, {w, h, 1}, {w, h, 2});
        return g;
    }

    engine::Camera* camera = nullptr;
    SunShafts* shafts = nullptr;
};

TEST_F(SunShaftsTest, BlurBuffersFollowTheResolution) {
    struct Case {
        Resolution resolution;
        int width, height, bufferWidth, bufferHeight;
    };
    // Low is a quarter of the frame, Normal a half and High the whole. Division drops the rest, so
    // 1366 / 4 gives 341. A value outside the enum is treated as Low.
    for (const Case c : {Case{Resolution::Low, 1920, 1080, 480, 270},
                         Case{Resolution::Normal, 1920, 1080, 960, 540},
                         Case{Resolution::High, 1920, 1080, 1920, 1080},
                         Case{Resolution::Low, 1366, 768, 341, 192},
                         Case{static_cast<Resolution>(7), 1920, 1080, 480, 270}}) {
        shafts->resolution = c.resolution;
        const RecordingGraphics g = frame(c.width, c.height);
        ASSERT_EQ(g.borrowed.size(), 2u);
        for (const RenderTexture& t : g.borrowed) {
            EXPECT_EQ(t.width, c.bufferWidth) << c.width;
            EXPECT_EQ(t.height, c.bufferHeight) << c.width;
        }
        // B, then A, goes back.
        EXPECT_EQ(g.returned, (std::vector<unsigned>{g.borrowed[1].id, g.borrowed[0].id}));
    }
}

TEST_F(SunShaftsTest, PassesRunInOrderAndIterationsBelowOneGiveOneRound) {
    struct Case {
        int iterations, blurPasses, fieldAfter;
    };
    // Each round is two blur passes, so 2 iterations give 4. Zero and negative counts are raised
    // to 1, and the raised value is written back to the public field.
    for (const Case c : {Case{0, 2, 1}, Case{-3, 2, 1}, Case{2, 4, 2}}) {
        shafts->radialBlurIterations = c.iterations;
        const RecordingGraphics g = frame(1280, 720);
        EXPECT_EQ(g.blitsThrough("sun shafts/radial blur"), c.blurPasses) << c.iterations;
        EXPECT_EQ(shafts->radialBlurIterations, c.fieldAfter);
        // The two besides the blur are the mask at the start and the final pass onto the
        // destination.
        ASSERT_EQ(g.blits.size(), static_cast<std::size_t>(c.blurPasses + 2));
        const unsigned a = g.borrowed[0].id, b = g.borrowed[1].id;
        EXPECT_EQ(g.blits.front().shader, "sun shafts/clear");
        EXPECT_EQ(g.blits.front().source, 1u);
        EXPECT_EQ(g.blits.front().destination, b) << "the mask goes straight into the small image";
        // The first blur pass reads the mask from the second image and writes to the first, so a
        // pass never reads the image it draws into.
        EXPECT_EQ(g.blits[1].source, b);
        EXPECT_EQ(g.blits[1].destination, a);
        EXPECT_EQ(g.blits.back().shader, "sun shafts/shafts");
        EXPECT_EQ(g.blits.back().source, 1u) << "the frame, with the shafts screened over it";
        EXPECT_EQ(g.blits.back().destination, 2u);
        EXPECT_TRUE(g.copies.empty());
    }
}

TEST_F(SunShaftsTest, IdleWhileTheSunIsBehindTheCameraOrTheShaftsHaveNoStrength) {
    auto& sun = make("Sun");
    shafts->sunTransform = &sun.transform();
    shafts->sunColor = {1.0f, 0.9f, 0.7f, 1.0f};
    // The camera stands unturned at the origin and looks along +z, so z = 500 is in front of it
    // and z = -500 behind.
    sun.transform().setPosition({0.0f, 50.0f, 500.0f});
    EXPECT_FALSE(shafts->idleThisFrame());
    EXPECT_EQ(frame(1280, 720).blits.back().sunColor, shafts->sunColor);
    sun.transform().setPosition({0.0f, 50.0f, -500.0f});
    EXPECT_TRUE(shafts->idleThisFrame());
    EXPECT_EQ(frame(1280, 720).blits.back().sunColor, Vec4(0.0f)) << "drawn anyway: no shafts";
    shafts->sunTransform = nullptr;
    EXPECT_FALSE(shafts->idleThisFrame()) << "no sun: the screen centre, never behind";
    shafts->sunShaftIntensity = 0.0f;
    EXPECT_TRUE(shafts->idleThisFrame());
    // Strength is restored first, so that the colour's zero alpha is the only reason left to be
    // idle.
    shafts->sunShaftIntensity = 1.0f;
    shafts->sunColor = {1.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_TRUE(shafts->idleThisFrame());
}

TEST_F(SunShaftsTest, SkyboxComparisonBorrowsAndReturnsTwoFullSizeImages) {
    shafts->useDepthTexture = false;
    const RecordingGraphics g = frame(1280, 720);
    ASSERT_EQ(g.borrowed.size(), 4u);
    // The two small blur images are borrowed first, as on the depth path, and the full-size sky
    // and mask after them.
    const RenderTexture sky = g.borrowed[2], mask = g.borrowed[3];
    for (const RenderTexture& t : {sky, mask}) {
        EXPECT_EQ(t.width, 1280);
        EXPECT_EQ(t.height, 720);
    }
    EXPECT_EQ(g.skyClears, std::vector<unsigned>{sky.id});
    EXPECT_EQ(g.blits[0].shader, "sun shafts/compare");
    EXPECT_EQ(g.blits[0].destination, mask.id);
    // Here the mask is made at full size and then shrunk into the second small image, the one the
    // depth path fills directly. The blur can therefore start from the same place on both paths.
    EXPECT_EQ(g.blits[1].shader, "sun shafts/encode");
    EXPECT_EQ(g.blits[1].source, mask.id);
    EXPECT_EQ(g.blits[1].destination, g.borrowed[1].id);
    EXPECT_EQ(g.returned.size(), 4u);
    // The full-size images go back first, in the reverse of the order in which they were borrowed.
    EXPECT_EQ(g.returned[0], mask.id);
    EXPECT_EQ(g.returned[1], sky.id);
}

TEST_F(SunShaftsTest, EnablingAsksForDepthAndMakesHiddenMaterials) {
    EXPECT_TRUE(camera->depthTexture());
    EXPECT_TRUE(shafts->supportHDRTextures);
    EXPECT_TRUE(shafts->isSupported);
    // The list holds addresses of what the accessors return, so these have to return references
    // and not copies.
    for (const auto* material :
         {&shafts->clearMaterial(), &shafts->compMaterial(), &shafts->simpleClearMaterial()}) {
        ASSERT_TRUE(*material);
        EXPECT_EQ((*material)->hideFlags, image_effects::HideFlags::HideAndDontSave);
    }
}

TEST_F(SunShaftsTest, UnsupportedDeviceOrShaderSwitchesTheEffectOff) {
    image_effects::EffectsDevice::current().setScreenEffectsSupported(false);
    auto& weak = make("Weak Camera");
    weak.addComponent<engine::Camera>();
    auto& off = weak.addComponent<SunShafts>();
    // No step comes before this check: the effect asks the device while it is being added, and it
    // must not have requested depth from the camera either.
    EXPECT_FALSE(off.enabled());
    EXPECT_FALSE(weak.getComponent<engine::Camera>()->depthTexture());
    // The device is shared, so it is set back before the next part; otherwise that effect would go
    // off for the wrong reason.
    image_effects::EffectsDevice::current().setScreenEffectsSupported(true);

    auto& broken = make("Broken Camera").addComponent<SunShafts>();
    content::assignSunShaftPrograms(broken);
    // Materials are created in a fixed order that stops at the first missing shader, so the two
    // before it exist and those after it do not.
    broken.depthDecodeShader = nullptr;  // the third pair
    step();
    EXPECT_FALSE(broken.enabled());
    EXPECT_TRUE(broken.clearMaterial());
    EXPECT_TRUE(broken.sunShaftsMaterial());
    EXPECT_FALSE(broken.radialDepthBlurMaterial()) << "later pairs stay uncreated";
    EXPECT_FALSE(broken.compMaterial());
}

}  // namespace
