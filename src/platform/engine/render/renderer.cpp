/*
 * Keeps the lists of enabled rendering components and hands them to the GPU renderer once a frame.
 * The lists work from the start, but drawing, warming up and capturing need attachGpu() first and
 * quietly do nothing, or return an empty image, without it. The lists hold plain pointers and own
 * nothing, so a component has to remove itself before it is destroyed.
 */
#include "platform/engine/render/renderer.h"

#include <algorithm>

#include "platform/engine/host/screen.h"
#include "platform/engine/render/detail/gpu_context.h"
#include "platform/engine/render/detail/gpu_renderer.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/render_error.h"

namespace engine {
namespace {

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    // A second registration is ignored; otherwise the component would be drawn twice. The search
    // is linear, and the order of registration is kept.
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    // Removing something that is not on the list does nothing.
    std::erase(list, &item);
}

}  // namespace

Renderer::Renderer() {
    sceneLoaded_ = Engine::current().sceneLoaded().subscribe([this](Scene&) { warmUp(); });
}

Renderer::~Renderer() {
    // The subscription captures `this`, so it has to end before the object does. The engine must
    // still be reachable here.
    Engine::current().sceneLoaded().unsubscribe(sceneLoaded_);
    detachGpu();
}

void Renderer::frameRender() {
    // Cleared before the GPU check, so a headless frame reports zeros and not old numbers.
    stats_ = {};
    if (!gpu_)
        return;
    // The counter runs on across frames, so the difference is this frame's share: 12 before and 14
    // after means 2.
    const long linked = detail::GlProgram::linkedCount();
    gpu_->renderFrame(*this, stats_);
    stats_.programsLinked = static_cast<int>(detail::GlProgram::linkedCount() - linked);
}

void Renderer::warmUp() {
    if (!gpu_)
        return;
    Engine& engine = Engine::current();
    // Objects kept over loads and templates are included because they can be drawn without another
    // scene load to warm them.
    gpu_->warmUp(*this, {&engine.activeScene(), &engine.persistentObjects(), &engine.templates()});
}

PixelImage Renderer::capture() const {
    if (!gpu_)
        return {};
    return gpu_->capture(Screen::width(), Screen::height());
}

bool Renderer::checkPostShader(const std::string& name, const std::string& fragmentSource,
                               std::string* error) const {
    if (!gpu_) {
        // A plain text search, so a main inside a comment passes as well.
        const bool hasMain = fragmentSource.find("void main") != std::string::npos;
        if (!hasMain && error)
            *error = name + ": no main function";
        return hasMain;
    }
    try {
        gpu_->post().check(name, fragmentSource);
        return true;
    } catch (const RenderError& e) {
        // `error` is written only on failure and may be null. Exceptions other than RenderError
        // pass through to the caller.
        if (error)
            *error = e.what();
        return false;
    }
}

void Renderer::saveScreenshot(const std::filesystem::path& path) const {
    const PixelImage image = capture();
    if (image.empty())
        throw RenderError("screenshot " + path.string() + ": no frame was rendered");
    writePng(image, path);
}

void Renderer::add(Camera& camera) {
    addOnce(cameras_, camera);
}
void Renderer::remove(Camera& camera) {
    removeFrom(cameras_, camera);
}
void Renderer::add(Light& light) {
    addOnce(lights_, light);
}
void Renderer::remove(Light& light) {
    removeFrom(lights_, light);
}
void Renderer::add(MeshRenderer& renderer) {
    addOnce(meshRenderers_, renderer);
}
void Renderer::remove(MeshRenderer& renderer) {
    removeFrom(meshRenderers_, renderer);
}
void Renderer::add(Projector& projector) {
    addOnce(projectors_, projector);
}
void Renderer::remove(Projector& projector) {
    removeFrom(projectors_, projector);
}
void Renderer::add(LensFlare& flare) {
    addOnce(lensFlares_, flare);
}
void Renderer::remove(LensFlare& flare) {
    removeFrom(lensFlares_, flare);
}

void Renderer::add(ParticleSystem& particles) {
    addOnce(particleSystems_, particles);
}
void Renderer::remove(ParticleSystem& particles) {
    removeFrom(particleSystems_, particles);
}

void Renderer::attachGpu() {
    // The old GPU side goes first, so that there are never two. If building the new one throws,
    // the context start is taken back, which keeps the started and ended calls in pairs.
    detachGpu();
    detail::gpuContextStarted();
    try {
        gpu_ = std::make_unique<detail::GpuRenderer>();
    } catch (...) {
        detail::gpuContextEnded();
        throw;
    }
}

void Renderer::detachGpu() {
    if (!gpu_)
        return;
    // GPU objects are released before the context is declared ended, so the GL context must still
    // be current here.
    gpu_.reset();
    detail::gpuContextEnded();
}

Renderer* findRenderer() {
    return Engine::exists() ? Engine::current().findSubsystem<Renderer>() : nullptr;
}

}  // namespace engine
