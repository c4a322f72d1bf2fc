// UI in the scene: 3-D text labels and world canvases, seen through the main
// camera (at the origin, looking along +z, 60° vertical field of view).

#include <cmath>

#include "platform/engine/render/camera.h"
#include "ui_fixture.h"

using engine::OverlayItem;
using engine::Vec3;

namespace {

class WorldSpace : public UiFixture {
  protected:
    WorldSpace() { make("Camera").addComponent<engine::Camera>().setMain(true); }
    // Screen pixels per world unit at a distance, for the 720 pixel high screen.
    static float pixelsPerUnit(float distance) {
        // The 720 pixel screen shows 2 * distance * tan(30°) units from bottom to top, and half of
        // each gives the ratio: at distance 10 it is 360 / 5.77, about 62.4 pixels a unit.
        return 360.0f / (distance * std::tan(glm::radians(30.0f)));
    }
};

TEST_F(WorldSpace, LabelIsDrawnAtItsProjectedPositionAndShrinksWithDistance) {
    auto& object = make("Label");
    object.transform().setPosition(Vec3(0, 0, 10));
    auto& label = object.addComponent<engine::WorldText>();
    label.text = "+100";
    label.lineHeight = 0.5f;

    auto items = drawn();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR((items[0].min.x + items[0].max.x) / 2, 640.0f, 0.01f);
    EXPECT_NEAR((items[0].min.y + items[0].max.y) / 2, 360.0f, 0.01f);
    EXPECT_NEAR(items[0].fontPixels, 0.5f * pixelsPerUnit(10), 0.05f);

    object.transform().setPosition(Vec3(1, 0, 20));
    items = drawn();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].fontPixels, 0.5f * pixelsPerUnit(20), 0.05f);
    // One unit to the right at distance 20 is about 31.2 pixels, half of what it would be at 10.
    EXPECT_NEAR((items[0].min.x + items[0].max.x) / 2, 640.0f + pixelsPerUnit(20), 0.05f);

    object.transform().setPosition(Vec3(0, 0, -5));
    EXPECT_TRUE(drawn().empty()) << "behind the camera";
}

TEST_F(WorldSpace, NearerLabelsAreDrawnOverFartherOnes) {
    // The near label is made first, so creation order alone would draw it first; the expected
    // order comes from the distance, farthest first, so nearer text covers the rest.
    for (auto [name, z] : {std::pair{"near", 5.0f}, std::pair{"far", 50.0f}}) {
        auto& object = make(name);
        object.transform().setPosition(Vec3(0, 0, z));
        object.addComponent<engine::WorldText>().text = name;
    }
    const auto items = drawn();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "far");
    EXPECT_EQ(items[1].text, "near");
}

TEST_F(WorldSpace, WorldCanvasIsSeenThroughTheCameraAndClickable) {
    engine::Canvas& world = engine::createCanvas("Sign");
    world.mode = engine::CanvasMode::WorldSpace;
    world.transform().setPosition(Vec3(0, 0, 10));
    world.transform().setLocalScale(Vec3(0.01f));
    world.getComponent<engine::RectTransform>()->sizeDelta = {200, 100};  // 2 x 1 units
    auto& button = engine::createButton(world.sceneObject(), "Go", "Go");
    button.getComponent<engine::RectTransform>()->stretch();
    int clicks = 0;
    button.onClick.subscribe([&] { ++clicks; });

    const auto items = drawn();
    ASSERT_FALSE(items.empty());
    const float ppu = pixelsPerUnit(10);
    // The stretched button fills the sign, so its background shows the sign's edges: 2 units wide
    // means one unit, about 62.4 pixels, each side of 640.
    EXPECT_NEAR(items[0].min.x, 640.0f - ppu, 0.05f);
    EXPECT_NEAR(items[0].max.x, 640.0f + ppu, 0.05f);
    EXPECT_NEAR(items[0].max.y - items[0].min.y, ppu, 0.05f);

    // The screen centre is where the sign's own centre projects, so the click has to be carried
    // through the camera onto the canvas to reach the button.
    click({640, 360});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
