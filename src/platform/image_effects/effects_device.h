#pragma once
// What the rendering device offers screen effects: whether it can run them
// at all (render targets and full-screen passes), and whether it can run a
// given shader. A device that cannot run them can be emulated, to see that
// effects step aside on it.

#include <set>
#include <string>

#include "platform/engine/engine.h"
#include "platform/image_effects/effect_material.h"

namespace image_effects {

class EffectsDevice : public engine::Subsystem {
  public:
    // The device of the running engine.
    static EffectsDevice& current();

    bool supportsScreenEffects() const { return screenEffects_; }
    void setScreenEffectsSupported(bool supported) { screenEffects_ = supported; }

    // Builds the shader on the GPU (once) to find out; a shader that fails
    // is reported in one log line, the first time only.
    bool supportsShader(const Shader& shader);

  private:
    bool screenEffects_ = true;
    std::set<std::string> reported_;
};

}  // namespace image_effects
