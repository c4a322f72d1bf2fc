// The near-miss label pinned beside the car, inside nested and scaled canvases.

#include <gtest/gtest.h>

#include "effects/scenery/vx_viewport.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vec3;
using testing_support::EngineFixture;

class Viewport : public EngineFixture {};

TEST_F(Viewport, PivotLandsBesideTheCarThroughNestedAndScaledCanvases) {
    engine::Screen::setHeadlessSize(1366, 768);  // not the reference size: the canvas scales
    auto& eye = make("Camera");
    eye.transform().setPosition({0.0f, 2.0f, -8.0f});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setMain(true);
    auto& car = make("Car");
    // Off to one side and 20 units ahead of the camera, so that a label left at the screen's
    // centre would not pass.
    car.transform().setPosition({1.5f, 0.0f, 12.0f});
    vehicle::assembleCar<vehicle::VehicleController>(car);

    auto& root = make("Canvas");
    root.addComponent<engine::RectTransform>();
    root.addComponent<engine::Canvas>();
    auto& nested = engine.createObject("Nested Canvas");
    nested.transform().setParent(&root.transform(), false);
    nested.addComponent<engine::RectTransform>();
    nested.addComponent<engine::Canvas>().constantScale = 3.0f;  // laid out by the root's scale
    auto& panel = engine.createObject("Scaled Panel");
    panel.transform().setParent(&nested.transform(), false);
    panel.addComponent<engine::RectTransform>().sizeDelta = {400.0f, 200.0f};
    // The scale differs between the axes, so a factor applied to the wrong one shows up.
    panel.transform().setLocalScale({1.5f, 2.0f, 1.0f});
    struct Case {
        bool leftSide;
        float side;
    };
    for (const Case c : {Case{false, 1.0f}, Case{true, -1.0f}}) {
        auto& label = engine.createObject("Label");
        label.transform().setParent(&panel.transform(), false);
        auto& rect = label.addComponent<engine::RectTransform>();
        rect.sizeDelta = {120.0f, 40.0f};
        // Away from the centre, so that placing the label by its middle or a corner would miss the
        // point.
        rect.pivot = {0.25f, 0.75f};
        label.addComponent<effects::VX_Viewport>().leftSide = c.leftSide;
        step(2);  // the first frame finds the car
        // The expected point is one unit to the car's side in world axes, which are also its own
        // because it is not turned.
        const Vec3 p = camera.worldToScreenPoint(car.transform().position() + Vec3(c.side, 0, 0));
        const auto placed = rect.screenRect();
        ASSERT_TRUE(placed);
        // The rectangle's y grows downwards while pivot.y counts from its bottom edge, so the
        // height is taken off max.y: a bottom edge at 500 and a height of 100 put the pivot at
        // 425.
        const glm::vec2 pivot(placed->min.x + placed->size().x * rect.pivot.x,
                              placed->max.y - placed->size().y * rect.pivot.y);
        EXPECT_NEAR(pivot.x, p.x, 0.5f) << c.leftSide;
        // The camera's screen points count y upwards from the bottom, hence the flip by the screen
        // height of 768.
        EXPECT_NEAR(pivot.y, 768.0f - p.y, 0.5f) << c.leftSide;
        engine.destroyImmediate(label);
    }
}

}  // namespace
