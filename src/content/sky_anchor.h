#pragma once
// Keeps a sky object (the sun or moon disc, and the point the sun shafts
// radiate from) far away along its light's direction from the main camera,
// so it stays put in the sky however far the car drives.

#include "platform/engine.h"

namespace content {

class SkyAnchor : public engine::Behaviour<SkyAnchor> {
  public:
    float distance = 800.0f;

    void lateUpdate() override;
};

}  // namespace content
