/*
 * Keeps a light's settings in range, scores its reach at a point, and registers it with the
 * renderer while enabled.
 */
#include "platform/engine/render/light.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "platform/engine/render/renderer.h"

namespace engine {

void Light::setIntensity(float intensity) {
    if (intensity < 0.0f)
        throw std::invalid_argument("light intensity cannot be negative");
    intensity_ = intensity;
}

// The small floor, rather than an exception, keeps the division by range_ in importanceAt away
// from zero.
void Light::setRange(float range) {
    range_ = std::max(range, 0.001f);
}

void Light::setSpotAngle(float degrees) {
    spotAngle_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Light::setGlowSize(float size) {
    glowSize_ = std::max(size, 0.0f);
}

float Light::importanceAt(const Vec3& worldPoint) const {
    const float brightness = intensity_ * std::max({colour_.r, colour_.g, colour_.b});
    if (type_ == LightType::Directional)
        return brightness * 1e6f;  // the sun comes first
    const float distance = glm::length(worldPoint - transform().position());
    if (distance >= range_)
        return 0.0f;
    // The squared falloff drops quickly: with range 10 and distance 5 it is 0.5, so a quarter of
    // the brightness remains.
    const float falloff = 1.0f - distance / range_;
    return brightness * falloff * falloff;
}

void Light::onEnable() {
    Engine::current().subsystem<Renderer>().add(*this);
}

// findRenderer may give null, and then there is nothing to leave.
void Light::onDisable() {
    if (Renderer* renderer = findRenderer())
        renderer->remove(*this);
}

}  // namespace engine
