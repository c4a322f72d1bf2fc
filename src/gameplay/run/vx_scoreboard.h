#pragma once
// The results board: at a game over it writes the run's totals and the money
// each earned, credits the money, then starts the screen's motion.

#include "platform/engine.h"

namespace engine {
class Text;
}

namespace gameplay {

class VX_Scoreboard : public engine::Behaviour<VX_Scoreboard> {
  public:
    engine::Ref<engine::Text> totalScore;
    engine::Ref<engine::Text> subTotalMoney;
    engine::Ref<engine::Text> totalMoney;
    engine::Ref<engine::Text> totalDistance;
    engine::Ref<engine::Text> totalNearMiss;
    engine::Ref<engine::Text> totalOverspeed;
    engine::Ref<engine::Text> totalOppositeDirection;
    engine::Ref<engine::Text> totalDistanceMoney;
    engine::Ref<engine::Text> totalNearMissMoney;
    engine::Ref<engine::Text> totalOverspeedMoney;
    engine::Ref<engine::Text> totalOppositeDirectionMoney;

    int totalDistanceMoneyMP() const;
    int totalNearMissMoneyMP() const;
    int totalOverspeedMoneyMP() const;
    int totalOppositeDirectionMP() const;

    void DisplayResults();
};

}  // namespace gameplay
