#pragma once
// A headless highway world for the traffic, road and camera tests: the
// gameplay controller (no car to spawn), the reference object
// "VX_CarCamera", lane markers, a traffic pool of box cars and road pieces
// made of flat strips.

#include <string>
#include <vector>

#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/world/vx_traffic_car.h"
#include "gameplay/world/vx_traffic_pooling.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "support/engine_fixture.h"

namespace world_test {

struct BodyBox {
    engine::Vec3 size{2.0f, 1.4f, 4.0f};
    engine::Vec3 centre{0.0f, 0.9f, 0.0f};
};

class WorldFixture : public testing_support::EngineFixture {
  protected:
    WorldFixture();

    // Replaces the active scene by an empty one.
    void freshScene() { engine.loadSceneNow(0); }
    // The controller, with the stored mode (0 one-way, 1 two-way, ...).
    gameplay::VX_GamePlayHandler& controller(int mode = 0);
    engine::SceneObject& reference(float z = 0.0f);
    std::vector<engine::Ref<engine::Transform>> lanes(const std::vector<float>& xs);
    // A traffic template: a floating box body with a VX_TrafficCar, two
    // signal lamps on each side, a brake lamp and a wheel.
    engine::SceneObject& trafficTemplate(const std::string& name, const BodyBox& box = {},
                                         float topSpeed = 20.0f);
    gameplay::VX_TrafficPooling& pool(const std::vector<float>& laneXs,
                                      const std::vector<gameplay::TrafficCars>& cars);
    // A road template at z: an asphalt strip of `length` on the "Road" layer
    // under a root without renderer, and a longer scenery strip beside it.
    engine::SceneObject& roadTemplate(const std::string& name, float length, float z);

    static std::uint32_t roadMask();
    static constexpr float kFrame = 0.02f;
};

}  // namespace world_test
