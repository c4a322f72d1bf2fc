#pragma once
// The six programs of the sun shafts, as the scenes hand them to the effect.

#include <memory>

#include "platform/image_effects.h"

namespace effects {
class SunShafts;
}

namespace content {

// Gives the effect its programs (made once, shared by every scene).
void assignSunShaftPrograms(effects::SunShafts& shafts);

}  // namespace content
