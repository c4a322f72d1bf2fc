/*
 * Assembles effect objects in the engine's template scene and wires their parts together, leaving
 * the motion to the behaviours attached to them. The label is animated by a clip plus a placement
 * behaviour, the blast and the siren by light behaviours, and the trail by a speed-driven scale.
 * Three of the four take their object names from the settings record, so that record has to be
 * filled in before registration runs.
 */
#include "content/effect_templates.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/car_looks.h"
#include "content/effect_parts.h"
#include "content/near_miss_label.h"
#include "content/palette.h"
#include "content/sound_bank.h"
#include "effects/scenery/vx_viewport.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "platform/engine/animation.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"

namespace content {

namespace {

engine::Scene& templates() {
    return engine::runtime().templates();
}

// "+ 250" popping up beside the car: grows past its size, settles, drifts up
// and fades, with the combo banner under it. Light text on a dark rim reads
// over any paint; NearMissPlacement keeps it clear of the car.
void nearMissLabel() {
    engine::SceneObject& label = templates().createObject(kNearMissLabel);
    label.addComponent<engine::RectTransform>().sizeDelta = {0.0f, 0.0f};
    label.addComponent<effects::VX_Viewport>();
    auto& placement = label.addComponent<NearMissPlacement>();

    engine::SceneObject& holder = templates().createObject("Content", &label.transform());
    auto& holderRect = holder.addComponent<engine::RectTransform>();
    holderRect.sizeDelta = {0.0f, 0.0f};
    // Placement gets the holder while the clip below animates the Points child. Keeping them on
    // separate transforms means the upward drift adds to the holder's position instead of
    // overwriting it.
    placement.content = &holderRect;

    const glm::vec4 ink(1.0f, 0.97f, 0.9f, 1.0f);
    engine::SceneObject& points = templates().createObject("Points", &holder.transform());
    points.addComponent<engine::RectTransform>().sizeDelta = {220.0f, 48.0f};
    auto& text = points.addComponent<engine::Text>();
    text.text = "+ 0";
    text.fontSize = 34.0f;
    text.bold = true;
    text.colour = ink;
    text.outlineWidth = 2.0f;
    text.raycastTarget = false;
    placement.points = &text;
    auto clip = std::make_shared<engine::AnimationClip>();
    // Each key is a time in seconds and a value: the text starts at 0.4 of its size, overshoots to
    // 1.15 at 0.12 s and rests at 1 from 0.25 s.
    clip->scale = {{0.0f, glm::vec3(0.4f)}, {0.12f, glm::vec3(1.15f)}, {0.25f, glm::vec3(1.0f)}};
    glm::vec4 gone = ink;
    gone.a = 0.0f;
    // The colour holds until 0.7 s, then only alpha falls, as both keys share the same red, green
    // and blue. The fade and the 60-unit rise end together at 1.1 s.
    clip->colour = {{0.0f, ink}, {0.7f, ink}, {1.1f, gone}};
    clip->anchoredPosition = {{0.0f, {0.0f, 0.0f}}, {1.1f, {0.0f, 60.0f}}};
    points.addComponent<engine::Animator>().clip = clip;

    engine::SceneObject& banner = templates().createObject("Combo Banner", &holder.transform());
    auto& bannerRect = banner.addComponent<engine::RectTransform>();
    bannerRect.sizeDelta = {260.0f, 30.0f};
    bannerRect.anchoredPosition = {0.0f, -22.0f};
    auto& bannerText = banner.addComponent<engine::Text>();
    bannerText.fontSize = 22.0f;
    bannerText.bold = true;
    // Alpha starts at zero, so the banner is invisible until something raises it. The animator
    // sits on Points and does not touch this colour.
    bannerText.colour = {0.45f, 0.9f, 1.0f, 0.0f};
    bannerText.outlineWidth = 2.0f;
    bannerText.raycastTarget = false;
    placement.banner = &bannerText;
}

void explosion() {
    const auto& settings = gameplay::VX_CorvaneProperties::Instance();
    engine::SceneObject& blast = templates().createObject(settings.explosionEffect.name());
    auto& light = blast.addComponent<engine::Light>();
    light.setType(engine::LightType::Point);
    light.setColour({1.0f, 0.55f, 0.15f, 1.0f});
    light.setRange(30.0f);
    light.setIntensity(0.0f);
    // The defaults apply here: the flash peaks at intensity 6 and the whole object, audio source
    // included, is destroyed after 1.6 s.
    blast.addComponent<FlashAndFade>();
    auto& boom = blast.addComponent<engine::AudioSource>();
    boom.clip = engine::assets<engine::AudioClip>().find(std::string(kExplosionClip));
    boom.spatial = true;
    boom.minDistance = 10.0f;
    boom.maxDistance = 300.0f;
}

engine::Light& beacon(engine::SceneObject& parent, const char* name, glm::vec3 at,
                      glm::vec4 colour) {
    return glowLamp(parent, name, at, colour, 8.0f, 0.8f);
}

// A pair of flashing lamps for one end of a car, red on the left and blue on
// the right: exactly two parts carry meshes (the lamps), so the car's
// applier can move each beside one of the car's own lights.
void siren() {
    const auto& settings = gameplay::VX_CorvaneProperties::Instance();
    engine::SceneObject& pair = templates().createObject(settings.attachableSiren.name());
    auto lamp = [&](const char* name, float x, glm::vec4 colour, const char* lens) {
        engine::SceneObject& object = templates().createObject(name, &pair.transform());
        object.transform().setLocalPosition({x, 0.0f, 0.0f});
        object.addComponent<engine::MeshFilter>().setMesh(
            engine::makeBevelledBox({0.18f, 0.08f, 0.1f}, 0.02f));
        object.addComponent<engine::MeshRenderer>().setSharedMaterial(
            glowMaterial(lens, colour * 0.8f));
        // The light hangs below the lens object, so moving a lamp takes its glow along. It also
        // carries no mesh, which keeps the count of mesh parts at two.
        beacon(object, (std::string(name) + " Light").c_str(), {0.0f, 0.05f, 0.1f}, colour);
    };
    lamp("Siren Lamp Red", -0.3f, {1.0f, 0.08f, 0.05f, 1.0f}, "Siren Red");
    lamp("Siren Lamp Blue", 0.3f, {0.1f, 0.3f, 1.0f, 1.0f}, "Siren Blue");
    // The blinker belongs on the pair, not on a lamp: it collects the lights below its own object
    // and needs both to alternate them.
    pair.addComponent<BeaconBlinker>();
}

// A red streak behind a brake light (whose +z points backwards).
void tailLightTrail() {
    const auto& settings = gameplay::VX_CorvaneProperties::Instance();
    engine::SceneObject& trail = templates().createObject(settings.tailLightTrails.name());
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Additive,
                                                       glm::vec4(0.45f, 0.03f, 0.01f, 0.5f));
    material->setName("Tail Light Trail");
    engine::MeshBuilder look;
    // The box is one metre long and shifted by half of that, so it runs from z = 0 to 1.
    // SpeedStreak's z scale then equals the length in metres, and the streak grows backwards from
    // the lamp while its near end stays put.
    look.add(*engine::makeBox({0.07f, 0.04f, 1.0f}), placedAt({0.0f, 0.0f, 0.5f}), material);
    attachParts(trail, look.build("Tail Light Trail"));
    trail.addComponent<SpeedStreak>();
    // Unlike the other effects, this one is also handed over directly, so the vehicle code can
    // reach it without a lookup by name.
    vehicle::VehicleSettings::instance().tailLightTrails = &trail;
}

}  // namespace

void registerEffectTemplates() {
    nearMissLabel();
    explosion();
    siren();
    tailLightTrail();
}

}  // namespace content
