/*
 * Gives a car its projected fittings, a dark patch beneath it and a pool of light ahead of each
 * lamp. Both are projectors on child objects that ignore every layer but the road, and each kind
 * shares one material, made on first use, among all cars.
 */
#include "content/car_fittings.h"

#include <memory>

#include "effects/lights/vx_headlight_projector.h"
#include "effects/scenery/vx_shadow_rot_const.h"
#include "gameplay/settings/game_layers.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/render.h"

namespace content {

namespace {

// Joins the named layers into one bit mask; callers invert it to ignore everything else. Each name
// must be one that gameLayerIndex knows, because its result is dereferenced.
std::uint32_t layersOf(std::initializer_list<const char*> names) {
    std::uint32_t mask = 0;
    for (const char* name : names)
        mask |= engine::layerBit(*gameplay::gameLayerIndex(name));
    return mask;
}

engine::SceneObject& childOf(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& child = parent.scene()->createObject(name, &parent.transform());
    child.setLayer(parent.layer());
    return child;
}

}  // namespace

void addBlobShadow(engine::SceneObject& car, glm::vec2 footprint) {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::Unlit,
                                                    glm::vec4(0.0f, 0.0f, 0.0f, 0.72f));
        m->setName("Blob Shadow");
        return m;
    }();
    engine::SceneObject& shadow = childOf(car, "Blob Shadow");
    shadow.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    auto& projector = shadow.addComponent<engine::Projector>();
    projector.setMaterial(material);
    projector.setOrthographic(true);
    // The beam is footprint.y long along the car (the projector's up) and
    // footprint.x wide.
    projector.setOrthographicSize(footprint.y * 0.5f);
    // A footprint of 1.8 by 4.3 gives a half length of 2.15 and a ratio of about 0.42. footprint.y
    // is the divisor, so it must not be zero.
    projector.setAspectRatio(footprint.x / footprint.y);
    projector.setClipPlanes(0.5f, 3.2f);
    // Only the road takes it: not the car itself nor the cars it passes.
    projector.setIgnoreLayers(~layersOf({"Road"}));
    shadow.addComponent<effects::VX_ShadowRotConst>();
}

void addHeadlightBeams(engine::SceneObject& car, std::initializer_list<const char*> lampNames) {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::Additive,
                                                    glm::vec4(1.0f, 0.96f, 0.85f, 1.0f));
        m->setName("Headlight Beam");
        return m;
    }();
    for (const char* name : lampNames) {
        // The lamp objects must already exist under these names; one that is not found is skipped
        // and simply gets no beam.
        engine::Transform* lamp = car.transform().find(name);
        if (!lamp)
            continue;
        engine::SceneObject& beam = childOf(lamp->sceneObject(), "Headlight Beam");
        // Tipped down onto the road ahead.
        beam.transform().setLocalEulerAngles({9.0f, 0.0f, 0.0f});
        auto& projector = beam.addComponent<engine::Projector>();
        projector.setMaterial(material);
        projector.setAspectRatio(1.6f);
        // With the 9 degree tilt, the middle of the beam from a lamp 0.6 up meets a level road
        // about 3.8 ahead, well inside the far plane.
        projector.setClipPlanes(0.3f, 10.0f);
        projector.setIgnoreLayers(~layersOf({"Road"}));
        beam.addComponent<effects::VX_HeadlightProjector>();
    }
}

}  // namespace content
