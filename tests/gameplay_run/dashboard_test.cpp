/*
 * Checks the race dashboard against a live run: the fixture drives the car at a set speed, the
 * scoring turns that into values, and the dashboard shows them as text, a slider and sliding
 * panels. Both the texts and the panels go by game time, so a time scale of 0 freezes them.
 */
#include <gtest/gtest.h>

#include "gameplay/common/number_format.h"
#include "gameplay_run/highway_test_scene.h"

using gameplay::VX_GamePlayHandler;
using run_test::HighwayTestScene;

namespace {

class DashboardTest : public HighwayTestScene {
  protected:
    // Looked up at each call, so it stays valid after a test loads another scene.
    gameplay::UIDashboardDisplay& dashboard() {
        return *engine.findObjectOfType<gameplay::UIDashboardDisplay>();
    }
    glm::vec2 panelPosition(const engine::Ref<engine::Text>& text) {
        return text->getComponentInParent<engine::Image>()
            ->getComponent<engine::RectTransform>()
            ->anchoredPosition;
    }
};

TEST_F(DashboardTest, TextsRefreshOnGameTimeAndPanelsSlideWithTheirValues) {
    load();
    startRace();
    driver().kmh = 100.0f;
    EXPECT_EQ(dashboard().handler.get(), &scoring()) << "the spawned car feeds the dashboard";
    runFor(1.0f);
    EXPECT_EQ(dashboard().speed->text, "100");
    EXPECT_EQ(dashboard().score->text, gameplay::formatF0(scoring().score));

    const glm::vec2 rest = panelPosition(dashboard().combo);
    EXPECT_NEAR(rest.x, -500.0f, 1.0f) << "a combo below 2 keeps its panel off to the left";
    scoring().combo = 2;
    step();
    // A step covers kFrame times 5 of the distance left, so from -500 the first step towards 0
    // moves 500 times that share.
    EXPECT_NEAR(panelPosition(dashboard().combo).x, -500.0f + 500.0f * kFrame * 5.0f, 1.0f);

    engine.clock().setTimeScale(0.0f);
    const std::string frozen = dashboard().score->text;
    const glm::vec2 held = panelPosition(dashboard().combo);
    // A changed speed gives the dashboard something new to show, so unchanged text means it did
    // not refresh.
    driver().kmh = 200.0f;
    runFor(1.0f);
    EXPECT_EQ(dashboard().score->text, frozen) << "paused: no refresh";
    EXPECT_EQ(panelPosition(dashboard().combo), held) << "paused: no motion";
}

TEST_F(DashboardTest, BombSliderAndTimeAttackPanelShowOnlyInTheirModes) {
    load();
    startRace();
    EXPECT_FALSE(dashboard().bombSlider->sceneObject().activeSelf());
    EXPECT_FALSE(dashboard().timeLeft->sceneObject().activeInHierarchy());

    load({.mode = static_cast<int>(VX_GamePlayHandler::Mode::Bomb)});
    startRace();
    EXPECT_TRUE(dashboard().bombSlider->sceneObject().activeSelf());
    // Half a second at 90 km/h is enough to trigger the bomb, and the slider then reads full.
    driver().kmh = 90.0f;
    runFor(0.5f);
    EXPECT_TRUE(scoring().bombTriggered);
    EXPECT_FLOAT_EQ(dashboard().bombSlider->value(), 1.0f);

    load({.mode = static_cast<int>(VX_GamePlayHandler::Mode::TimeAttack)});
    startRace();
    EXPECT_TRUE(dashboard().timeLeft->sceneObject().activeInHierarchy());
}

}  // namespace
