// The ad overlay in real frames (SDL's offscreen driver, Mesa's software
// renderer): a full-screen ad's image over a dark backdrop, a banner's image
// at the bottom edge.

#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "offscreen_frame.h"
#include "platform/engine/render.h"

namespace {

// Draws real frames and reads single pixels back. Green stands for an ad, white for the game and
// near black for the backdrop, so one pixel tells which layer is on top.
class AdOverlayRender : public ads_test::AdsFixture {
  protected:
    AdOverlayRender() {
        // The last argument 0 keeps a value already set in the environment.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Every creative a plain green image.
        ads::network().setHouseCreativeMaker([](ads::AdFormat, float) {
            auto creative = std::make_shared<ads::Creative>();
            creative->image = std::make_shared<engine::Texture2D>(16, 9, glm::vec4(0, 1, 0, 1));
            return creative;
        });
        auto& camera = make("Camera").addComponent<engine::Camera>();
        camera.setClearFlags(engine::CameraClear::SolidColour);
        camera.setBackgroundColour({1.0f, 1.0f, 1.0f, 1.0f});
    }
    // Renders the engine's present state to a file in the test's temporary folder and hands back
    // the pixels. A failed run is reported but does not stop the test, so the caller checks the
    // width before reading pixels.
    engine::PixelImage render() {
        render_test::OffscreenFrame frame =
            render_test::renderOffscreen(engine, temp / "frame.png");
        EXPECT_EQ(frame.exitCode, 0);
        return std::move(frame.image);
    }
    // Four bytes per pixel, row after row: in an image 10 wide, x 2 and y 1 start at (10 + 2) * 4
    // = 48. The coordinates must lie inside the image.
    static glm::ivec4 at(const engine::PixelImage& image, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    }
};

TEST_F(AdOverlayRender, AFullScreenAdDrawsItsImageOverADarkBackdropAndABannerAtTheBottom) {
    ads::BannerView banner("unit", ads::AdSize::banner(), ads::AdPosition::Bottom);
    banner.loadAd(ads::AdRequest::Builder().build());
    ads::InterstitialAd interstitial("unit");
    interstitial.loadAd(ads::AdRequest::Builder().build());
    // Both ads are loaded before the first frame, so the only change between the two frames is the
    // call to show.
    ASSERT_TRUE(runner.runUntil([&] { return interstitial.isLoaded() && banner.isLoaded(); }, 60));

    engine::PixelImage bannerFrame = render();
    ASSERT_GT(bannerFrame.width, 0);
    const int w = bannerFrame.width, h = bannerFrame.height;
    EXPECT_EQ(at(bannerFrame, w / 2, h - 10), glm::ivec4(0, 255, 0, 255)) << "the banner";
    EXPECT_EQ(at(bannerFrame, w / 2, h / 2), glm::ivec4(255, 255, 255, 255)) << "the game";

    interstitial.show();
    engine::PixelImage adFrame = render();
    EXPECT_EQ(at(adFrame, w / 2, h / 2), glm::ivec4(0, 255, 0, 255)) << "the ad's image";
    const glm::ivec4 corner = at(adFrame, 5, h / 2);
    // White would add up to 765 here, so a sum under 60 leaves room only for a nearly opaque dark
    // layer.
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << "the backdrop hides the game";
}

}  // namespace
