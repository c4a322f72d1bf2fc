// One frame of a highway-sized scene on Mesa's software renderer, offscreen at
// 1280x720: 150 meshes (~30k triangles), 4 point lights, fog. Our renderer
// against a bare loop that draws the same vertex buffers with one shader.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>

#include "platform/engine/render.h"
#include "platform/engine/render/gl_program.h"
#include "platform/engine/render/gpu_resources.h"

namespace {

using engine::Vec3;
using glm::vec4;

constexpr int kMeshes = 150;
// Even materials land on planes and odd ones on cylinders, because i % 6 and i % 2 agree in
// parity; each serves 25 meshes.
constexpr int kMaterials = 6;

// Lambert with four point lights and exponential-squared fog: what the
// engine's lit shader does for this scene, with nothing chosen per draw.
const char* const kBareVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uViewProjection * world;
}
)";
const char* const kBareFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
out vec4 fragColour;
uniform vec4 uColour;
uniform vec3 uCamera;
uniform vec4 uLightPosition[4];
uniform vec4 uLightColour[4];
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = vec3(0.3);
    for (int i = 0; i < 4; ++i) {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float d2 = dot(d, d);
        float fade = clamp(1.0 - d2 * uLightColour[i].w, 0.0, 1.0);
        light += uLightColour[i].rgb * fade * fade * max(dot(n, d * inversesqrt(d2)), 0.0);
    }
    float f = 0.01 * length(uCamera - vWorld);
    fragColour = vec4(mix(vec3(0.6, 0.68, 0.75), uColour.rgb * light, exp(-f * f)), 1.0);
}
)";

// The scene, the engine and the offscreen surface, made once.
struct Bench {
    // Declared before the window so that it is destroyed after it. The destructor's body runs
    // before either goes, so detachGpu still has the window's GL context.
    engine::Engine engine;
    std::unique_ptr<engine::GraphicsWindow> window;
    engine::Camera* camera = nullptr;
    std::vector<engine::MeshRenderer*> renderers;
    std::vector<engine::Light*> lights;
    long triangles = 0;

    Bench() {
        // The last argument, 0, keeps a value already set in the environment. This has to run
        // before the window is made, because Mesa reads the variable when it sets up the driver.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        engine::GraphicsWindow::Options options;
        options.offscreen = true;
        window = std::make_unique<engine::GraphicsWindow>(options);
        window->refreshScreen();
        window->setVerticalSync(false);
        engine::QualitySettings::setLevel(5);  // all four lights per pixel, full resolution
        engine.subsystem<engine::Renderer>().attachGpu();

        auto& look = engine.createObject("Look").addComponent<engine::RenderSettings>();
        look.fog = true;
        look.fogDensity = 0.01f;

        auto& cameraObject = engine.createObject("Camera");
        cameraObject.transform().setPosition({0.0f, 9.0f, -22.0f});
        cameraObject.transform().lookAt({0.0f, 0.0f, 12.0f});
        camera = &cameraObject.addComponent<engine::Camera>();
        camera->setClearFlags(engine::CameraClear::SolidColour);

        std::vector<std::shared_ptr<engine::Material>> materials;
        for (int m = 0; m < kMaterials; ++m) {
            materials.push_back(std::make_shared<engine::Material>(
                engine::ShaderKind::Lit, vec4(0.3f + 0.1f * m, 0.8f - 0.1f * m, 0.5f, 1.0f)));
        }
        // 150 different meshes of about 200 triangles, in 10 rows of 15.
        for (int i = 0; i < kMeshes; ++i) {
            const float size = 0.9f + 0.02f * static_cast<float>(i % 7);
            // Odd indices give cylinders of 48 to 52 sides, even ones a 10 by 10 grid, which makes
            // 10 * 10 * 2 = 200 triangles.
            auto mesh = i % 2 ? engine::makeCylinder(size * 0.5f, size * 1.5f, 48 + i % 5)
                              : engine::makePlane({size, size * 1.4f}, {10, 10});
            auto& object = engine.createObject("Mesh");
            // Columns are 2.2 apart and centred on x = 0, from -15.4 to 15.4. Integer division
            // gives the row, so mesh 31 is in column 1 of row 2, at x = -13.2 and z = 6.
            object.transform().setPosition({(i % 15 - 7) * 2.2f, 0.6f, (i / 15) * 3.0f});
            object.transform().setEulerAngles({i % 2 ? 0.0f : -60.0f, 20.0f * (i % 9), 0.0f});
            object.addComponent<engine::MeshFilter>().setMesh(mesh);
            auto& renderer = object.addComponent<engine::MeshRenderer>();
            renderer.setSharedMaterial(materials[i % kMaterials]);
            renderers.push_back(&renderer);
            triangles += static_cast<long>(mesh->triangleCount());
        }
        const vec4 colours[4] = {{1.0f, 0.6f, 0.3f, 1.0f},
                                 {0.3f, 0.6f, 1.0f, 1.0f},
                                 {0.9f, 0.9f, 0.9f, 1.0f},
                                 {1.0f, 0.3f, 0.3f, 1.0f}};
        for (int l = 0; l < 4; ++l) {
            auto& lamp = engine.createObject("Lamp");
            // The four lamps form a rectangle above the meshes: x is -8 or 8, and z is 4 for the
            // first two and 20 for the others.
            lamp.transform().setPosition({(l % 2 ? 8.0f : -8.0f), 4.0f, (l / 2) * 16.0f + 4.0f});
            auto& light = lamp.addComponent<engine::Light>();
            light.setColour(colours[l]);
            light.setRange(60.0f);
            light.setIntensity(1.2f);
            lights.push_back(&light);
        }
    }
    ~Bench() { engine.subsystem<engine::Renderer>().detachGpu(); }
};

// Built on the first call and shared by both benchmarks, whichever runs first, so the scene's
// setup stays outside the timed loops and the GL context lasts for the rest of the run.
Bench& bench() {
    static Bench b;
    return b;
}

void BM_RenderFrame_Engine(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        b.engine.frame(1.0f / 60.0f);
        // Waits until the frame is really drawn; otherwise the loop could time little more than
        // the handing over of commands.
        glFinish();
    }
    const engine::RenderStats& stats = b.engine.subsystem<engine::Renderer>().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["state_changes"] = stats.stateChanges;
}
// Wall time, because Mesa's software renderer draws on worker threads whose work the main thread's
// CPU time would miss.
BENCHMARK(BM_RenderFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrame_BareGL(benchmark::State& state) {
    Bench& b = bench();
    engine::detail::GlProgram program("bare", kBareVertex, kBareFragment);
    std::vector<const engine::detail::GpuMesh*> meshes;
    std::vector<glm::mat4> models;
    std::vector<vec4> colours;
    // Buffers, matrices and colours are gathered before timing starts. The scene holds still, so
    // they stay right for every frame; anything that moved would be drawn at its old place.
    for (auto* r : b.renderers) {
        meshes.push_back(&engine::detail::gpuMesh(*r->mesh()));
        models.push_back(r->transform().localToWorldMatrix());
        colours.push_back(r->sharedMaterial()->colour());
    }
    vec4 lightPosition[4], lightColour[4];
    for (int l = 0; l < 4; ++l) {
        lightPosition[l] = vec4(b.lights[l]->transform().position(), 1.0f);
        // The w component carries 1 / (range * range), so the shader can fade from the squared
        // distance: with range 60, a point 30 away gets 1 - 900 / 3600 = 0.75, squared to 0.5625,
        // and from 60 onwards nothing.
        lightColour[l] = vec4(glm::vec3(b.lights[l]->colour()) * b.lights[l]->intensity(),
                              1.0f / (b.lights[l]->range() * b.lights[l]->range()));
    }
    const glm::mat4 viewProjection = b.camera->viewProjectionMatrix();
    const Vec3 cameraPosition = b.camera->transform().position();
    long triangles = 0;
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, engine::Screen::width(), engine::Screen::height());
        glClearColor(0.19f, 0.3f, 0.47f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // Clockwise triangles count as front faces here, the opposite of GL's default. With
        // culling on, leaving the default in place would draw the other side of each mesh.
        glFrontFace(GL_CW);
        program.use();
        glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3fv(program.uniform("uCamera"), 1, glm::value_ptr(cameraPosition));
        // Naming element 0 with a count of 4 fills the whole array in one call.
        glUniform4fv(program.uniform("uLightPosition[0]"), 4, glm::value_ptr(lightPosition[0]));
        glUniform4fv(program.uniform("uLightColour[0]"), 4, glm::value_ptr(lightColour[0]));
        // Reset each frame so that the counter reports one frame's triangles, however many
        // iterations run.
        triangles = 0;
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(models[i]));
            glUniform4fv(program.uniform("uColour"), 1, glm::value_ptr(colours[i]));
            glBindVertexArray(meshes[i]->vertexArray);
            glDrawElements(GL_TRIANGLES, meshes[i]->indexCount, GL_UNSIGNED_INT, nullptr);
            triangles += meshes[i]->indexCount / 3;
        }
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(meshes.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_RenderFrame_BareGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
