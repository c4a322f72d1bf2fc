#pragma once
// The results board's lines after the run's own: the best score (this run's
// when it beat the stored one, with a "NEW BEST" line) and the player's total
// savings with this run's money in them. Filled when the board animates: the
// board has credited the money by then, and the best is stored after it.

#include "platform/engine.h"
#include "platform/engine/ui.h"

namespace content {

class BestScoreLines : public engine::Behaviour<BestScoreLines> {
  public:
    engine::Ref<engine::Text> best;
    engine::Ref<engine::Text> savings;
    engine::Ref<engine::SceneObject> newBest;  // shown only when the best was beaten

    BestScoreLines();
    void awake() override;

    // Message "Animate".
    void Animate();
};

}  // namespace content
