#include "platform/engine/render/detail/gpu_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/host/screen.h"
#include "platform/engine/overlay.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/detail/forward_variants.h"
#include "platform/engine/render/quality_settings.h"
#include "platform/engine/scene_object.h"

namespace engine::detail {
namespace {

bool coversScreen(const Camera& camera) {
    const ViewportRect r = camera.viewport();
    const bool clears =
        camera.clearFlags() == CameraClear::Sky || camera.clearFlags() == CameraClear::SolidColour;
    return clears && r.x <= 0.0f && r.y <= 0.0f && r.width >= 1.0f && r.height >= 1.0f;
}

std::vector<PostEffect*> enabledEffects(const Camera& camera) {
    std::vector<PostEffect*> effects;
    for (PostEffect* effect : camera.sceneObject().getComponents<PostEffect>()) {
        if (effect->isActiveAndEnabled())
            effects.push_back(effect);
    }
    return effects;
}

// A camera with screen effects, a depth image, a lower resolution or the
// world UI in its picture draws into an image of its own.
bool drawsOffscreen(const Camera& camera, const std::vector<PostEffect*>& effects) {
    return !effects.empty() || camera.depthTexture() || QualitySettings::renderScale() < 1.0f ||
           camera.drawsWorldUi();
}

std::vector<Camera*> inDepthOrder(std::vector<Camera*> cameras) {
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

}  // namespace

GpuRenderer::GpuRenderer() {
    // The window's buffers are fresh memory. A software driver's raster
    // threads, all touching it at once for the first time, take tens of
    // milliseconds over it; cleared and sent off now, that happens while the
    // first frame's programs are built (the first frame covers every pixel).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFlush();
}

void GpuRenderer::renderFrame(const Renderer& scene, RenderStats& stats) {
    const int width = Screen::width(), height = Screen::height();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const std::vector<Camera*> cameras = inDepthOrder(scene.cameras());
    // Black behind the cameras, unless the first one covers the screen anyway.
    const bool covered = !cameras.empty() && coversScreen(*cameras.front());
    if (!covered) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const RenderSettings& settings = RenderSettings::active();
    forward_.beginFrame();
    for (const Camera* camera : cameras)
        renderCamera(*camera, scene, settings, stats);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The cameras' last passes go to the rasteriser now, so that it draws
    // them while the overlay is laid out.
    glFlush();
    if (Overlay* overlay = Engine::current().findSubsystem<Overlay>()) {
        overlay_.draw(overlay->collect({static_cast<float>(width), static_cast<float>(height)}),
                      width, height);
    }
}

void GpuRenderer::renderCamera(const Camera& camera, const Renderer& scene,
                               const RenderSettings& settings, RenderStats& stats, bool warmingUp) {
    const ViewportRect rect = camera.viewport();
    const int x = static_cast<int>(std::lround(rect.x * Screen::width()));
    const int y = static_cast<int>(std::lround(rect.y * Screen::height()));
    const int w = camera.pixelWidth(), h = camera.pixelHeight();

    std::vector<PostEffect*> effects = enabledEffects(camera);
    const float scale = QualitySettings::renderScale();
    const bool offscreen = drawsOffscreen(camera, effects);

    CameraView view;
    RenderTarget image;
    if (offscreen) {
        const int tw = std::max(1, static_cast<int>(std::lround(w * scale)));
        const int th = std::max(1, static_cast<int>(std::lround(h * scale)));
        image = post_.beginCamera(tw, th, camera.depthTexture());
        view = CameraView::of(camera, tw, th);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        view = CameraView::of(camera, w, h);
    }

    glDepthMask(GL_TRUE);
    switch (camera.clearFlags()) {
        case CameraClear::Sky:
            // The sky follows the opaque surfaces, where none was drawn.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::SolidColour: {
            const Vec4 c = camera.backgroundColour();
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }

    forward_.drawOpaque(view, scene, settings, stats);
    if (camera.clearFlags() == CameraClear::Sky)
        sky_.draw(view, settings, SkyPass::Coverage::BehindScene);
    forward_.drawBlended(view, settings, stats);
    const glm::ivec2 origin = offscreen ? glm::ivec2(0) : glm::ivec2(x, y);
    projectors_.draw(view, origin, scene, forward_.visible(), stats);
    if (offscreen)
        glDisable(GL_SCISSOR_TEST);  // the projectors clip by scissor
    particles_.draw(view, scene, stats);
    sprites_.drawGlows(view, scene, stats);
    sprites_.drawFlares(view, origin, scene, stats);

    if (offscreen && camera.drawsWorldUi()) {
        if (Overlay* overlay = Engine::current().findSubsystem<Overlay>()) {
            const glm::vec2 pixels(static_cast<float>(image.width),
                                   static_cast<float>(image.height));
            overlay_.draw(overlay->collectSeenBy(camera, pixels), image.width, image.height);
        }
    }
    if (offscreen) {
        PostContext context(post_, [&](const RenderTarget&) {
            sky_.draw(view, settings, SkyPass::Coverage::Everywhere);
        });
        // The warm-up runs idle effects too, so they meet the compiler now.
        if (!warmingUp)
            std::erase_if(effects, [](const PostEffect* e) { return e->idleThisFrame(); });
        bool presented = false;
        for (PostEffect* effect : effects) {
            if (effect == effects.back() && !effect->prefersInPlace() &&
                effect->drawsIntoWindow()) {
                effect->renderImage(context, image, post_.window(x, y, w, h));
                presented = true;
                break;
            }
            const RenderTarget next = post_.temporary(image.width, image.height);
            if (effect->prefersInPlace()) {
                effect->renderInPlace(context, image, next);
                post_.release(next);
            } else {
                effect->renderImage(context, image, next);
                image = next;
            }
        }
        if (!presented)
            post_.present(image, x, y, w, h);
        post_.endCamera();
    }
    glDisable(GL_SCISSOR_TEST);
}

void GpuRenderer::warmUp(const Renderer& scene, const std::vector<const Scene*>& scenes) {
    const RenderSettings& settings = RenderSettings::active();
    const std::vector<LikelyDraw> draws =
        likelyDraws(scenes, settings, QualitySettings::pixelLightCount());
    // The driver builds a program for each kind of image it draws into.
    bool window = false, image = false;
    for (const Camera* camera : scene.cameras())
        (drawsOffscreen(*camera, enabledEffects(*camera)) ? image : window) = true;
    if (window) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        forward_.warmUp(draws, settings);
    }
    if (image) {
        post_.beginCamera(1, 1, false);
        forward_.warmUp(draws, settings);
        post_.endCamera();
    }
    particles_.warmUp(scene);
    // Then the cameras' pictures as the scene stands, which nobody sees (the
    // next frame draws over them): the sky, the other passes and the screen
    // effects meet the compiler now too.
    RenderStats unseen;
    forward_.beginFrame();
    for (const Camera* camera : inDepthOrder(scene.cameras())) {
        renderCamera(*camera, scene, settings, unseen, true);
        // Without its idle effects another effect's pass ends in the window,
        // which the driver builds anew for the window's image format.
        const std::vector<PostEffect*> effects = enabledEffects(*camera);
        if (std::any_of(effects.begin(), effects.end(),
                        [](const PostEffect* e) { return e->idleThisFrame(); }))
            renderCamera(*camera, scene, settings, unseen);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

PixelImage GpuRenderer::capture(int width, int height) const {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int r = 0; r < height; ++r) {
        std::copy_n(bottomUp.data() + (height - 1 - r) * row, row, image.rgba.data() + r * row);
    }
    // The window's alpha is not part of the picture.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace engine::detail
