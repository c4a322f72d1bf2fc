/*
 * Fills the results board from the player handler found in the scene and pays the run's money into
 * the current saved game. The run's totals and the four multipliers from the settings record go
 * through earningsOf, and that one result feeds both the money labels and the credit, so the two
 * agree. Each call credits again, so DisplayResults has to run once per run.
 */
#include "gameplay/run/vx_scoreboard.h"

#include <cmath>

#include "gameplay/common/number_format.h"
#include "gameplay/run/run_earnings.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "platform/engine/ui.h"
#include "saved_state/saved_game.h"

namespace gameplay {

namespace {
// An unset widget is skipped, so a board that lacks some labels still shows the others and still
// pays.
void show(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (widget)
        widget->text = text;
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

    // Both braced lists are matched by position: distance, near misses, high speed, opposite
    // direction. Reordering one without the other would pay at the wrong rate.
    const RunEarnings money =
        earningsOf({p->distance, p->nearMisses, p->highSpeedTotal, p->opposideDirectionTotal},
                   {totalDistanceMoneyMP(), totalNearMissMoneyMP(), totalOverspeedMoneyMP(),
                    totalOppositeDirectionMP()});
    show(totalDistanceMoney, formatF0(static_cast<double>(money.distance)));
    show(totalNearMissMoney, formatF0(static_cast<double>(money.nearMiss)));
    show(totalOverspeedMoney, formatF0(static_cast<double>(money.highSpeed)));
    show(totalOppositeDirectionMoney, formatF0(static_cast<double>(money.opposite)));
    show(totalMoney, formatF0(static_cast<double>(money.total())));

    saved_state::SavedGame::current().addCurrency(money.total());

    // Sent last, after all texts are written, so whatever answers these messages finds the final
    // figures.
    sceneObject().broadcastMessage("Animate");
    sceneObject().broadcastMessage("GetNumber");
}

}  // namespace gameplay
