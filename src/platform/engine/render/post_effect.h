#pragma once
// The post-effect chain of a camera: every enabled PostEffect component on the
// camera's object, in component order, turns the frame so far into the next
// one through full-screen passes. Effects derive from
// Behaviour<TheirType, PostEffect> and write their passes as GLSL 330
// fragment shaders without a #version line (the renderer puts its preamble in
// front): `in vec2 vUv; out vec4 fragColour;` and a sampler2D `_MainTex`
// bound to the pass's source image.

#include <functional>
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

// How a pass meets what its target holds: replace it, add to it, or screen
// over it (1 - (1 - a)(1 - b): brightens without going past white).
enum class PostBlend { Replace, Add, Screen };

// One full-screen pass: a fragment shader and its inputs.
struct PostPass {
    std::string name;  // names the pass in error messages
    std::string fragmentSource;
    std::map<std::string, float> floats;
    std::map<std::string, Vec4> vectors;
    // Extra images by sampler name (besides _MainTex).
    std::map<std::string, RenderTarget> images;
    PostBlend blend = PostBlend::Replace;
    // The shader reads _MainTex only at its own pixel (at vUv). Where source
    // and destination are the same size the chain then reads it unfiltered:
    // the same values, one texel fetched instead of four, which a software
    // rasteriser feels in every full-size pass.
    bool sourceAtPixel = false;
};

class PostContext {
  public:
    using SkyPainter = std::function<void(const RenderTarget&)>;
    PostContext(detail::PostChain& chain, SkyPainter sky) : chain_(chain), sky_(std::move(sky)) {}

    // A scratch image for this frame (returned to the pool afterwards).
    RenderTarget temporary(int width, int height);
    // Gives a scratch image back before the frame ends, for another pass to use.
    void release(const RenderTarget& image);
    // Draws `pass` over all of `destination` with `source` as _MainTex.
    // A pass whose shader does not compile throws RenderError naming it.
    void blit(const RenderTarget& source, const RenderTarget& destination, const PostPass& pass);
    // Copies an image (scaling when the sizes differ).
    void copy(const RenderTarget& source, const RenderTarget& destination);
    // The camera's depth as an image (set Camera::setDepthTexture); an empty
    // target when the camera keeps none.
    RenderTarget depth() const;
    // Fills an image with the sky of the scene as this camera sees it.
    void clearToSky(const RenderTarget& image);

  private:
    detail::PostChain& chain_;
    SkyPainter sky_;
};

class PostEffect : public Component {
  public:
    // Write the processed `source` into `destination` (same size as source).
    virtual void renderImage(PostContext& context, const RenderTarget& source,
                             const RenderTarget& destination) = 0;

    // An effect that works on the frame in place says so; the chain then
    // calls renderInPlace with a scratch image of the frame's size instead.
    virtual bool prefersInPlace() const { return false; }
    virtual void renderInPlace(PostContext& context, const RenderTarget& frame,
                               const RenderTarget& scratch) {
        renderImage(context, frame, scratch);
        context.copy(scratch, frame);
    }

    // True when the effect would pass this frame on unchanged (e.g. a blur
    // below its speed): the chain then skips it, with no pass and no copy.
    virtual bool idleThisFrame() const { return false; }
    // An effect whose renderImage fills all of `destination` without reading
    // it opts in here. As the chain's last, it then draws straight into the
    // camera's place in the window (a size that may differ from the
    // source's), which saves copying the frame there.
    virtual bool drawsIntoWindow() const { return false; }
};

}  // namespace engine
