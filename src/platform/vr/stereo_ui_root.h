#pragma once
// The root of a stereo UI: a world canvas kept in front of a stereo rig at a
// reading distance, facing it, following the rig (the car it rides in) but
// not the head, so that the player looks around it. Its canvas units are
// reference pixels of the flat screen, so flat layouts carry over.

#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ui/canvas.h"

namespace vr {

class StereoRig;

class StereoUiRoot final : public engine::Behaviour<StereoUiRoot> {
  public:
    engine::Ref<StereoRig> rig;
    float distance = 2.2f;
    // Metres above (+) or below (-) the eyes.
    float height = 0.0f;
    // Metres across for the canvas's width.
    float width = 2.4f;

    void awake() override;
    void lateUpdate() override;

    engine::Canvas& canvas() const { return *canvas_; }
    // Puts the canvas in front of the rig now.
    void place();

  private:
    engine::Ref<engine::Canvas> canvas_;
};

// A stereo UI root at the root of the scene being built or played, its
// world canvas `referenceSize` units large, in front of `rig`.
StereoUiRoot& createStereoUiRoot(std::string name, StereoRig* rig,
                                 glm::vec2 referenceSize = {1280.0f, 720.0f});

}  // namespace vr
