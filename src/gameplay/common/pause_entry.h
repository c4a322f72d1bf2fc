#pragma once
// The pause panel as the race controls see it: the on-screen pause button and
// the game controller's start button open it the way the back key does.

#include "platform/engine/component.h"

namespace gameplay {

class PauseEntry : public engine::Component {
  public:
    // 0: the pause entry (pauses, or resumes an already paused run).
    virtual void ResumeGame(int index) = 0;
};

}  // namespace gameplay
