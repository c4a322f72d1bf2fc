#pragma once
// The endless road as the cars' driving rules see it. The scene's road pool
// plays this role; the rules look for it when a car is created, and a scene
// without one (the menu) has no road-dependent rules.

#include "platform/engine/component.h"

namespace gameplay {

class HighwayRoad : public engine::Component {
  public:
    // Half the width of the drivable road: its edges are at x = ±roadWidth().
    virtual float roadWidth() const = 0;
};

}  // namespace gameplay
