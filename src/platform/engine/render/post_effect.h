#pragma once
// The post-effect chain of a camera: every enabled PostEffect component on the
// camera's object, in component order, turns the frame so far into the next
// one through full-screen passes. Effects derive from
// Behaviour<TheirType, PostEffect> and write their passes as GLSL 330
// fragment shaders without a #version line (the renderer puts its preamble in
// front): `in vec2 vUv; out vec4 fragColour;` and a sampler2D `_MainTex`
// bound to the pass's source image.

#include <map>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace engine {

namespace detail {
class PostChain;
}

// An image in GPU memory, valid during the effect's renderImage.
struct RenderTarget {
    int width = 0;
    int height = 0;
    unsigned id = 0;  // the pool slot; 0 is no target
};

// One full-screen pass: a fragment shader and its inputs.
struct PostPass {
    std::string name;  // names the pass in error messages
    std::string fragmentSource;
    std::map<std::string, float> floats;
    std::map<std::string, Vec4> vectors;
    // Extra images by sampler name (besides _MainTex).
    std::map<std::string, RenderTarget> images;
};

class PostContext {
  public:
    explicit PostContext(detail::PostChain& chain) : chain_(chain) {}

    // A scratch image for this frame (returned to the pool afterwards).
    RenderTarget temporary(int width, int height);
    // Draws `pass` over all of `destination` with `source` as _MainTex.
    // A pass whose shader does not compile throws RenderError naming it.
    void blit(const RenderTarget& source, const RenderTarget& destination, const PostPass& pass);
    // Copies an image (scaling when the sizes differ).
    void copy(const RenderTarget& source, const RenderTarget& destination);
    // The camera's depth as an image (set Camera::setDepthTexture); an empty
    // target when the camera keeps none.
    RenderTarget depth() const;

  private:
    detail::PostChain& chain_;
};

class PostEffect : public Component {
  public:
    // Write the processed `source` into `destination` (same size as source).
    virtual void renderImage(PostContext& context, const RenderTarget& source,
                             const RenderTarget& destination) = 0;
};

}  // namespace engine
