/*
 * Creates a fixed set of streak emitters, then hands them out again several times a second to the
 * cars nearest the main camera. Between those moments each frame only adjusts the opacity of the
 * emitters in use, from the speed of the car they follow. The emitters' own follow targets carry
 * the assignment from one step to the other.
 */
#include "content/road_spray.h"

#include <algorithm>

#include "gameplay/settings/game_layers.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"

namespace content {

namespace {
// How often the emitters look for the nearest cars again, in seconds.
constexpr float kReassignEvery = 0.25f;
}  // namespace

void RoadSpray::start() {
    for (int i = 0; i < emitters; ++i) {
        engine::SceneObject& object = sceneObject().scene()->createObject("Spray", &transform());
        auto& spray = object.addComponent<engine::ParticleSystem>();
        spray.setCount(420);
        spray.shape = engine::ParticleShape::Streak;
        spray.space = engine::ParticleSpace::Local;
        spray.volumeSize = {2.4f, 1.0f, 6.0f};
        spray.volumeOffset = {0.0f, 0.5f, -4.6f};
        spray.velocity = {0.0f, 0.7f, -8.0f};
        spray.size = 0.05f;
        spray.length = 0.45f;
        spray.colour = {0.72f, 0.75f, 0.8f, 0.0f};
        spray.seed = static_cast<std::uint32_t>(i) + 17u;
        // Stays off until `assign` finds a car for it.
        object.setActive(false);
        sprays_.push_back(&spray);
    }
}

void RoadSpray::assign() {
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera the earlier assignment stands.
    if (!camera)
        return;
    const engine::Vec3 eye = camera->transform().position();
    const std::uint32_t cars = engine::layerBit(*gameplay::gameLayerIndex("Player")) |
                               engine::layerBit(*gameplay::gameLayerIndex("TrafficCar"));
    std::vector<std::pair<float, engine::Rigidbody*>> near;
    for (engine::Rigidbody* body : engine::runtime().findObjectsOfType<engine::Rigidbody>()) {
        if ((cars & engine::layerBit(body->sceneObject().layer())) == 0)
            continue;
        const float distance = glm::length(body->transform().position() - eye);
        if (distance < reach)
            near.emplace_back(distance, body);
    }
    std::sort(near.begin(), near.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Pairs emitters with cars by rank, so one may change cars as the order shifts. Those left
    // over are switched off and lose their target, which makes `update` skip them.
    for (std::size_t i = 0; i < sprays_.size(); ++i) {
        engine::ParticleSystem* spray = sprays_[i].get();
        if (!spray)
            continue;
        const bool used = i < near.size();
        spray->sceneObject().setActive(used);
        spray->follow = used ? &near[i].second->transform() : nullptr;
    }
}

void RoadSpray::update() {
    nextAssign_ -= engine::time().deltaTime();
    // The timer starts at zero, so the first update assigns at once.
    if (nextAssign_ <= 0.0f) {
        nextAssign_ = kReassignEvery;
        assign();
    }
    for (const auto& spray : sprays_) {
        if (!spray || !spray->follow)
            continue;
        const auto* body = spray->follow->sceneObject().getComponent<engine::Rigidbody>();
        const float speed = body ? glm::length(body->velocity()) : 0.0f;
        // With the defaults, 15 m/s gives an alpha of 0.11, and 30 m/s or more the full 0.22.
        spray->colour.a = opacity * std::clamp(speed / fullAtSpeed, 0.0f, 1.0f);
    }
}

}  // namespace content
