#pragma once
// The fixture of the offscreen rendering tests: frames through SDL's
// offscreen driver (EGL on Mesa's software renderer), read back from the PNG
// files the runner saves, and helpers to build and probe a small scene.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/render.h"
#include "png_file.h"
#include "support/engine_fixture.h"

namespace render_test {

using engine::Vec3;
using glm::vec4;

class OffscreenRender : public testing_support::EngineFixture {
  protected:
    OffscreenRender() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); }

    // Renders `frames` frames offscreen and returns the last one.
    engine::PixelImage render(int frames = 2) {
        engine::WindowedRunner::Options options;
        options.window.offscreen = true;
        options.frames = frames;
        options.screenshot = temp / "frame.png";
        exitCode = engine::WindowedRunner(engine, options).run();
        return render_test::readPng(options.screenshot);
    }

    // Where a world point lands in the image (from the top left).
    static glm::ivec2 pixelOf(const Vec3& world) {
        const Vec3 s = engine::Camera::main()->worldToScreenPoint(world);
        return {static_cast<int>(s.x), engine::Screen::height() - 1 - static_cast<int>(s.y)};
    }

    engine::Camera& camera(Vec3 position, Vec3 target) {
        auto& object = make("Camera");
        object.transform().setPosition(position);
        object.transform().lookAt(target);
        auto& c = object.addComponent<engine::Camera>();
        c.setClearFlags(engine::CameraClear::SolidColour);
        c.setBackgroundColour({0.0f, 0.0f, 0.0f, 1.0f});
        return c;
    }

    engine::SceneObject& meshObject(std::shared_ptr<engine::Mesh> mesh,
                                    std::shared_ptr<engine::Material> material, Vec3 position) {
        auto& object = make("Mesh");
        object.transform().setPosition(position);
        object.addComponent<engine::MeshFilter>().setMesh(std::move(mesh));
        object.addComponent<engine::MeshRenderer>().setSharedMaterial(std::move(material));
        return object;
    }

    // The effect tests' picture: a lit red plane turned away from a camera
    // that clears to blue, its edges slanting across the pixels.
    engine::Camera& tiltedPlaneOnBlue() {
        auto& cam = camera({0.0f, 0.0f, -5.0f}, Vec3(0.0f));
        cam.setBackgroundColour({0.2f, 0.4f, 0.6f, 1.0f});
        meshObject(engine::makePlane({2.0f, 2.0f}),
                   std::make_shared<engine::Material>(engine::ShaderKind::Lit,
                                                      vec4(0.7f, 0.2f, 0.1f, 1.0f)),
                   Vec3(0.0f))
            .transform()
            .setEulerAngles({-70.0f, 20.0f, 0.0f});
        return cam;
    }

    const engine::RenderStats& stats() { return engine.subsystem<engine::Renderer>().stats(); }

    int exitCode = -1;
};

inline int countNear(const engine::PixelImage& image, glm::ivec2 min, glm::ivec2 max, vec4 colour,
                     float tolerance) {
    int n = 0;
    for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x) {
            const vec4 d = glm::abs(image.pixel(x, y) - colour);
            n += d.r < tolerance && d.g < tolerance && d.b < tolerance;
        }
    }
    return n;
}

inline std::string rgb(vec4 c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

inline bool near(vec4 pixel, vec4 colour, float tolerance) {
    const vec4 d = glm::abs(pixel - colour);
    return d.r < tolerance && d.g < tolerance && d.b < tolerance;
}

}  // namespace render_test
