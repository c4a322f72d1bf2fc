// What the UI hands the renderer's overlay: rectangles and text in screen
// pixels, in drawing order.

#include "ui_fixture.h"

using engine::OverlayItem;

namespace {

class Drawing : public UiFixture {};

// Reduces each item to one string, a text by its words and a rectangle by its red channel, so a
// whole drawing order compares in one go. The test below gives every image its own red, and
// to_string prints six decimals: 0.1f becomes "rect 0.100000".
std::vector<std::string> describe(const std::vector<OverlayItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        out.push_back(item.kind == OverlayItem::Kind::Text
                          ? "text " + item.text
                          : "rect " + std::to_string(item.colour.r));
    }
    return out;
}

TEST_F(Drawing, CanvasesBySortingOrderThenElementsInHierarchyOrder) {
    engine::Canvas& front = engine::createCanvas("Front");
    front.sortingOrder = 1;
    engine::createImage(front.sceneObject(), "Front image", {0.9f, 0, 0, 1});
    auto& panel = engine::createImage(root(), "Panel", {0.1f, 0, 0, 1});
    engine::createText(panel.sceneObject(), "Title", "Title");
    engine::createImage(root(), "Later sibling", {0.2f, 0, 0, 1});
    // The front canvas was filled before the other one yet comes last, as its order is 1. Within a
    // canvas a child follows its parent and comes before the parent's next sibling, so Title sits
    // between 0.1 and 0.2.
    EXPECT_EQ(describe(drawn()), (std::vector<std::string>{"rect 0.100000", "text Title",
                                                           "rect 0.200000", "rect 0.900000"}));

    // The order is read at each collect, so the change shows without a frame in between.
    front.sortingOrder = -1;
    EXPECT_EQ(describe(drawn()).front(), "rect 0.900000");
}

TEST_F(Drawing, InactiveDisabledAndHiddenGraphicsAreNotDrawn) {
    auto& a = engine::createImage(root(), "A", {0.1f, 0, 0, 1});
    auto& b = engine::createImage(root(), "B", {0.2f, 0, 0, 1});
    auto& toggle = engine::createToggle(root(), "T", "");
    toggle.setIsOnWithoutNotify(false);
    a.sceneObject().setActive(false);
    b.setEnabled(false);
    // Only the toggle's box: its check is hidden and its label is empty.
    EXPECT_EQ(drawn().size(), 1u);
}

TEST_F(Drawing, TextScalesWithTheCanvasAndSitsInItsRectangle) {
    auto& label = engine::createText(root(), "Score", "1200", 30.0f);
    label.alignment = engine::TextAlign::MiddleRight;
    label.bold = true;
    label.colour = {1, 1, 0, 1};
    label.getComponent<engine::RectTransform>()->anchorAt({0, 1}, {300, 60});

    // Twice the 1280 by 720 reference in both directions gives a scale of 2, so the font goes from
    // 30 to 60 pixels and the 300 by 60 box to 600 by 120. Anchored at the top left, it starts at
    // (0, 0) because screen y points down.
    const auto items = drawn({2560, 1440});
    ASSERT_EQ(items.size(), 1u);
    const OverlayItem& text = items[0];
    EXPECT_EQ(text.text, "1200");
    EXPECT_FLOAT_EQ(text.fontPixels, 60.0f);
    EXPECT_EQ(text.min, glm::vec2(0, 0));
    EXPECT_EQ(text.max, glm::vec2(600, 120));
    EXPECT_EQ(text.align, engine::TextAlign::MiddleRight);
    EXPECT_TRUE(text.bold);
    EXPECT_EQ(text.colour, glm::vec4(1, 1, 0, 1));
}

TEST_F(Drawing, ButtonTintIsDrawn) {
    auto& button = engine::createButton(root(), "B", "");
    button.interactable = false;
    const auto items = drawn();
    // Guards the index below, which would be undefined on an empty list.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].colour,
              button.getComponent<engine::Image>()->colour * button.colours.disabled);
}

TEST_F(Drawing, AHighlightedButtonWearsItsFocusRingARestingOneDoesNot) {
    auto& left = engine::createButton(root(), "Left", "");
    auto& right = engine::createButton(root(), "Right", "");
    left.getComponent<engine::RectTransform>()->anchoredPosition = {-300.0f, 0.0f};
    right.getComponent<engine::RectTransform>()->anchoredPosition = {300.0f, 0.0f};
    // The ring's bars round each button: inside its rectangle grown by the
    // ring's width, not inside the rectangle itself.
    auto ringBars = [&](const engine::Button& button) {
        const engine::UiRect r = onScreen(button);
        const float w = button.focusRingWidth;
        int bars = 0;
        for (const OverlayItem& item : drawn()) {
            const bool around = item.min.x >= r.min.x - w && item.max.x <= r.max.x + w &&
                                item.min.y >= r.min.y - w && item.max.y <= r.max.y + w;
            const bool inside = item.min.x >= r.min.x && item.max.x <= r.max.x &&
                                item.min.y >= r.min.y && item.max.y <= r.max.y;
            // The button's own background fills just its rectangle, counts as inside and drops
            // out; the colour test drops other rectangles in reach. The bool adds 0 or 1.
            bars += item.kind == OverlayItem::Kind::Rect && around && !inside &&
                    item.colour == button.focusRingColour;
        }
        return bars;
    };
    EXPECT_EQ(ringBars(left) + ringBars(right), 0) << "both at rest";

    engine::ui().select(&left);  // as the keys move the focus
    step();
    EXPECT_EQ(ringBars(left), 4);
    EXPECT_EQ(ringBars(right), 0);

    // Selection alone highlights a button, so it is cleared first; otherwise the left ring would
    // stay while the pointer is over the right button.
    engine::ui().select(nullptr);
    mouseTo(onScreen(right).centre());  // the pointer hovers
    step();
    EXPECT_EQ(ringBars(left), 0);
    EXPECT_EQ(ringBars(right), 4);
}

}  // namespace
