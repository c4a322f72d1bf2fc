#pragma once
// The materials of the cars' looks, their wheels, and the objects that draw
// a built look. The body's shape is in car_body.h.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/car_body.h"
#include "content/palette_texture.h"
#include "platform/engine/render.h"
#include "platform/engine/scene_object.h"

namespace content {

// The player's cars: reflective paint and accent of their own, the other
// materials shared by all of them.
LookMaterials lookMaterials(glm::vec4 paint, glm::vec4 accent, glm::vec4 rim);
// Traffic: everything but the glass in two palette materials (lit and
// glowing), so a traffic car is three draws.
struct TrafficMaterials {
    std::shared_ptr<engine::Material> lit, glow;
};
TrafficMaterials trafficMaterials(const Palette& palette);
LookMaterials trafficLook(Palette& palette, const TrafficMaterials& materials, glm::vec4 paint,
                          glm::vec4 accent);

// One axle of traffic wheels that turn together, centred on the axle: two
// tyres `halfTrack` either side, each rim crossed by a dark bar so that the
// turning shows.
engine::MeshBuilder::Part axleParts(float radius, float width, float halfTrack,
                                    const LookMaterials& m);
// The tyre and rim of one wheel, centred, its axle along x.
std::vector<engine::MeshBuilder::Part> wheelParts(const BodyStyle& style, const LookMaterials& m);

// One child object with a MeshFilter and MeshRenderer per part.
void attachParts(engine::SceneObject& parent, const std::vector<engine::MeshBuilder::Part>& parts);

// glm helpers for placing parts.
glm::mat4 placedAt(glm::vec3 at);
glm::mat4 placedAt(glm::vec3 at, glm::vec3 scale);

}  // namespace content
