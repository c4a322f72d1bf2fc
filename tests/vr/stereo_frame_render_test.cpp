// A real stereo frame offscreen (SDL's offscreen driver, Mesa's software
// renderer): two eye images side by side, each through the lens correction,
// with the stereo UI and the gaze reticle in both.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "platform/vr.h"
#include "png_file.h"
#include "support/engine_fixture.h"

namespace {

using glm::vec4;
using testing_support::EngineFixture;

const vec4 kWall(0.3f, 0.5f, 0.7f, 1.0f);
const vec4 kPanel(0.9f, 0.1f, 0.1f, 1.0f);

bool near(vec4 pixel, vec4 colour, float tolerance) {
    const vec4 d = glm::abs(pixel - colour);
    return d.r < tolerance && d.g < tolerance && d.b < tolerance;
}

class StereoFrame : public EngineFixture {
  protected:
    StereoFrame() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); }

    void buildScene() {
        auto& object = make("VR Camera");
        rig = &object.addComponent<vr::StereoRig>();
        rig->clear = engine::CameraClear::SolidColour;
        object.addComponent<vr::GazeInput>();
        // A wall 8 m ahead with a dark bar across it above the eyes.
        auto wallMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, kWall);
        auto& wall = make("Wall");
        wall.transform().setPosition({0.0f, 0.0f, 8.0f});
        wall.transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
        wall.addComponent<engine::MeshFilter>().setMesh(engine::makePlane({40.0f, 40.0f}));
        wall.addComponent<engine::MeshRenderer>().setSharedMaterial(wallMaterial);
        auto barMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Unlit,
                                                              vec4(0.0f, 0.0f, 0.0f, 1.0f));
        auto& bar = make("Bar");
        bar.transform().setPosition({0.0f, 1.6f, 7.8f});
        bar.addComponent<engine::MeshFilter>().setMesh(engine::makeBox({40.0f, 0.2f, 0.1f}));
        bar.addComponent<engine::MeshRenderer>().setSharedMaterial(barMaterial);
        // A red panel on the stereo UI, up and to the left of the middle.
        vr::StereoUiRoot& root = vr::createStereoUiRoot("Stereo UI", rig);
        engine::Image& panel = engine::createImage(root.sceneObject(), "Panel", kPanel);
        auto* rect = panel.getComponent<engine::RectTransform>();
        rect->sizeDelta = {220.0f, 120.0f};
        rect->anchoredPosition = {-260.0f, 60.0f};
    }

    engine::PixelImage render() {
        engine::WindowedRunner::Options options;
        options.window.offscreen = true;
        options.frames = 3;
        options.screenshot = temp / "stereo.png";
        options.fixedFrameSeconds = 1.0f / 60.0f;
        exitCode = engine::WindowedRunner(engine, options).run();
        return render_test::readPng(options.screenshot);
    }

    // The lens centre of an eye in image pixels (top left origin).
    glm::ivec2 lensPixel(const engine::PixelImage& image, int eye) const {
        const float half = image.width / 2.0f;
        const glm::vec2 c = vr::lensCentre(rig->profile, eye == 0 ? 1.0f : -1.0f);
        return {static_cast<int>(half * eye + c.x * half),
                static_cast<int>((1.0f - c.y) * image.height)};
    }

    // The middle row of the dark bar in one column, the first met going up
    // from `below`.
    static int barRow(const engine::PixelImage& image, int x, int below) {
        int first = -1, last = -1;
        for (int y = below; y > 0; --y) {
            if (near(image.pixel(x, y), vec4(0.0f, 0.0f, 0.0f, 1.0f), 0.08f)) {
                if (first < 0)
                    first = y;
                last = y;
            } else if (first >= 0) {
                break;
            }
        }
        return first < 0 ? -1 : (first + last) / 2;
    }

    vr::StereoRig* rig = nullptr;
    int exitCode = -1;
};

TEST_F(StereoFrame, TwoEyeImagesEachBarrelCorrectedWithTheUiAndTheReticleInBoth) {
    engine.addScene("Stereo", [this](engine::Scene&) { buildScene(); });
    engine.loadSceneNow(0);
    const engine::PixelImage image = render();
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    int panelColumns[2] = {0, 0};
    for (int eye = 0; eye < 2; ++eye) {
        SCOPED_TRACE(eye == 0 ? "left eye" : "right eye");
        const int x0 = eye * 640;
        const glm::ivec2 centre = lensPixel(image, eye);
        // The reticle's white dot on each lens centre, the wall beside it.
        EXPECT_TRUE(near(image.pixel(centre.x, centre.y), vec4(1.0f), 0.05f));
        EXPECT_TRUE(near(image.pixel(centre.x + 40, centre.y), kWall, 0.06f));
        // Barrel correction: the corners of each eye show nothing.
        for (glm::ivec2 corner : {glm::ivec2(x0 + 3, 3), glm::ivec2(x0 + 636, 3),
                                  glm::ivec2(x0 + 3, 716), glm::ivec2(x0 + 636, 716)}) {
            EXPECT_TRUE(near(image.pixel(corner.x, corner.y), vec4(0.0f, 0.0f, 0.0f, 1.0f), 0.02f))
                << corner.x << "," << corner.y;
        }
        // ... and the straight bar bows: towards the middle row at the sides.
        const int middle = barRow(image, centre.x, centre.y);
        const int side = barRow(image, centre.x - 230, centre.y);
        ASSERT_GT(middle, 0);
        ASSERT_GT(side, 0);
        EXPECT_GT(side, middle + 4) << "middle row " << middle << ", side row " << side;
        // Colour fringe correction: at the top edge red still shows where
        // blue, drawn from further out, has run off the picture.
        bool fringe = false;
        for (int y = 0; y < 3; ++y) {
            const vec4 p = image.pixel(centre.x, y);
            fringe |= p.r > 0.12f && p.b < 0.05f;
        }
        EXPECT_TRUE(fringe);
        // The stereo UI's panel in this eye.
        int count = 0, sumX = 0;
        for (int y = 0; y < 720; y += 2) {
            for (int x = x0; x < x0 + 640; x += 2) {
                if (near(image.pixel(x, y), kPanel, 0.12f)) {
                    ++count;
                    sumX += x - centre.x;
                }
            }
        }
        ASSERT_GT(count, 200);
        panelColumns[eye] = sumX / count;
    }
    // Seen from two eyes, the near panel lies further right of the lens
    // centre in the left eye than in the right one.
    EXPECT_GT(panelColumns[0], panelColumns[1] + 4);
}

}  // namespace
