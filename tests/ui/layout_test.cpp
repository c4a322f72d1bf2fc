/*
 * Checks where UI rectangles land in screen pixels, from the canvas scale down to nested elements.
 * Elements are placed in canvas units with y up, while the expected rectangles are in pixels with
 * y down from the top left. The screen is 1280 by 720 unless a test resizes it, and the fixture's
 * destructor puts the default size back.
 */
#include "ui_fixture.h"

using engine::RectTransform;
using engine::UiRect;

namespace {

void expectRect(const UiRect& actual, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, max.y, 1e-3f);
}

class CanvasScale : public UiFixture {};

TEST_F(CanvasScale, FollowsTheScreenFromTheReferenceResolution) {
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    };
    // The width and height ratios to 1280 by 720 are blended as powers: 1280 by 1440 gives 1 and
    // 2, so match 0 takes 1, match 1 takes 2 and 0.5 takes their geometric mean, the square root
    // of 2, not 1.5.
    for (const Case& c :
         {Case{{1280, 720}, 0.5f, 1.0f}, Case{{2560, 1440}, 0.5f, 2.0f},
          Case{{640, 360}, 0.0f, 0.5f}, Case{{1280, 1440}, 0.0f, 1.0f},
          Case{{1280, 1440}, 1.0f, 2.0f}, Case{{1280, 1440}, 0.5f, std::sqrt(2.0f)}}) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    canvas.scaleWithScreenSize = false;
    canvas.constantScale = 1.5f;
    EXPECT_EQ(canvas.scaleFactor({2560, 1440}), 1.5f);
}

TEST_F(CanvasScale, ElementsKeepTheirPlaceAcrossScreenSizes) {
    RectTransform& panel = engine::createElement(root(), "Panel");
    panel.anchorAt({0.5f, 1.0f}, {200, 100});  // top centre
    panel.anchoredPosition = {0, -50};
    // Centre 640 plus and minus half of 200 gives 540 to 740; 50 below the top gives 50 to 150.
    // The doubled screen doubles all four numbers.
    expectRect(onScreen(panel), {540, 50}, {740, 150});
    engine::Screen::setHeadlessSize(2560, 1440);
    expectRect(onScreen(panel), {1080, 100}, {1480, 300});
}

class Anchoring : public UiFixture {};

TEST_F(Anchoring, AnchorsPivotPositionAndSizeDeltaPlaceTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, max;  // expected, screen pixels
    };
    // Anchors are fractions of the parent, and sizeDelta is added to the span between them:
    // stretched, 1280 - 40 leaves 20 at each side, while equal anchors make it the size itself.
    // For the bottom left corner the y flip gives 720 - 20 = 700 as the lower edge and 650 as the
    // upper.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335},
         {690, 385}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 650}, {110, 700}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-10, 0},
         {100, 50},
         {1170, 335},
         {1270, 385}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10},
         {1260, 710}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 640}, {1280, 720}},
    };
    RectTransform& rt = engine::createElement(root(), "Element");
    for (const Case& c : cases) {
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.sizeDelta;
        SCOPED_TRACE(c.what);
        expectRect(onScreen(rt), c.min, c.max);
    }
}

TEST_F(Anchoring, ChildrenFollowTheirParentAndItsScale) {
    RectTransform& panel = engine::createElement(root(), "Panel");
    panel.anchorAt({0, 0}, {400, 200});
    RectTransform& badge = engine::createElement(panel.sceneObject(), "Badge");
    badge.anchorAt({1, 1}, {40, 20});  // top right corner of the panel
    expectRect(onScreen(badge), {360, 520}, {400, 540});

    // Sliding the panel by its anchored position carries the badge along.
    panel.anchoredPosition = {100, 0};
    expectRect(onScreen(badge), {460, 520}, {500, 540});

    // Scaling the panel about its pivot (bottom left) scales the badge too.
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // The bottom left corner stays at (100, 720) while 400 by 200 halves to 200 by 100; the badge
    // halves to 20 by 10 and keeps to the top right corner.
    expectRect(onScreen(panel), {100, 620}, {300, 720});
    expectRect(onScreen(badge), {280, 620}, {300, 630});
}

TEST_F(Anchoring, OnlyElementsUnderAnEnabledCanvasAreOnScreen) {
    RectTransform& element = engine::createElement(root(), "Element");
    EXPECT_TRUE(element.screenRect().has_value());
    canvas.setEnabled(false);
    EXPECT_FALSE(element.screenRect().has_value());
    // Switched back on so that the next check depends on the inactive object alone.
    canvas.setEnabled(true);
    element.sceneObject().setActive(false);
    EXPECT_FALSE(element.screenRect().has_value());
}

}  // namespace
