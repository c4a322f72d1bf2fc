/*
 * Holds the images a camera's post effects work on and runs the full-screen passes between them. A
 * camera's frame starts with beginCamera, which takes a colour and depth image from a pool;
 * effects then take, draw and release images through PostContext, which forwards to the chain;
 * present draws the result into the window, and endCamera frees every slot for the next camera.
 * Slots live until the chain is destroyed, so the pool grows only when no free one fits. An image
 * is known by its id alone, which each entry point decodes and checks.
 */
#include "platform/engine/render/detail/post_chain.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/render/detail/shader_sources.h"
#include "platform/engine/render/render_error.h"

namespace engine {

RenderTarget PostContext::temporary(int width, int height) {
    return chain_.temporary(width, height);
}

void PostContext::blit(const RenderTarget& source, const RenderTarget& destination,
                       const PostPass& pass) {
    chain_.blit(source, destination, pass);
}

void PostContext::copy(const RenderTarget& source, const RenderTarget& destination) {
    chain_.copy(source, destination);
}

void PostContext::release(const RenderTarget& image) {
    chain_.release(image);
}

RenderTarget PostContext::depth() const {
    return chain_.depth();
}

void PostContext::clearToSky(const RenderTarget& image) {
    // Binds the image and its viewport before the painter runs; a depth image or an unknown id
    // throws here, before any sky is drawn.
    chain_.drawInto(image);
    sky_(image);
}

}  // namespace engine

namespace engine::detail {
namespace {

// Target ids: pool slot + 1; the depth image of a slot has this bit set too.
constexpr unsigned kDepthBit = 0x80000000u;
// The screen's rectangle, a target only.
constexpr unsigned kWindowId = kDepthBit - 1;

void setTextureFiltering(GLenum filter) {
    // Acts on the texture bound at the time. The default minifying filter expects mipmaps, which
    // these single-level images lack, so it has to be replaced. Clamping stops a filtered read at
    // one edge from mixing in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void applyBlend(PostBlend blend) {
    switch (blend) {
        case PostBlend::Replace:
            glDisable(GL_BLEND);
            return;
        case PostBlend::Add:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            return;
        case PostBlend::Screen:
            glEnable(GL_BLEND);
            // Gives source + target x (1 - source): 0.5 over 0.5 makes 0.75, where Add would reach
            // 1.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
            return;
    }
}

// One triangle over the whole target: the full-screen vertex stage makes its
// corners from the vertex number, so the bound vertex array is an empty one.
void drawFullScreenTriangle(unsigned emptyVertexArray, PostBlend blend = PostBlend::Replace) {
    // With the depth test off GL writes no depth either, so a pass into the camera's target leaves
    // its depth image intact.
    glDisable(GL_DEPTH_TEST);
    applyBlend(blend);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace

PostChain::PostChain() : copy_("post/copy", kFullScreenVertex, kCopyFragment) {
    glGenVertexArrays(1, &emptyVertexArray_);
    // A sampler bound to a texture unit overrides the texture's own filtering, so one image can be
    // read filtered in one pass and unfiltered in the next without changing its parameters.
    glGenSamplers(1, &unfiltered_);
    glSamplerParameteri(unfiltered_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(unfiltered_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(unfiltered_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(unfiltered_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

PostChain::~PostChain() {
    for (const Slot& s : pool_) {
        glDeleteFramebuffers(1, &s.framebuffer);
        glDeleteTextures(1, &s.colour);
        if (s.depth)
            glDeleteTextures(1, &s.depth);
    }
    glDeleteSamplers(1, &unfiltered_);
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

RenderTarget PostChain::acquire(int width, int height, bool withDepth) {
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        Slot& s = pool_[i];
        // Size and the presence of depth must match exactly. A reused image still holds what was
        // last drawn into it, so whoever takes it must fill it before reading.
        if (!s.inUse && s.width == width && s.height == height && (s.depth != 0) == withDepth) {
            s.inUse = true;
            return {width, height, static_cast<unsigned>(i + 1)};
        }
    }
    Slot s;
    s.width = width;
    s.height = height;
    s.inUse = true;
    glGenTextures(1, &s.colour);
    glBindTexture(GL_TEXTURE_2D, s.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setTextureFiltering(GL_LINEAR);
    glGenFramebuffers(1, &s.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.colour, 0);
    if (withDepth) {
        glGenTextures(1, &s.depth);
        glBindTexture(GL_TEXTURE_2D, s.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        setTextureFiltering(GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.depth, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw RenderError("render target " + std::to_string(width) + "x" + std::to_string(height) +
                          " is not supported by the GL driver");
    }
    // Ids are positions in the pool, so they survive the vector growing. Erasing or reordering
    // slots would make ids already handed out point at other images.
    pool_.push_back(s);
    return {width, height, static_cast<unsigned>(pool_.size())};
}

RenderTarget PostChain::beginCamera(int width, int height, bool keepDepth) {
    // The target has a depth buffer in either case; keepDepth only decides whether effects can get
    // at it through depth(). The third slot has id 3, and its depth image 0x80000003.
    const RenderTarget target = acquire(width, height, true);
    depth_ = keepDepth ? RenderTarget{width, height, target.id | kDepthBit} : RenderTarget{};
    drawInto(target);
    return target;
}

RenderTarget PostChain::temporary(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw RenderError("post effect asked for an empty temporary image");
    }
    return acquire(width, height, false);
}

void PostChain::release(const RenderTarget& image) {
    const unsigned index = (image.id & ~kDepthBit) - 1;
    // A depth image cannot be released by itself, since it shares the slot of its colour image.
    // The window's id fails the range check. After release the slot may be handed out again at
    // once, so the holder must stop using it.
    if (image.id == 0 || (image.id & kDepthBit) || index >= pool_.size())
        throw RenderError("post effect released an unknown image");
    pool_[index].inUse = false;
}

unsigned PostChain::textureOf(const RenderTarget& target) const {
    // For id 0 the subtraction wraps round to the largest unsigned value, so the index must not be
    // used before the checks below.
    const unsigned index = (target.id & ~kDepthBit) - 1;
    if (target.id == 0 || target.id == kWindowId || index >= pool_.size())
        throw RenderError("post effect used an unknown image");
    return (target.id & kDepthBit) ? pool_[index].depth : pool_[index].colour;
}

RenderTarget PostChain::window(int x, int y, int width, int height) {
    // The position is kept in the chain, not in the returned target, so only the latest window
    // rectangle can be drawn into.
    windowX_ = x;
    windowY_ = y;
    return {width, height, kWindowId};
}

void PostChain::drawInto(const RenderTarget& destination) {
    if (destination.id == kWindowId) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(windowX_, windowY_, destination.width, destination.height);
        return;
    }
    // The depth bit is not masked off here as it is in textureOf: a depth image can be read but is
    // refused as a destination.
    const unsigned index = destination.id - 1;
    if (destination.id == 0 || (destination.id & kDepthBit) || index >= pool_.size()) {
        throw RenderError("post effect drew into an unknown image");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, pool_[index].framebuffer);
    glViewport(0, 0, destination.width, destination.height);
}

GlProgram& PostChain::programFor(const std::string& name, const std::string& fragmentSource) {
    // Keyed by the source text, so passes with equal text share one program, and the name of the
    // first one to build it is the one it carries. The lookup inserts an empty entry, filled
    // below.
    auto& program = programs_[fragmentSource];
    if (!program) {
        try {
            program =
                std::make_unique<GlProgram>("post/" + name, kFullScreenVertex, fragmentSource);
        } catch (...) {
            // Takes the empty entry out again. Left in, it would make check() accept this shader
            // as already built.
            programs_.erase(fragmentSource);
            throw;
        }
    }
    return *program;
}

void PostChain::check(const std::string& name, const std::string& fragmentSource) {
    if (programs_.contains(fragmentSource) || checked_.contains(fragmentSource))
        return;
    // A temporary, built only to see whether it throws and destroyed at once. The source is
    // remembered only on success, and the first blit still builds the program that is kept.
    GlProgram("post/" + name, kFullScreenVertex, fragmentSource);
    checked_.insert(fragmentSource);
}

void PostChain::blit(const RenderTarget& source, const RenderTarget& destination,
                     const PostPass& pass) {
    // Comes before the target is bound, so a shader that fails to build leaves the current
    // framebuffer alone.
    GlProgram& program = programFor(pass.name, pass.fragmentSource);
    drawInto(destination);
    program.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureOf(source));
    sampleSourceFor(source, destination, pass.sourceAtPixel);
    glUniform1i(program.uniform("_MainTex"), 0);
    // For a 1920x1080 source this is about (0.00052, 0.00093, 1920, 1080): the step to the next
    // texel, then the size.
    glUniform4f(program.uniform("_MainTex_TexelSize"), 1.0f / source.width, 1.0f / source.height,
                static_cast<float>(source.width), static_cast<float>(source.height));
    // Unit 0 holds the source, so extra images start at 1. The sampler override is set on unit 0
    // only; these are read with their textures' own filtering.
    int unit = 1;
    for (const auto& [name, image] : pass.images) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textureOf(image));
        glUniform1i(program.uniform(name), unit++);
    }
    for (const auto& [name, value] : pass.floats)
        glUniform1f(program.uniform(name), value);
    for (const auto& [name, value] : pass.vectors)
        glUniform4fv(program.uniform(name), 1, glm::value_ptr(value));
    drawFullScreenTriangle(emptyVertexArray_, pass.blend);
    glActiveTexture(GL_TEXTURE0);
    // The sampler binding outlasts the pass and would override the filtering of whatever texture
    // is next read from unit 0.
    glBindSampler(0, 0);
}

void PostChain::copy(const RenderTarget& source, const RenderTarget& destination) {
    drawInto(destination);
    // Colour of the same size: a copy of the memory, not a pass that samples
    // every pixel (which costs the software rasteriser as much as an effect).
    if ((source.id & kDepthBit) == 0 && destination.id != kWindowId &&
        source.width == destination.width && source.height == destination.height) {
        textureOf(source);  // throws for an unknown image
        // drawInto bound the destination for both reading and drawing. Only the read side moves to
        // the source here.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, pool_[source.id - 1].framebuffer);
        // The scissor rectangle also limits framebuffer blits, so one left on would crop the copy.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, source.width, source.height, 0, 0, source.width, source.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Puts the read binding back on the destination as well, so both sides agree again.
        drawInto(destination);
        return;
    }
    drawCopy(source, destination);
}

void PostChain::present(const RenderTarget& source, int x, int y, int width, int height) {
    const RenderTarget destination = window(x, y, width, height);
    drawInto(destination);
    drawCopy(source, destination);
}

void PostChain::drawCopy(const RenderTarget& source, const RenderTarget& destination) {
    copy_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureOf(source));
    sampleSourceFor(source, destination, true);
    glUniform1i(copy_.uniform("_MainTex"), 0);
    drawFullScreenTriangle(emptyVertexArray_);
    glBindSampler(0, 0);
}

void PostChain::sampleSourceFor(const RenderTarget& source, const RenderTarget& destination,
                                bool atPixel) {
    const bool texelForTexel =
        source.width == destination.width && source.height == destination.height;
    // At equal sizes each pixel centre falls on a texel centre, so the nearest texel is the exact
    // value. From 1920x1080 to 960x540 it would skip texels, so the texture's own linear filter is
    // used instead.
    glBindSampler(0, atPixel && texelForTexel ? unfiltered_ : 0);
}

void PostChain::endCamera() {
    // Nothing is deleted, but every id handed out since beginCamera is now free for reuse, so the
    // frame must be presented before this.
    for (Slot& s : pool_)
        s.inUse = false;
    depth_ = {};
}

}  // namespace engine::detail
