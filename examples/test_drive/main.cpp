// Test drive: the starter car on a long straight four-lane road, driven with
// the keyboard or a gamepad in a window, speed, rpm and gear on the screen.
// `--frames N` stops after N frames, `--screenshot PATH` saves the last
// frame, `--offscreen` draws without a display, `--cruise` holds the
// throttle down (for runs without a driver).

#include <CLI/CLI.hpp>

#include "drive_scene.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace {

// Holds the throttle down for a driverless run.
class Cruise final : public engine::Behaviour<Cruise> {
  public:
    void update() override {
        if (auto* car = engine::runtime().findObjectOfType<vehicle::VehicleController>())
            car->gasInput = 1.0f;
    }
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Corvane test drive");
    int frames = 0;
    std::string screenshot;
    bool offscreen = false;
    bool cruise = false;
    app.add_option("--frames", frames, "Stop after this many frames (0: until closed)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "Save the last frame to this PNG file");
    app.add_flag("--offscreen", offscreen, "Render without a display (SDL offscreen driver)");
    app.add_flag("--cruise", cruise, "Hold the throttle down instead of reading the keys");
    CLI11_PARSE(app, argc, argv);

    engine::Engine engine;
    vehicle::VehicleSettings::instance().controllerType =
        cruise ? vehicle::ControllerType::Custom : vehicle::ControllerType::Keyboard;
    engine::AudioSystem::setOutput(engine::AudioOutput::Device);
    engine.subsystem<engine::Input>();
    engine.addScene("Test Drive", [cruise](engine::Scene& scene) {
        test_drive::buildDriveScene(scene);
        if (cruise)
            scene.createObject("Cruise").addComponent<Cruise>();
    });
    engine.loadSceneNow(0);

    engine::WindowedRunner::Options options;
    options.window.title = "Corvane test drive";
    options.window.offscreen = offscreen;
    options.frames = frames;
    options.screenshot = screenshot;
    return engine::WindowedRunner(engine, options).run();
}
