/*
 * Fills the results board's best-score and savings texts and switches the new-best line, all from
 * one reading of the saved game taken when the "Animate" message arrives.
 */
#include "content/best_score_lines.h"

#include <algorithm>
#include <string>

#include "gameplay/run/vx_player_handler.h"
#include "saved_state/saved_game.h"
#include "saved_state/stored_counts.h"

namespace content {

BestScoreLines::BestScoreLines() {
    onMessage("Animate", &BestScoreLines::Animate);
}

void BestScoreLines::awake() {
    if (newBest)
        newBest->setActive(false);
}

void BestScoreLines::Animate() {
    const auto* scoring = engine::runtime().findObjectOfType<gameplay::VX_PlayerHandler>();
    if (!scoring)
        return;
    const saved_state::SavedGame saved = saved_state::SavedGame::current();
    const int stored = saved.bestScore();
    const int run = saved_state::clampedWhole(scoring->score);
    if (best)
        best->text = std::to_string(std::max(stored, run));
    if (savings)
        savings->text = std::to_string(saved.currency());
    // Strictly greater, so a run of 500 against a stored 500 leaves the line hidden.
    if (newBest)
        newBest->setActive(run > stored);
}

}  // namespace content
