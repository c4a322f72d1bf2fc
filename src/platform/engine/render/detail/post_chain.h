#pragma once
// Internal to the renderer: the images a camera renders into when it cannot
// draw straight to the screen (post effects, a depth texture, a lowered render
// scale), the pool of temporary images its effects use, and the full-screen
// passes between them.

#include "platform/engine/detail/internal_only.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/post_effect.h"

namespace engine::detail {

class PostChain {
  public:
    PostChain();
    ~PostChain();
    PostChain(const PostChain&) = delete;

    // The camera's image with a depth buffer, bound for drawing.
    RenderTarget beginCamera(int width, int height, bool keepDepth);
    RenderTarget temporary(int width, int height);
    void release(const RenderTarget& image);
    // Binds an image for drawing into all of it.
    void drawInto(const RenderTarget& destination);
    void blit(const RenderTarget& source, const RenderTarget& destination, const PostPass& pass);
    void copy(const RenderTarget& source, const RenderTarget& destination);
    // Builds the program of a pass once to see that it builds; throws
    // RenderError when it does not. A program is kept only from the first
    // pass that draws with it: an effect checks passes it may never run, and
    // each linked program holds about a megabyte in a software driver.
    void check(const std::string& name, const std::string& fragmentSource);
    RenderTarget depth() const { return depth_; }
    // Draws `source` into a rectangle of the screen (scaled, filtered).
    void present(const RenderTarget& source, int x, int y, int width, int height);
    // A rectangle of the screen as a target an effect's last pass draws into
    // (never a source).
    RenderTarget window(int x, int y, int width, int height);
    // Every temporary image goes back to the pool.
    void endCamera();

  private:
    struct Slot {
        unsigned framebuffer = 0;
        unsigned colour = 0;
        unsigned depth = 0;
        int width = 0;
        int height = 0;
        bool inUse = false;
    };
    RenderTarget acquire(int width, int height, bool withDepth);
    unsigned textureOf(const RenderTarget& target) const;
    void drawCopy(const RenderTarget& source, const RenderTarget& destination);
    // Unit 0 reads `source` unfiltered when it meets `destination` texel for
    // texel, else as its texture says (filtered).
    void sampleSourceFor(const RenderTarget& source, const RenderTarget& destination, bool atPixel);
    GlProgram& programFor(const std::string& name, const std::string& fragmentSource);

    std::vector<Slot> pool_;
    std::unordered_map<std::string, std::unique_ptr<GlProgram>> programs_;
    std::unordered_set<std::string> checked_;  // sources that built, not kept
    GlProgram copy_;
    unsigned emptyVertexArray_ = 0;
    unsigned unfiltered_ = 0;  // a sampler object
    RenderTarget depth_;
    int windowX_ = 0, windowY_ = 0;
};

}  // namespace engine::detail
