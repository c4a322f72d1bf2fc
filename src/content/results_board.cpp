/*
 * Finds the scene's scoreboard and turns its total and money labels into caption and value pairs,
 * adding the best-score lines when that component sits on the same object. Every number passes
 * through one helper that looks past a count still in progress, so the result doesn't depend on
 * when the board is read.
 */
#include "content/results_board.h"

#include "content/best_score_lines.h"
#include "gameplay/common/number_format.h"
#include "gameplay/run/vx_scoreboard.h"
#include "menus/motion/vx_count_animation.h"
#include "platform/engine/ui.h"

namespace content {

namespace {

// A counting number ends on the number it counts to.
std::string finalText(const engine::Ref<engine::Text>& text) {
    if (!text)
        return "";
    const auto* counter = text->getComponent<menus::VX_CountAnimation>();
    // Mid-count the label holds a passing number, so the target is formatted instead.
    if (counter && !counter->endedAnimation)
        return gameplay::formatF0(counter->originalValue);
    return text->text;
}

}  // namespace

std::vector<BoardLine> readResultsBoard() {
    const auto* board = engine::runtime().findObjectOfType<gameplay::VX_Scoreboard>();
    if (!board)
        return {};
    std::vector<BoardLine> lines = {
        {"Score", finalText(board->totalScore)},
        {"Distance (km)", finalText(board->totalDistance)},
        {"Near misses", finalText(board->totalNearMiss)},
        {"High speed (s)", finalText(board->totalOverspeed)},
        {"Opposite direction (s)", finalText(board->totalOppositeDirection)},
        {"Distance money", finalText(board->totalDistanceMoney)},
        {"Near miss money", finalText(board->totalNearMissMoney)},
        {"High speed money", finalText(board->totalOverspeedMoney)},
        {"Opposite direction money", finalText(board->totalOppositeDirectionMoney)},
        {"Total money", finalText(board->totalMoney)},
    };
    if (const auto* best = board->getComponent<BestScoreLines>()) {
        lines.push_back({"Best score", finalText(best->best)});
        lines.push_back({"Savings", finalText(best->savings)});
        // An unset `newBest` reads as "no", just like an inactive one.
        const bool beaten = best->newBest && best->newBest->activeSelf();
        lines.push_back({"New best", beaten ? "yes" : "no"});
    }
    return lines;
}

}  // namespace content
