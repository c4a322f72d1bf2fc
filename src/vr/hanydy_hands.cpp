/*
 * Hides the hands object when the behaviour starts, then, outside the scene with build index 0,
 * lets timed routines show it again.
 */
#include "vr/hanydy_hands.h"

#include "saved_state/saved_game.h"

namespace vr {

HanydyHands::HanydyHands() {
    onRoutine("EnableHands", &HanydyHands::EnableHands);
}

void HanydyHands::start() {
    if (hands)
        hands->setActive(false);
    if (engine::runtime().activeScene().buildIndex() == 0)
        return;
    startRoutine(EnableHands(kFlatSeconds));
    // The later routine then finds the hands already shown.
    if (saved_state::SavedGame::current().vrOn())
        startRoutine(EnableHands(kStereoSeconds));
}

engine::Routine HanydyHands::EnableHands(float seconds) {
    co_await engine::wait(seconds);
    // Tested again, since the check in start was made before the wait.
    if (hands)
        hands->setActive(true);
}

}  // namespace vr
