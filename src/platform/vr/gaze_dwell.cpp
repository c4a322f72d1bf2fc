#include "platform/vr/gaze_dwell.h"

#include <algorithm>

namespace vr {

bool GazeDwell::update(const void* target, float seconds) {
    if (target != target_) {
        target_ = target;
        restart();
    }
    if (!target_ || clicked_)
        return false;
    rested_ += seconds;
    // A whisker of tolerance: frame times summed in floats fall just short.
    if (rested_ + 1e-4f < dwellSeconds)
        return false;
    clicked_ = true;
    return true;
}

float GazeDwell::progress() const {
    if (!target_)
        return 0.0f;
    return clicked_ ? 1.0f : std::clamp(rested_ / dwellSeconds, 0.0f, 1.0f);
}

}  // namespace vr
