#include "content/boost_glow.h"

#include <random>

#include "content/palette.h"
#include "platform/vehicle.h"

namespace content {

void BoostGlow::lateUpdate() {
    const auto* car = getComponent<vehicle::VehicleController>();
    if (!car || !flame)
        return;
    const float boost = car->boostInput - 1.0f;  // 0 none .. 1 full
    const bool shows = boost > 0.0f && car->engineRunning;
    flame->setEnabled(shows);
    if (!shows)
        return;
    // Its own numbers: the game's random sequence stays the game's.
    static std::minstd_rand random(7);
    const float flicker = std::uniform_real_distribution<float>(0.75f, 1.1f)(random);
    const float length = kFullLength * (0.4f + 0.6f * boost) * flicker;
    engine::Transform& t = flame->transform();
    t.setLocalScale({0.16f * flicker, 0.12f * flicker, length});
    t.setLocalPosition(exhaust - glm::vec3(0.0f, 0.0f, length * 0.5f));
}

void addBoostGlow(engine::SceneObject& car, glm::vec3 exhaust) {
    static const auto material = additiveMaterial("Boost Flame", {0.45f, 0.7f, 1.0f, 1.0f});
    static const auto mesh = engine::makeBox(glm::vec3(1.0f));
    engine::SceneObject& object =
        car.scene()->createObject(BoostGlow::kFlameName, &car.transform());
    object.transform().setLocalPosition(exhaust);
    object.addComponent<engine::MeshFilter>().setMesh(mesh);
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(material);
    renderer.setEnabled(false);
    auto& glow = car.addComponent<BoostGlow>();
    glow.flame = &renderer;
    glow.exhaust = exhaust;
}

}  // namespace content
