/*
 * Builds point lamps that start dark and drives effect objects frame by frame. The flash and the
 * blinker add up the engine's frame time and write the result into lights on or below their own
 * object. The streak keeps no clock and follows the speed of the vehicle above it.
 */
#include "content/effect_parts.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace content {

engine::Light& glowLamp(engine::SceneObject& parent, const char* name, glm::vec3 at,
                        glm::vec4 colour, float range, float glow) {
    engine::SceneObject& object = parent.scene()->createObject(name, &parent.transform());
    object.transform().setLocalPosition(at);
    auto& light = object.addComponent<engine::Light>();
    light.setType(engine::LightType::Point);
    light.setColour(colour);
    light.setRange(range);
    light.setIntensity(0.0f);
    light.setGlowSize(glow);
    return light;
}

void FlashAndFade::update() {
    age_ += engine::time().deltaTime();
    // With the default 1.6 s lifetime the peak comes at 0.16 s; at 0.88 s t is 0.55 and strength
    // is back to half.
    const float t = std::clamp(age_ / lifetime, 0.0f, 1.0f);
    // Up fast, down slowly.
    const float strength = t < 0.1f ? t / 0.1f : 1.0f - (t - 0.1f) / 0.9f;
    if (auto* light = getComponent<engine::Light>()) {
        light->setIntensity(peakIntensity * strength);
        light->setGlowSize(peakGlow * (0.4f + 0.6f * std::sqrt(std::max(strength, 0.0f))));
    }
    if (age_ >= lifetime)
        engine::runtime().destroy(sceneObject());
}

void BeaconBlinker::update() {
    clock_ += engine::time().deltaTime();
    const bool firstOn = std::fmod(clock_, interval * 2.0f) < interval;
    const auto lights = sceneObject().getComponentsInChildren<engine::Light>();
    for (std::size_t i = 0; i < lights.size(); ++i) {
        // Even and odd lights swap every interval, so at 0.25 s a full cycle takes half a second.
        const bool on = (i % 2 == 0) == firstOn;
        lights[i]->setIntensity(on ? intensity : 0.0f);
    }
}

void SpeedStreak::lateUpdate() {
    const auto* car = sceneObject().getComponentInParent<vehicle::VehicleController>();
    const float speed = car ? std::max(car->speed, 0.0f) : 0.0f;
    const float length = std::min(speed * metresPerKmh, maxLength);
    // Drawn length is 1 m at 200 km/h and stops growing at 240; the floor keeps the scale from
    // collapsing to zero at rest, in reverse or without a car.
    transform().setLocalScale({1.0f, 1.0f, std::max(length, 0.01f)});
}

}  // namespace content
