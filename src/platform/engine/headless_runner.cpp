/*
 * Runs engine frames of one fixed length until the count is reached or quit is requested.
 */
#include "platform/engine/headless_runner.h"

#include <cmath>

namespace engine {

void HeadlessRunner::step(int frames) {
    for (int i = 0; i < frames && !engine_.quitRequested(); ++i)
        engine_.frame(frameSeconds_);
}

void HeadlessRunner::run(float seconds) {
    // The subtraction absorbs rounding: a quotient of 60.00001 gives 60 frames, not 61, while 60.5
    // still gives 61.
    step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f)));
}

}  // namespace engine
