#pragma once
// An overlay that stays on screen for the whole session: the first one made
// survives every scene load, and any later one (a scene loaded again brings
// its own) removes itself.

#include "platform/engine.h"

namespace effects {

class VX_Watermark : public engine::Behaviour<VX_Watermark> {
  public:
    static VX_Watermark* instance() { return instance_.get(); }

    void awake() override;

  private:
    static inline engine::Ref<VX_Watermark> instance_;
};

}  // namespace effects
