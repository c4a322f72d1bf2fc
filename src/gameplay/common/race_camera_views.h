#pragma once
// The race camera's views as the controls see them: the camera button and key
// move the scene's race camera to its next view.

#include "platform/engine/component.h"

namespace gameplay {

class RaceCameraViews : public engine::Component {
  public:
    virtual void ChangeCamera() = 0;
};

}  // namespace gameplay
