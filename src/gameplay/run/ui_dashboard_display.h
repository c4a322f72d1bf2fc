#pragma once
// The race's heads-up read-out: score, speed, distance, streaks, time left,
// combo and the bomb's health, from the player's scoring component. Four
// panels slide in while their value is worth showing and out otherwise.

#include <glm/vec2.hpp>
#include <string>

#include "platform/engine.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace gameplay {

class VX_PlayerHandler;

class UIDashboardDisplay : public engine::Behaviour<UIDashboardDisplay> {
  public:
    static constexpr float kRefreshSeconds = 0.04f;
    static constexpr float kOffScreen = 500.0f;
    static constexpr float kEase = 5.0f;

    UIDashboardDisplay();

    engine::Ref<VX_PlayerHandler> handler;
    engine::Ref<engine::Text> score;
    engine::Ref<engine::Text> timeLeft;
    engine::Ref<engine::Text> combo;
    engine::Ref<engine::Text> speed;
    engine::Ref<engine::Text> distance;
    engine::Ref<engine::Text> highSpeed;
    engine::Ref<engine::Text> oppositeDirection;
    engine::Ref<engine::Slider> bombSlider;

    void OnPlayerSpawned(engine::SceneObject& player);

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

    // A number as last written: the value and the text it was given.
    struct Shown {
        double value = 0.0;
        std::string text;
        bool valid = false;
    };

  private:
    engine::Routine LateDisplay();

    engine::Ref<engine::Image> comboMImage_;
    engine::Ref<engine::Image> highSpeedImage_;
    engine::Ref<engine::Image> oppositeDirectionImage_;
    engine::Ref<engine::Image> timeAttackImage_;
    engine::Ref<engine::RectTransform> bombRect_;
    glm::vec2 comboDefPos_{0.0f};
    glm::vec2 highSpeedDefPos_{0.0f};
    glm::vec2 oppositeDirectionDefPos_{0.0f};
    glm::vec2 bombDefPos_{0.0f};
    engine::SubscriptionToken spawnedToken_ = 0;
    // Score, speed, distance, high speed, opposite direction and time left,
    // so that a value unchanged since the last refresh is not formatted again.
    Shown shown_[6];
};

}  // namespace gameplay
