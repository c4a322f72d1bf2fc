#include "gameplay/run/vx_scoreboard.h"

#include <cmath>

#include "gameplay/common/number_format.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "platform/engine/ui.h"
#include "saved_state/saved_game.h"

namespace gameplay {

namespace {
void show(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (widget)
        widget->text = text;
}

// Money of a float total: the product in 32-bit floats, rounded down.
int earned(float total, int multiplier) {
    return static_cast<int>(std::floor(total * static_cast<float>(multiplier)));
}
}  // namespace

int VX_Scoreboard::totalDistanceMoneyMP() const {
    return VX_CorvaneProperties::Instance()._totalDistanceMoneyMP;
}

int VX_Scoreboard::totalNearMissMoneyMP() const {
    return VX_CorvaneProperties::Instance()._totalNearMissMoneyMP;
}

int VX_Scoreboard::totalOverspeedMoneyMP() const {
    return VX_CorvaneProperties::Instance()._totalOverspeedMoneyMP;
}

int VX_Scoreboard::totalOppositeDirectionMP() const {
    return VX_CorvaneProperties::Instance()._totalOppositeDirectionMP;
}

void VX_Scoreboard::DisplayResults() {
    const auto* p = engine::runtime().findObjectOfType<VX_PlayerHandler>();
    if (!p) {
        engine::log("Results without a player: nothing to show");
        return;
    }
    show(totalScore, formatF0(std::floor(p->score)));
    show(totalDistance, formatF2(p->distance));
    show(totalNearMiss, formatF0(p->nearMisses));
    show(totalOverspeed, formatF1(p->highSpeedTotal));
    show(totalOppositeDirection, formatF1(p->opposideDirectionTotal));

    const int distanceMoney = earned(p->distance, totalDistanceMoneyMP());
    const int nearMissMoney = p->nearMisses * totalNearMissMoneyMP();
    const int highSpeedMoney = earned(p->highSpeedTotal, totalOverspeedMoneyMP());
    const int oppositeMoney = earned(p->opposideDirectionTotal, totalOppositeDirectionMP());
    show(totalDistanceMoney, formatF0(distanceMoney));
    show(totalNearMissMoney, formatF0(nearMissMoney));
    show(totalOverspeedMoney, formatF0(highSpeedMoney));
    show(totalOppositeDirectionMoney, formatF0(oppositeMoney));
    const int money = distanceMoney + nearMissMoney + highSpeedMoney + oppositeMoney;
    show(totalMoney, formatF0(money));

    saved_state::SavedGame saved = saved_state::SavedGame::current();
    saved.setCurrency(saved.currency() + money);

    sceneObject().broadcastMessage("Animate");
    sceneObject().broadcastMessage("GetNumber");
}

}  // namespace gameplay
