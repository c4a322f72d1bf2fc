#pragma once
// The low-poly looks of cars: a bevelled lower body, a cabin with sloped
// glass and a roof, bumpers, lamp lenses, wheels as cylinders. Parts go into
// a MeshBuilder so that a whole car is one mesh per material.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/palette_texture.h"
#include "platform/engine/render.h"
#include "platform/engine/scene_object.h"

namespace content {

struct BodyStyle {
    glm::vec3 body{1.8f, 0.62f, 4.3f};  // lower body: width, height, length
    float clearance = 0.28f;            // lower body's bottom above the road
    float bevel = 0.1f;
    // Cabin: its foot's length, height, middle along z, and how far its
    // windscreen and rear window lean in at the top.
    float cabinLength = 2.3f;
    float cabinHeight = 0.55f;
    float cabinZ = -0.2f;
    float frontRake = 0.6f;
    float rearRake = 0.4f;
    float cabinInset = 0.22f;  // narrower than the body by this much
    float wheelRadius = 0.34f;
    float wheelWidth = 0.24f;
    float wheelBase = 2.6f;
    float spoilerHeight = 0.0f;  // 0: no rear wing
    bool stripe = false;         // a stripe over bonnet, roof and boot
    bool openBed = false;        // a pickup's load bed behind the cabin
    float track() const { return body.x - wheelWidth - 0.06f; }
    float height() const { return clearance + body.y + cabinHeight; }
};

struct LookMaterials {
    Surface paint, glass, trim, rim, headLens, tailLens, accent;
};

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

void addCarBody(engine::MeshBuilder& builder, const BodyStyle& style, const LookMaterials& m);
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
