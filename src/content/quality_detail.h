#pragma once
// What the graphics quality level changes in a highway besides the engine's
// own per-pixel lights and render scale: below the medium level the sun
// shafts are off and the camera sees less far (the fog hides the cut).

#include "platform/engine.h"

namespace content {

class QualityDetail : public engine::Behaviour<QualityDetail> {
  public:
    static constexpr int kMediumLevel = 3;
    static constexpr float kShortSight = 450.0f;

    // Set by the scene: whether its look has shafts, and the full far plane.
    bool sceneHasShafts = false;
    float farPlane = 900.0f;

    void update() override;

  private:
    int appliedLevel_ = -1;
};

}  // namespace content
